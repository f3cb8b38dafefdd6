// Laying out the month ledger report over a full ledger (32 767 rows, about 600 A4 pages), and over one
// page's worth of rows (what the preview waits for before its first page).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/report/report_layout.h"

namespace {

// Ledger builds a fresh Paradox table with the given number of rows in a temp folder and returns
// its path. Removing any earlier file first means each run starts from exactly that row count.
std::string Ledger(int rows)
{
    const auto dir = std::filesystem::temp_directory_path() / "kasomat-bench-report";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("Leden" + std::to_string(rows) + ".db")).string();
    std::filesystem::remove(path);
    TParadoxTable::Create(
        path,
        {{"Datum", TPxFieldType::Date, 0}, {"Text 80", TPxFieldType::Alpha, 80}, {"Castka", TPxFieldType::Money, 0}});
    TParadoxTable t(path);
    t.BeginUpdate();
    // One record object is filled again and appended for every row, rather than a new record being
    // made per row.
    TParadoxRecord r = t.NewRecord();
    for (int i = 1; i <= rows; ++i) {
        r[0] = TParadoxValue::Integer(739000 + i % 31); // a date in days
        // Every 50th row (50, 100, …) gets a long text for the word-wrapped Text 80 column. All
        // other rows get a short numbered text.
        r[1] = TParadoxValue::Text(i % 50 == 0 ? "Oprava střechy po vichřici: tesařské práce, nové latě, krytina "
                                                 "a klempířské prvky"
                                               : "Nákup č. " + std::to_string(i));
        // The sign alternates: odd i is negative and even i is positive. For example, i=3 gives
        // -9.75 and i=5000 gives 0.
        r[2] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 5000) * 3.25);
        t.Append(r);
    }
    t.EndUpdate();
    return path;
}

// Item makes one band element with a fixed top of 3 and a height of 42. For DBText the string
// names the data field, otherwise it is the shown text. Only DBText elements word-wrap.
TBandElementDef Item(TBandElementKind kind, const char* text, double left, double width, TAlignment a)
{
    TBandElementDef e;
    e.Kind = kind;
    (kind == TBandElementKind::DBText ? e.DataField : e.Text) = text;
    e.Left = left;
    e.Top = 3;
    e.Width = width;
    e.Height = 42;
    e.Alignment = a;
    e.WordWrap = kind == TBandElementKind::DBText;
    return e;
}

TReportDef LedgerReport()
{
    using K = TBandElementKind;
    TReportDef s;
    s.PrintIfEmpty = false;
    TReportBandDef title{rbTitle, 120, {}, {Item(K::Label, "Leden", 0, 1900, taCenter)}};
    TReportBandDef header{rbColumnHeader,
                          70,
                          {},
                          {Item(K::Label, "Datum", 10.6, 246, taLeftJustify),
                           Item(K::Label, "Informační text", 275, 1294, taLeftJustify),
                           Item(K::Label, "Částka", 1587.5, 299, taRightJustify)}};
    TReportBandDef detail{rbDetail,
                          48,
                          {},
                          {Item(K::DBText, "Datum", 10.6, 246, taLeftJustify),
                           Item(K::DBText, "Text 80", 275, 1294, taLeftJustify),
                           Item(K::DBText, "Castka", 1587.5, 299, taRightJustify)}};
    // The right-hand footer element shows the page number. The left one is a SysData item with no
    // text.
    TBandElementDef page = Item(K::SysData, "Strana ", 1500, 400, taRightJustify);
    page.Data = sdPageNumber;
    TReportBandDef footer{rbPageFooter, 60, {}, {Item(K::SysData, "", 0, 400, taLeftJustify), page}};
    // The bands are listed in the order title, column header, detail, page footer.
    s.Bands = {title, header, detail, footer};
    return s;
}

void LayOut(benchmark::State& state, int rows)
{
    // The table is built and opened once, outside the timed loop, so only LayOutReport is
    // measured. pages holds the count from the last run.
    const std::string path = Ledger(rows);
    TTable table(nullptr);
    // The database is the folder and the table is the file name, the two halves of the path Ledger
    // returned.
    table.SetDatabaseName(std::filesystem::path(path).parent_path().string());
    table.SetTableName(std::filesystem::path(path).filename().string());
    table.Open();
    const TReportDef def = LedgerReport();
    TApproxTextMeasurer measurer;
    int pages = 0;
    for (auto _ : state) {
        TReportPages laidOut = LayOutReport(def, &table, measurer);
        pages = laidOut.Count();
        // DoNotOptimize keeps the laid-out pages from being dropped as unused.
        benchmark::DoNotOptimize(laidOut);
    }
    state.counters["pages"] = pages;
}

void FullLedger(benchmark::State& state)
{
    LayOut(state, 32767);
}
void OnePage(benchmark::State& state)
{
    LayOut(state, 50);
}

BENCHMARK(FullLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePage)->Unit(benchmark::kMillisecond);

} // namespace
