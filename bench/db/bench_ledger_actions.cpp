// Single-row actions on a full ledger (32 767 rows, the program's 24 fields) through the dataset with a
// 25-row link standing in for the grid; medians of 5 runs. A plain executable, so the Windows build runs
// it under Wine as well: bench_ledger_actions [folder].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/folder_layout.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"

namespace {

// The row count both for the ledger built here and for the size it is topped back up to after the
// inserts and deletes.
constexpr int Rows = 32767;

// Recreates the folder and a table with the field list of the first entry of KasomatTables, then
// returns its path. "Kratky - Short" holds the row number 1 to Rows, which the first renumbering
// measurement relies on.
std::string MakeLedger(const std::filesystem::path& dir)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string p = PxPathString(dir / "Leden.db");
    TParadoxTable::Create(p, KasomatTables().front().Fields);
    TParadoxTable t(p);
    t.BeginUpdate();
    TParadoxRecord r = t.NewRecord();
    const int text = t.FieldIndex("Text 80"), castka = t.FieldIndex("Castka"), cena = t.FieldIndex("Cena"),
              kratky = t.FieldIndex("Kratky - Short"), datum = t.FieldIndex("Datum"),
              memo = t.FieldIndex("Memo Polozka 10"), dop = t.FieldIndex("Text 2 100");
    for (int i = 1; i <= Rows; ++i) {
        // The date field cycles through 365 consecutive values.
        r[datum] = TParadoxValue::Integer(730120 + i % 365);
        r[text] = TParadoxValue::Text("Nákup č. " + std::to_string(i));
        r[dop] = TParadoxValue::Text("Doplněk");
        r[castka] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 5000) / 100.0);
        r[cena] = TParadoxValue::Float(i % 7);
        r[kratky] = TParadoxValue::Integer(i);
        // Every 50th row gets a memo; the rest get an empty value.
        r[memo] = i % 50 == 0 ? TParadoxValue::Text("Poznámka k řádku " + std::to_string(i)) : TParadoxValue();
        t.Append(r);
    }
    t.EndUpdate();
    return p;
}

// The grid: 25 rows, and every change repaints them (date, text and amount of each row).
class TGridLink : public TDataLink {
public:
    explicit TGridLink(TDataSource* source)
    {
        SetBufferCount(25);
        SetDataSource(source);
    }
    // Sums the lengths of the texts shown, so painting has a result that main prints.
    long Painted = 0;

protected:
    // Each notification repaints all buffered rows, so the cost of a change includes 25 rows of
    // display text.
    void DataSetChanged() override { Paint(); }
    void DataSetScrolled(int) override { Paint(); }
    void RecordChanged(TField*) override { Paint(); }

private:
    // Walks the buffer by switching the active record, then restores it so the dataset's current
    // row is unchanged.
    void Paint()
    {
        TDataSet* ds = DataSet();
        const int saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            Painted += static_cast<long>(ds->FieldByName("Datum")->DisplayText().size() +
                                         ds->FieldByName("Text 80")->DisplayText().size() +
                                         ds->FieldByName("Castka")->DisplayText().size());
        }
        SetActiveRecord(saved);
    }
};

// Controls are disabled during the walk so the grid link does not repaint on every Next; the
// cursor is left at Eof.
double Sum(TDataSet* t, const char* name)
{
    TField* f = t->FieldByName(name);
    t->DisableControls();
    double s = 0;
    for (t->First(); !t->Eof(); t->Next())
        s += f->AsFloat();
    t->EnableControls();
    return s;
}

// What the ledger does after every post: both totals, then back to the row that was current.
double Recalc(TDataSet* t)
{
    // The bookmark is used only if it is still valid, because after a delete the row it names may
    // be gone.
    TBookmark place = t->GetBookmark();
    const double total = Sum(t, "Castka") + Sum(t, "Cena");
    if (place && t->BookmarkValid(place))
        t->GotoBookmark(place);
    return total;
}

