// The ledger grid over a full ledger (32 767 rows) with 5 000 marked records: toggling a mark, scrolling a
// page and switching the marked-row filter on, each with the grid repainted. Prints milliseconds per operation.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/misc/db_grid_sinea.h"
#include "install/folder_layout.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"

namespace {

// The ledger's size and the record count the table is filled with; the toggle test below starts at
// record Rows / 2, which is 16383.
constexpr int Rows = 32767;
// Each mark is set and then followed by a move of 6 records, so the marks land on records 1, 7, 13
// and so on up to 1 + 4999 × 6 = 29995, all inside the 32 767 rows.
constexpr int Marks = 5000;

double Now()
{
    // The static is initialised once, on the first call, so later calls only read the counter; the
    // result is in milliseconds.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Runs Op Count times and prints the mean and the slowest run.
void Measure(const char* Name, int Count, const std::function<void(int)>& Op)
{
    // Op gets the run's index; the printed mean is the sum of all runs divided by Count.
    std::vector<double> times;
    for (int i = 0; i < Count; ++i) {
        double start = Now();
        Op(i);
        times.push_back(Now() - start);
    }
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("%-44s %8.3f ms mean, %8.3f ms slowest (%d runs)\n", Name, sum / Count,
                *std::max_element(times.begin(), times.end()), Count);
}

} // namespace

int main()
{
    const auto folder = std::filesystem::temp_directory_path() / "kasomat-bench-ledger-grid";
    std::error_code ec;
    // The error_code lets the removal of a missing folder pass without throwing, so every run lays
    // the folder out afresh.
    std::filesystem::remove_all(folder, ec);
    LayOutWorkingFolder(folder.string());
    TCurrentFolderGuard current;
    if (!current.Change(folder.string())) {
        std::printf("Cannot make %s the current folder.\n", folder.string().c_str());
        return 1;
    }
    {
        // The block ends the table object's life before the data module opens the same file.
        TParadoxTable t((folder / "Data/Unor.db").string());
        t.BeginUpdate();
        // One record is reused for every row, and only three of its fields are rewritten each
        // time.
        TParadoxRecord r = t.NewRecord();
        for (int i = 1; i <= Rows; ++i) {
            r[t.FieldIndex("Text 80")] = TParadoxValue::Text("Nákup č. " + std::to_string(i));
            // Odd rows are negative: row 3 gives -3 / 100.0 = -0.03, and row 5000 gives 0.
            r[t.FieldIndex("Castka")] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 5000) / 100.0);
            r[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i);
            t.Append(r);
        }
        t.EndUpdate();
    }

    Application()->Initialize();
    auto* module = new TLedgerDataModule(Application());
    module->AfterConstruction();
    module->Soubor("Unor.db");
    TTable* table = module->Table1;

    auto* form = new TForm(nullptr);
    form->SetBounds(20, 20, 700, 560);
    auto* grid = new TDbGridSinea(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(module->DataSource1);
    grid->SetKeyField(TLedgerDataModule::MarkKeyField);
    grid->SetCheckEnabled(true);
    grid->SetCheckedSignum(true);
    // The module is given the grid's checked keys before any mark is set.
    module->SetMarkedRows(grid->CheckedKeys());
    form->Show();
    Application()->ProcessMessages();
    // Invalidate followed by Update makes the whole grid paint at once, inside the timed part.
    auto repaint = [grid] {
        grid->Invalidate();
        grid->Update();
    };

    // 5 000 marks spread over the ledger: every sixth record.
    table->DisableControls();
    table->First();
    for (int i = 0; i < Marks; ++i) {
        grid->ToggleCheck();
        table->MoveBy(6);
    }
    table->First();
    table->EnableControls();
    Application()->ProcessMessages();
    std::printf("ledger of %d rows, %d marked\n", table->RecordCount(), grid->Checked().Count());

    table->SetRecNo(Rows / 2);
    // The same row is toggled 200 times, an even number, so its mark ends as it began.
    Measure("toggle a mark (and repaint)", 200, [&](int) {
        grid->ToggleCheck();
        grid->Update();
    });
    table->First();
    // The page is the number of rows the grid's data link holds, and at least 1, so each MoveBy
    // moves.
    const int page = std::max(grid->DataLink()->RecordCount(), 1);
    Measure("scroll a page down (and repaint)", 200, [&](int) {
        table->MoveBy(page);
        repaint();
    });
    // This makes as many moves as the pass down, so it ends where that pass began unless the pass
    // down reached the end.
    Measure("scroll a page up (and repaint)", 200, [&](int) {
        table->MoveBy(-page);
        repaint();
    });
    // Each run also switches the filter off again, so every run starts unfiltered, and the time
    // includes switching it off.
    Measure("marked-row filter on (first page shown)", 10, [&](int) {
        module->SwitchFilter(true);
        repaint();
        module->SwitchFilter(false);
    });
    module->SwitchFilter(true);
    Measure("total of the marked rows (ReOpen, filter on)", 5, [&](int) { module->ReOpen(); });
    module->SwitchFilter(false);

    form->Free();
    return 0;
}
