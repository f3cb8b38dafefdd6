// The ledger's dialogs and the stock texts editor over the main window and real rows of a working folder made
// by the installer, for the screenshots under Xvfb. The argument names the window ("search", "stock", "hidden",
// "delete", "supplement", "default", "replace"); the program ends when that window is closed. Writes the file
// named by KASOMAT_READY_FILE once the picture stands.
#include <string>

#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_search.h"
#include "ledger/stock_texts_module.h"
#include "ledger/stock_texts_window.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

// The module's own table is refilled with ten texts. The cursor is left on the third text, so the
// editor opens with a row other than the first selected.
void FillStockTexts()
{
    TTable* t = DataModule6->Table1;
    while (!t->IsEmpty())
        t->Delete();
    for (const char* s : {"Nájem za byt", "Elektřina – záloha", "Plyn – záloha", "Nákup potravin", "Oběd v práci",
                          "Benzín", "Kino a divadlo", "Dárek k narozeninám", "Léky z lékárny", "Výplata"}) {
        t->Append();
        t->FieldByName("Text")->SetAsString(s);
        t->Post();
    }
    t->First();
    t->Next();
    t->Next();
}

// The rows are written through a separate table that is closed again, and only then is the same
// file opened through the module, so the module sees all three rows. The last row is made current.
void OpenLedger()
{
    TTable t(nullptr);
    t.SetDatabaseName("DATA\\");
    t.SetTableName("Unor.db");
    t.Open();
    struct Row {
        const char* datum;
        const char* text;
        const char* doplnek;
        double castka, cena;
    };
    const Row rows[] = {{"1.2.2025", "Výplata", "převodem", 32500, 0},
                        {"3.2.2025", "Nájem za byt", "trvalý příkaz", -12400, 0},
                        {"14.2.2025", "Dárek k Valentýnu", "hotově", -1250.5, -800}};
    for (const Row& r : rows) {
        t.Append();
        t.FieldByName("Datum")->SetAsString(r.datum);
        t.FieldByName("Text 80")->SetAsString(r.text);
        t.FieldByName("Text 2 100")->SetAsString(r.doplnek);
        t.FieldByName("Castka")->SetAsFloat(r.castka);
        t.FieldByName("Cena")->SetAsFloat(r.cena);
        t.Post();
    }
    t.Close();
    DataModule2->Soubor("Unor.db");
    Screen()->SetCursor(crDefault);
    DataModule2->Table1->Last();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-ledger-dialogs-shot");
    const std::string what = __argc > 1 ? __argv[1] : "search";
    StartScreenshotProgram();
    CreateStartUpModules(nullptr);
    Hlavni_Formular->Show();
    FillStockTexts();
    OpenLedger();

    // Any argument not listed, unknown ones included, opens TFrmNahraditD.
    TCustomForm* window = nullptr;
    // Form8 already exists and is not created here, which is why it is not freed at the end.
    if (what == "stock")
        window = Form8;
    else if (what == "search")
        window = NewForm<TFrmHledani>(nullptr);
    else if (what == "hidden")
        window = NewForm<TFrmSkrCst>(nullptr);
    else if (what == "delete")
        window = NewForm<TDotazMazani>(nullptr);
    else if (what == "supplement")
        window = NewForm<TZmenaMesice>(nullptr);
    else if (what == "default")
        window = NewForm<TFrmAutDop>(nullptr);
    else
        window = NewForm<TFrmNahraditD>(nullptr);
    if (auto* search = dynamic_cast<TFrmHledani*>(window)) {
        // A search from the first row that finds the third: the gauge shows the rows passed.
        search->Edit1->SetText("valentýn");
        DataModule2->Table1->First();
    }
    // This dialog reads its settings from the main window's INI settings and section, so both are
    // set before it is shown.
    if (auto* dop = dynamic_cast<TFrmAutDop*>(window)) {
        dop->Settings = Hlavni_Formular->INISet;
        dop->Section = "SetMesice";
    }
    window->Show();

    // With ticks 300 ms apart, the window is raised at the first tick and the search starts at the
    // second. Ready is signalled at the fourth tick, giving the search two ticks to finish. After
    // that, each tick ends the program once the window is hidden.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 1)
            SetForegroundWindow(window->Handle());
        if (step == 2)
            if (auto* search = dynamic_cast<TFrmHledani*>(window))
                search->StartClick(search);
        if (step == 4)
            SignalReady();
        if (step > 4 && !window->Visible())
            Application()->Terminate();
    });
    Application()->Run();
    // Only windows created here are freed.
    if (window != Form8)
        window->Free();
    FreeStartUpModules();
    return 0;
}