// Takes a copy to sort; with 5 runs it returns the third smallest, and for an even count the upper
// middle value.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `setup` untimed and `action` timed, five times; milliseconds.
void Measure(const char* name, const std::function<void()>& setup, const std::function<void()>& action)
{
    // setup runs outside the timed span, so positioning the cursor or changing the filter state is
    // not counted.
    std::vector<double> ms;
    for (int k = 0; k < 5; ++k) {
        if (setup)
            setup();
        const auto t0 = std::chrono::steady_clock::now();
        action();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("%-44s %9.2f ms\n", name, Median(ms));
    // Flushed after each line so the results appear even when the output goes to a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "kasomat-bench-ledger";
    const std::string path = MakeLedger(dir);
    double sink = 0;

    TTable table(nullptr);
    TDataSource source(nullptr);
    source.SetDataSet(&table);
    TGridLink grid(&source);
    table.SetDatabaseName(PxPathString(dir));
    table.SetTableName("Leden.db");
    // Two spare entries keep the index checks simple; every 1000th number from 100 is marked, 100,
    // 1100 up to 32100, 33 rows in all.
    std::vector<bool> marked(Rows + 2);
    for (int i = 100; i <= Rows; i += 1000)
        marked[i] = true;
    bool filterMarked = false;
    // In marked mode a row passes if its number is a marked index; otherwise multiples of 7 pass,
    // 4681 of the 32767 rows.
    table.OnFilterRecord = [&](TDataSet* ds, bool& accept) {
        const int n = ds->FieldByName("Kratky - Short")->AsInteger();
        accept = filterMarked ? n >= 0 && n < static_cast<int>(marked.size()) && marked[n] : n % 7 == 0;
    };

    // Closing is the untimed setup, so each of the five runs times a fresh Open.
    Measure(
        "open", [&] { table.Close(); }, [&] { table.Open(); });
    TField* kratky = table.FieldByName("Kratky - Short");
    TField* castka = table.FieldByName("Castka");
    // The rows already hold 1 to Rows, so no Edit happens and only the walk and compare are timed,
    // in every one of the five runs.
    Measure("renumbering check (no row changes)", nullptr, [&] {
        table.DisableControls();
        int k = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            if (kratky->AsInteger() != ++k) {
                table.Edit();
                kratky->SetAsInteger(k);
                table.Post();
            }
        }
        table.First();
        table.EnableControls();
    });
    // Every row renumbered (32 767 updates) as one grouped write: one journal, one flush.
    int shift = 0;
    // shift grows by one per run, so every value differs from the previous run's; the modulo keeps
    // it within 0 to 32767, e.g. k = 32767 with shift 1 gives 0.
    Measure("renumbering, every row changed, one batch", nullptr, [&] {
        ++shift;
        TTableBatch batch(table);
        table.DisableControls();
        int k = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            kratky->SetAsInteger((++k + shift) % 32768);
            table.Post();
        }
        table.First();
        table.EnableControls();
        batch.Commit();
    });
    // Stops after 100 posts, each written on its own, to compare against the batched run.
    Measure("100 rows renumbered without a batch", nullptr, [&] {
        ++shift;
        table.DisableControls();
        int k = 0;
        for (table.First(); k < 100; table.Next()) {
            table.Edit();
            kratky->SetAsInteger((++k + shift) % 32768);
            table.Post();
        }
        table.EnableControls();
    });
    // The numbering goes back to 1 to Rows in one batch, so that the next measurement posts values
    // equal to the stored ones.
    table.DisableControls();
    {
        int number = 0;
        TTableBatch batch(table);
        for (table.First(); !table.Eof(); table.Next())
            table.Edit(), kratky->SetAsInteger(++number), table.Post();
        batch.Commit();
    }
    table.First();
    table.EnableControls();
    // The renumbering as the ledger window describes it: every row put into edit and posted, none changed.
    Measure("every row edited and posted unchanged", nullptr, [&] {
        table.DisableControls();
        int k = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            table.Edit();
            kratky->SetAsInteger(++k);
            table.Post();
        }
        table.First();
        table.EnableControls();
    });
    Measure("ledger total (two walks)", nullptr, [&] { sink += Sum(&table, "Castka") + Sum(&table, "Cena"); });
    // Each run starts from the middle row, so the move is timed away from the ends.
    Measure(
        "move one row", [&] { table.SetRecNo(Rows / 2); }, [&] { table.Next(); });
    Measure(
        "edit and post, total recomputed", [&] { table.SetRecNo(Rows / 2); },
        [&] {
            table.Edit();
            castka->SetAsFloat(castka->AsFloat() + 1);
            table.Post();
            // Recalc walks the whole ledger twice and returns to the edited row, as the ledger
            // does after a post.
            sink += Recalc(&table);
        });
    Measure(
        "insert and post, total recomputed", [&] { table.SetRecNo(Rows / 2); },
        [&] {
            table.Insert();
            castka->SetAsFloat(1);
            table.Post();
            sink += Recalc(&table);
        });
    Measure(
        "delete, total recomputed", [&] { table.SetRecNo(Rows / 2); },
        [&] {
            table.Delete();
            sink += Recalc(&table);
        });
    // Keep the ledger at 32 767 rows for what follows.
    while (table.RecordCount() < Rows)
        table.Append(), castka->SetAsFloat(0), table.Post();

    // The filter now uses the multiples of 7, until filterMarked is set.
    table.SetFiltered(true);
    Measure("filtered walk (every 7th row)", nullptr, [&] {
        table.DisableControls();
        for (table.First(); !table.Eof(); table.Next())
            sink += castka->AsFloat();
        table.EnableControls();
    });
    // The switch takes effect at the first timed Refresh below.
    filterMarked = true;
    Measure(
        "mark a row (filter on, refreshed)", [&] { marked[Rows / 3] = !marked[Rows / 3]; }, [&] { table.Refresh(); });
    Measure(
        "next marked row", [&] { table.First(); }, [&] { table.Next(); });
    Measure(
        "RecordCount and RecNo of the marked rows",
        [&] {
            table.First();
            table.Next();
        },
        [&] { sink += table.RecordCount() + table.RecNo(); });
    Measure(
        "post in the marked view",
        [&] {
            table.First();
            table.Next();
        },
        [&] {
            table.Edit();
            castka->SetAsFloat(castka->AsFloat() + 1);
            table.Post();
        });
    table.SetFiltered(false);
    table.Close();
    // Printing both totals makes the painting and the sums results the program uses.
    std::printf("(%ld cells painted, %g)\n", grid.Painted, sink);
    std::filesystem::remove_all(dir);
    return 0;
}
