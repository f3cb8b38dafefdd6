// The insert wizard over a month ledger in a working folder made by the installer, for the screenshots under
// Xvfb: "1", "2" or "3" shows that page (the second with values typed, the third with a colour chosen), "4" the
// second page with the amount's calculator dropped down. Writes
// the file named by KASOMAT_READY_FILE once the page stands and ends when the wizard is closed.
#include <string>

#include "controls/lx/lx_calc_edit.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "ledger/insert_wizard.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/datetime.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

void FillStockTexts()
{
    TTable t(nullptr);
    t.SetDatabaseName("VlDb Data\\");
    t.SetTableName("TextData.db");
    t.Open();
    for (const char* s : {"Nájem a zálohy na služby", "Potraviny – týdenní nákup", "Elektřina – záloha", "Kino"}) {
        t.Append();
        t.FieldByName("Text")->SetAsString(s);
        t.Post();
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-insert-wizard-shot");
    const int page = __argc > 1 ? std::stoi(__argv[1]) : 1;
    FillStockTexts();

    StartScreenshotProgram();
    RegisterLedgerWindowClasses();
    Application()->CreateForm(DataModule2);
    Application()->CreateForm(DataModule6);
    DataModule2->Soubor("Cervenec.db");

    TFrmPruvodce* wizard = NewForm<TFrmPruvodce>(nullptr);
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 1) {
            if (page >= 2) {
                wizard->VlNad->SetChecked(true);
                wizard->DalsiClick(wizard);
                wizard->Text->SetText("Potraviny – týdenní nákup");
                wizard->Doplnek->SetText("Jídlo");
                wizard->CelCastka->SetValue(-1874.5);
            }
            if (page == 4) {
                // The amount with its calculator dropped down.
                wizard->CelCastka->SetFocus();
                wizard->CelCastka->DropDown();
            }
            if (page == 3) {
                wizard->DalsiClick(wizard);
                wizard->SetColour(static_cast<TColor>(0x0000C0));
            }
        }
        if (step == 3)
            SignalReady();
    });
    wizard->ShowModal();
    wizard->Free();
    return 0;
}
