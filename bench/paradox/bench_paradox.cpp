// Opening a full ledger (32 767 rows) and summing `Castka`: this engine against pxlib on the same file.
#include "install/folder_layout.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <paradox.h>
}

#include <filesystem>

namespace {

const std::string& Ledger()
{
    // The file is built once, on the first call, and both benchmarks then read that same file; the
    // folder is wiped at the first call in each process.
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "kasomat-bench-paradox";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string p = PxPathString(dir / "Leden.db");
        // The fields are filled by position below (0, 1, 2 and 6), so they follow the first table
        // layout's field order.
        TParadoxTable::Create(p, KasomatTables().front().Fields);
        TParadoxTable t(p);
        t.BeginUpdate();
        TParadoxRecord r = t.NewRecord();
        for (int i = 1; i <= 32767; ++i) {
            // The value cycles through 365 consecutive days: i = 365 gives 730120 again.
            r[0] = TParadoxValue::Integer(730120 + i % 365);
            r[1] = TParadoxValue::Text("Nákup č. " + std::to_string(i));
            r[2] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 5000) / 100.0);
            r[6] = TParadoxValue::Integer(i);
            t.Append(r);
        }
        t.EndUpdate();
        return p;
    }();
    return path;
}

void EngineOpenAndSum(benchmark::State& state)
{
    const std::string& path = Ledger();
    // Each iteration opens the file read-only, finds the column and reads every record, so opening
    // is timed as well; DoNotOptimize keeps the sum from being dropped.
    for (auto _ : state) {
        TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
        const int castka = t.FieldIndex("Castka");
        double sum = 0;
        for (int i = 0, n = t.RecordCount(); i < n; ++i)
            sum += t.ReadFloat(i, castka);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(EngineOpenAndSum)->Unit(benchmark::kMillisecond);

void PxlibOpenAndSum(benchmark::State& state)
{
    const std::string& path = Ledger();
    for (auto _ : state) {
        pxdoc_t* doc = PX_new();
        PX_open_file(doc, path.c_str());
        // The byte offset of Castka is the sum of the lengths of the fields before it: fields of 4
        // and 80 bytes before it would give 84.
        int offset = 0, castka = -1;
        for (int k = 0; k < PX_get_num_fields(doc); ++k) {
            pxfield_t* f = PX_get_field(doc, k);
            if (std::string(f->px_fname) == "Castka")
                castka = offset;
            offset += f->px_flen;
        }
        std::vector<char> data(PX_get_recordsize(doc));
        double sum = 0;
        for (int i = 0, n = PX_get_num_records(doc); i < n; ++i) {
            double v = 0;
            PX_get_record(doc, i, data.data());
            // Only a positive result adds v, so a blank or failed read adds nothing.
            if (PX_get_data_double(doc, data.data() + castka, 8, &v) > 0)
                sum += v;
        }
        benchmark::DoNotOptimize(sum);
        // The file is closed and freed in every iteration, so both sides pay for a full open.
        PX_close(doc);
        PX_delete(doc);
    }
}
BENCHMARK(PxlibOpenAndSum)->Unit(benchmark::kMillisecond);

} // namespace
