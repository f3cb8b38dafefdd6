// The print command's preview of a month ledger in a working folder made by the installer, for the
// screenshot under Xvfb: page 1 of July; with "page2", page 2 of a three-page July; with "empty", the empty
// March. Writes the file named by KASOMAT_READY_FILE once the page is shown and ends when the preview window
// is closed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ledger/ledger_preview.h"
#include "ledger/ledger_report.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/datetime.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

struct TRow {
    int day;
    const char* text;
    double castka;
};

void FillJuly(int More)
{
    const std::vector<TRow> rows = {
        {1, "Výplata za červen", 38250},
        {1, "Nájem a zálohy: VODNÉ, STOČNÉ, VÝTAH, OSVĚTLENÍ, ÚKLID SPOLEČNÝCH PROSTOR DOMU", -14500},
        {2, "Potraviny – týdenní nákup", -1874.5},
        {3, "Léky v lékárně", -312},
        {5, "Kapesné dětem", -600},
        {7, "Elektřina – záloha", -1450},
        {8, "Plyn – záloha", -980},
        {9, "Pojištění domácnosti", -2140},
        {10, "Vrácený přeplatek za vodu", 1265.4},
        {12, "Tankování – dovolená na Šumavě", -1899.9},
    };
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName("Cervenec.db");
    t.Open();
    int n = 0;
    auto add = [&](const TRow& r) {
        t.Append();
        t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 7, r.day));
        t.FieldByName("Text 80")->SetAsString(r.text);
        t.FieldByName("Castka")->SetAsFloat(r.castka);
        t.FieldByName("Kratky - Short")->SetAsInteger(++n);
        t.Post();
    };
    for (const TRow& r : rows)
        add(r);
    static const char* const more[] = {"Potraviny",      "Drogerie",    "Oběd v práci",        "Jízdenka MHD",
                                       "Knihy pro děti", "Oprava kola", "Dárek k narozeninám", "Kino"};
    for (int i = 0; i < More; ++i)
        add({13 + i * 18 / More, more[i % 8], -(85.0 + i * 23.5)});
    t.Close();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CmdLine, int)
{
    const std::string mode = CmdLine ? CmdLine : "";
    TScratchWorkingFolder folder("kasomat-ledger-shot");
    if (mode != "empty")
        FillJuly(mode == "page2" ? 130 : 50);

    StartScreenshotProgram();
    TLedgerReport* form = TiskSestavy(mode == "empty" ? "3" : "7", "");
    if (mode == "page2")
        form->Preview()->QRPreview1->NextPage();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
        if (Screen()->FormCount() == 0)
            Application()->Terminate(); // the preview was closed
    });
    Application()->Run();
    return 0;
}
