// The chart window's form with one kind of chart over a real work table, for the screenshots under Xvfb:
// "line" a month ledger's running balance, "bar3d" the ledger's rows as 3D bars, "area" the rows as a
// stacked area, "pie" the twelve months of a year. Writes the file named by KASOMAT_READY_FILE once it
// has painted.
#include "platform/chart/chart.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/rtl/working_folder.h"
#include "tests/platform/chart/chart_fixture.h"
#include "tests/support/screenshot_program.h"

#include <cstdio>
#include <filesystem>
#include <shellapi.h>

IMPLEMENT_CLASS(TChartForm)

namespace {

// Twelve rows of one month, incomes positive and spendings negative. The "bar3d" and "area" kinds
// append them unchanged, and "line" appends them as a running balance.
const std::vector<TWorkRow> kLedger = {
    {EncodeDate(2026, 3, 1), 24500, "Výplata"},
    {EncodeDate(2026, 3, 2), -8200, "Nájemné"},
    {EncodeDate(2026, 3, 4), -1350.5, "Nákup potravin"},
    {EncodeDate(2026, 3, 7), -2100, "Elektřina a plyn"},
    {EncodeDate(2026, 3, 9), -640, "Lékárna"},
    {EncodeDate(2026, 3, 12), 1500, "Přeplatek vody"},
    {EncodeDate(2026, 3, 15), -3200, "Pojištění auta"},
    {EncodeDate(2026, 3, 18), -980, "Kroužek dětí"},
    {EncodeDate(2026, 3, 21), -1875, "Nákup potravin"},
    {EncodeDate(2026, 3, 25), 3000, "Příspěvek od rodičů"},
    {EncodeDate(2026, 3, 28), -1200, "Dárek k narozeninám"},
    {EncodeDate(2026, 3, 31), -450, "Telefon"},
};

// Works on a copy of kLedger and replaces each row's amount with the sum up to and including that
// row: 24500, then 24500 - 8200 = 16300, then 16300 - 1350.5 = 14949.5, and so on. Each row's
// castka must hold a value, because it is dereferenced before it is overwritten.
std::vector<TWorkRow> RunningBalance()
{
    std::vector<TWorkRow> rows = kLedger;
    double balance = 0;
    for (TWorkRow& r : rows) {
        balance += *r.castka;
        r.castka = balance;
    }
    return rows;
}

// One row per month, dated on its first day, with the amount from sums and the text from months.
// Both arrays must keep twelve entries to match the loop bound.
std::vector<TWorkRow> Year()
{
    const char* months[] = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                            "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};
    const double sums[] = {5200, 3100, 10854.5, 7400, -1800, 6200, 2300, 900, 4100, 5600, 3900, 8800};
    std::vector<TWorkRow> rows;
    for (int m = 0; m < 12; ++m)
        rows.push_back({EncodeDate(2026, m + 1, 1), sums[m], months[m]});
    return rows;
}

// Takes the first argument after the program name, or "line" when there is none. Each wide
// character is narrowed to a char one by one, which is enough for the ASCII kind names WinMain
// compares against.
std::string Kind()
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::string kind = "line";
    if (argv && argc > 1) {
        std::wstring w = argv[1];
        kind.assign(w.begin(), w.end());
    }
    // Frees the array CommandLineToArgvW allocated. This is done after the copy into kind, which
    // no longer refers to argv.
    LocalFree(argv);
    return kind;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::string kind = Kind();
    std::string folder = WorkingFolder();
    // Deletes the table file from the last run, so each run appends its rows to a freshly created
    // table.
    std::filesystem::remove(std::filesystem::path(folder) / "NGraf.db");
    CreateWorkTable((std::filesystem::path(folder) / "NGraf.db").string());

    TChartForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    // The casts are not checked, so the form data must hold a Table1 and a DBChart1 of these
    // classes.
    auto* table = static_cast<TTable*>(form->FindComponent("Table1"));
    auto* chart = static_cast<TDBChart*>(form->FindComponent("DBChart1"));
    // Points the table at the working folder, where NGraf.db was just created.
    table->SetDatabaseName(folder);
    table->Open();

    int active = 0;
    std::string title = "Březen";
    if (kind == "line") {
        AppendRows(table, RunningBalance());
    } else if (kind == "bar3d") {
        AppendRows(table, kLedger);
        active = 2;
    } else if (kind == "area") {
        AppendRows(table, kLedger);
        active = 1;
    } else {
        AppendRows(table, Year());
        active = 3;
        title = "Koláčový roční Graf";
    }
    // Only the chosen series stays active, so the picture shows one kind of chart.
    for (int i = 0; i < chart->SeriesCount(); ++i)
        chart->Series(i)->SetActive(i == active);
    chart->Title()->Text()->Clear();
    chart->Title()->Text()->Add(title);
    table->First();

    int step = 0;
    // The timer has no owner and lives on the stack until Run returns, so the lambda's reference
    // to step stays valid for every tick.
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        // The timer ticks every 300 ms and SignalReady runs on the second tick, about 600 ms in,
        // after the form has had time to paint. Later ticks push step past 2 and never signal
        // again.
        if (++step == 2)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
