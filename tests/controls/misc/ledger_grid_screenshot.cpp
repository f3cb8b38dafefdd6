// A ledger with marked rows in the ledger grid, the captioned navigator below it and a vertical one beside it,
// for the screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once the window is painted.
#include <cstdio>
#include <filesystem>
#include <string>

#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/db_navigator_sinea.h"
#include "install/folder_layout.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/working_folder.h"
#include "tests/support/screenshot_program.h"

// Lays out a fresh working folder under the temp directory and appends eight rows to its
// Data/Unor.db. It then opens that table through the ledger data module and shows it in a marking
// grid, a full navigator and a vertical four-button navigator, all sharing the module's
// DataSource1. Once they are built, it writes a date string into each record, toggles marks on
// records 2, 3 and 6 through the grid, and leaves record 3 current. A 300 ms timer calls
// SignalReady on its second tick, after two intervals of the running message loop.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Any folder left by an earlier run is removed first, with errors swallowed into ec, so the
    // table starts with only the rows appended below.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kasomat-ledger-grid-shot";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    LayOutWorkingFolder(folder.string());
    TCurrentFolderGuard current;
    // The program exits with code 1 when the new folder cannot be made current.
    if (!current.Change(folder.string()))
        return 1;
    {
        struct Row {
            const char* text;
            double amount;
        };
        const Row rows[] = {{"Nájem", -5200},       {"Plyn", -850}, {"Výplata", 31500},   {"Elektřina", -1240},
                            {"Potraviny", -3675.5}, {"Voda", -410}, {"Pojištění", -1890}, {"Telefon", -499}};
        // The inner block ends t's life before the data module opens Unor.db by name.
        TParadoxTable t((folder / "Data/Unor.db").string());
        int k = 0;
        for (const Row& r : rows) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Text 80")] = TParadoxValue::Text(r.text);
            rec[t.FieldIndex("Castka")] = TParadoxValue::Float(r.amount);
            // The short field gets 1 to 8 in row order, from the pre-increment of k.
            rec[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(++k);
            t.Append(rec);
        }
    }

    TForm* form = nullptr;
    StartScreenshotProgram();
    auto* module = new TLedgerDataModule(Application());
    // AfterConstruction is called by hand right after new, and before Soubor opens the file.
    module->AfterConstruction();
    module->Soubor("Unor.db");
    Application()->CreateForm(form);
    form->SetCaption("Pokladní kniha");
    form->SetBounds(40, 40, 900, 330);

    auto* grid = new TDbGridSinea(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 760, 228);
    grid->SetDataSource(module->DataSource1);
    grid->SetKeyField(TLedgerDataModule::MarkKeyField);
    grid->SetCheckEnabled(true);
    grid->SetCheckedSignum(true);
    grid->SetCheckedColor(clSilver);

    auto* nav = new TDBNavigatorSinea(form);
    nav->SetParent(form);
    nav->SetVisibleButtons(kAllNavButtons);
    nav->SetBounds(8, 244, 760, 28);
    nav->SetDataSource(module->DataSource1);

    auto* moves = new TDBNavigatorSinea(form);
    moves->SetParent(form);
    moves->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    moves->SetNavigOrientation(noVertical);
    moves->SetBounds(780, 8, 96, 120);
    moves->SetDataSource(module->DataSource1);

    // The dates, as the ledger shows them.
    TTable* table = module->Table1;
    int i = 0;
    for (int day : {1, 2, 5, 8, 12, 15, 20, 25}) {
        // SetRecNo(++i) walks records 1 to 8, pairing record n with the n-th day of the list.
        table->SetRecNo(++i);
        table->Edit();
        table->FieldByName("Datum")->SetAsString(std::to_string(day) + ".2.2026");
        table->Post();
    }

    // Marks on the second, third and sixth row; the third is the current one.
    for (int recNo : {2, 3, 6}) {
        table->SetRecNo(recNo);
        // ToggleCheck acts on the current record, so each SetRecNo picks the row that gets marked.
        grid->ToggleCheck();
    }
    table->SetRecNo(3);

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // The lambda holds step by reference; step and the timer both live until Run returns.
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
