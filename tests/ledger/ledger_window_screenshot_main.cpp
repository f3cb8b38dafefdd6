// The ledger window in a working folder made by the installer, for the screenshots under Xvfb: "month" a month
// ledger with marked rows, "record" a record ledger, "payment" the question about a due regular payment at
// activation, "colours" a month ledger whose rows have font colours of their own. Writes the file named by KASOMAT_READY_FILE once the picture stands and ends when the window (or,
// for "payment", the question) is closed.
#include <cstdlib>
#include <string>

#include "controls/misc/db_grid_sinea.h"
#include "controls/zkv/question_box.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/datetime.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

struct TRow {
    int day;
    const char* text;
    double castka;
    const char* supplement;
    double cena;
};

void Fill(const std::string& file, bool month, bool colours)
{
    // Font colours of the rows, as the row colour command stores them.
    const int colourOf[] = {0x008000, 0x0000C0, 0, 0x800000, 0, 0x008080, 0x008080, 0x800080, 0x008000, 0x0000C0, 0, 0};
    const TRow monthRows[] = {
        {1, "Výplata za červen", 38250, "Příjem", 0},
        {1, "Nájem a zálohy na služby", -14500, "Bydlení", 0},
        {2, "Potraviny – týdenní nákup", -1874.5, "Jídlo", 0},
        {3, "Léky v lékárně", -312, "Zdraví", 0},
        {5, "Kapesné dětem", -600, "Děti", 0},
        {7, "Elektřina – záloha", -1450, "Bydlení", 0},
        {8, "Plyn – záloha", -980, "Bydlení", 0},
        {9, "Pojištění domácnosti", -2140, "Pojištění", 500},
        {10, "Vrácený přeplatek za vodu", 1265.4, "Příjem", 0},
        {12, "Tankování – dovolená na Šumavě", -1899.9, "Dovolená", 0},
        {14, "Oprava kola", -450, "Děti", 0},
        {15, "Kino", -360, "Zábava", 0},
    };
    const TRow recordRows[] = {
        {3, "Nová střešní krytina", -48500, "Chata", 0},     {4, "Dřevo na topení", -6200, "Chata", 0},
        {11, "Pronájem chaty přes léto", 15000, "Chata", 0}, {20, "Pojištění chaty", -3100, "Chata", 0},
        {28, "Sekačka na trávu", -7990, "Chata", 0},
    };
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(file);
    t.Open();
    int n = 0;
    auto add = [&](const TRow& r) {
        t.Append();
        t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 7, r.day));
        t.FieldByName("Text 80")->SetAsString(r.text);
        t.FieldByName("Castka")->SetAsFloat(r.castka);
        t.FieldByName("Text 2 100")->SetAsString(r.supplement);
        t.FieldByName("Cena")->SetAsFloat(r.cena);
        if (colours)
            t.FieldByName("Cislo")->SetAsFloat(colourOf[n % 12]);
        t.FieldByName("Kratky - Short")->SetAsInteger(++n);
        t.Post();
    };
    if (month)
        for (const TRow& r : monthRows)
            add(r);
    else
        for (const TRow& r : recordRows)
            add(r);
}

void AddPayment()
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName("PravPl1.db");
    t.Open();
    t.Append();
    t.FieldByName("Nazev-Pl")->SetAsString("Nájem a zálohy na služby");
    t.FieldByName("Castka")->SetAsFloat(-14500);
    t.Post();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-ledger-window-shot");
    const std::string mode = __argc > 1 ? __argv[1] : "month";
    RegisterLedgerWindowClasses();
    const bool record = mode == "record";
    const std::string file = record ? "Zaznam1.db" : "Cervenec.db";
    Fill(file, !record, mode == "colours");
    if (mode == "payment")
        AddPayment();

    StartScreenshotProgram();
    Application()->CreateForm(DataModule2);
    Application()->CreateForm(DataModule6);
    TFakeLedgerHost host;
    host.Caption = record ? "Záznam: Chata" : "Měsíc červenec";

    bool answered = false;
    host.Answer = [&](const std::string& Caption, const std::string& Question, int Kind) {
        const bool yes = ZobrazDotaz(Caption, Question, Kind);
        answered = true;
        return yes;
    };

    DataModule2->Soubor(file);
    NewLedgerWindow(nullptr, host, record ? 1 : 0);

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 2 && mode == "month") {
            // A few rows marked, as the user does in the indicator column.
            TTable* t = DataModule2->Table1;
            for (int i : {1, 4, 6}) {
                t->First();
                t->MoveBy(i);
                Form3->DbGrid1->ToggleCheck();
            }
            t->First();
            t->MoveBy(2);
        }
        if (step == 4)
            SignalReady();
        if (answered && Form3)
            Form3->Close();
    });
    Form3->ShowModal();
    Form3->Free();
    return 0;
}
