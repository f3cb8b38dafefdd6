// The ledger total over a full ledger (32 767 rows) through the dataset: plain, and with a record filter.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"

namespace {

// The folder and its 32767-row table are built once per process, when first used, and both
// benchmarks share them. The timed loop opens the table outside that build.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / "kasomat-bench-db";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        const std::string p = (d / "Leden.db").string();
        TParadoxTable::Create(p, {{"Datum", TPxFieldType::Date, 0},
                                  {"Text 80", TPxFieldType::Alpha, 80},
                                  {"Castka", TPxFieldType::Money, 0},
                                  {"Cena", TPxFieldType::Money, 0},
                                  {"Kratky - Short", TPxFieldType::Short, 0},
                                  {"Memo Polozka 10", TPxFieldType::Memo, 10}});
        TParadoxTable t(p);
        t.BeginUpdate();
        // One record is reused for every row; fields 0, 3 and 5 keep whatever NewRecord gave them,
        // and 1, 2 and 4 follow the order of the field list above.
        TParadoxRecord r = t.NewRecord();
        for (int i = 1; i <= 32767; ++i) {
            r[1] = TParadoxValue::Text("Nákup č. " + std::to_string(i));
            // The sign alternates and the size cycles: i = 1234 gives -12.34, and i = 10000 gives
            // 0.
            r[2] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 5000) / 100.0);
            r[4] = TParadoxValue::Integer(i);
            t.Append(r);
        }
        t.EndUpdate();
        return d;
    }();
    return dir;
}

void Total(benchmark::State& state, bool filtered)
{
    TTable table(nullptr);
    table.SetDatabaseName(Folder().string());
    table.SetTableName("Leden.db");
    // The handler is set in both cases and SetFiltered decides whether it applies. With values 1
    // to 32767 it keeps the 10922 multiples of 3.
    table.OnFilterRecord = [](TDataSet* ds, bool& accept) {
        accept = ds->FieldByName("Kratky - Short")->AsInteger() % 3 == 0;
    };
    table.SetFiltered(filtered);
    table.Open();
    // The field is looked up once, outside the timed loop, so only the walk and the reads are
    // measured.
    TField* castka = table.FieldByName("Castka");
    for (auto _ : state) {
        double total = 0;
        table.DisableControls();
        for (table.First(); !table.Eof(); table.Next())
            total += castka->AsFloat();
        table.EnableControls();
        benchmark::DoNotOptimize(total);
    }
}

void LedgerTotal(benchmark::State& state)
{
    Total(state, false);
}
void LedgerTotalFiltered(benchmark::State& state)
{
    Total(state, true);
}

BENCHMARK(LedgerTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(LedgerTotalFiltered)->Unit(benchmark::kMillisecond);

} // namespace
