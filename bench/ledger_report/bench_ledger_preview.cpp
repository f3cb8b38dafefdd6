// The print command over a full ledger (32 767 rows, the most a ledger holds): from the command to the
// first page painted in the preview window, split into opening the ledger, laying every page out and
// showing the window, and painting page 1. Prints the best and the median of several runs in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/ledger_preview.h"
#include "ledger/ledger_report.h"
#include "platform/controls/application.h"
#include "platform/paradox/paradox_table.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/datetime.h"
#include "tests/support/working_folder.h"

namespace {

constexpr int kRows = 32767;
constexpr int kRuns = 5;

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return c.QuadPart * 1000.0 / f.QuadPart;
}

// A year's household rows: short texts, every 40th long enough to wrap.
void FillLedger(const std::string& path)
{
    TParadoxTable t(path);
    t.BeginUpdate();
    const int date = PxDateDelta + static_cast<int>(EncodeDate(2026, 1, 1));
    for (int i = 1; i <= kRows; ++i) {
        TParadoxRecord r = t.NewRecord();
        r[t.FieldIndex("Datum")] = TParadoxValue::Integer(date + i * 365 / kRows);
        r[t.FieldIndex("Text 80")] = TParadoxValue::Text(
            i % 40 == 0 ? "NÁJEM A ZÁLOHY: VODNÉ, STOČNÉ, VÝTAH, OSVĚTLENÍ, ÚKLID SPOLEČNÝCH PROSTOR DOMU"
                        : "Nákup č. " + std::to_string(i) + " – potraviny a drogerie");
        r[t.FieldIndex("Castka")] = TParadoxValue::Float((i % 7 ? -1 : 1) * (i % 5000) * 3.25);
        r[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i);
        t.Append(r);
    }
    t.EndUpdate();
}

struct TRun {
    double open = 0, layout = 0, paint = 0, total = 0;
};

void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("  %-28s best %8.1f ms   median %8.1f ms\n", what, ms.front(), ms[ms.size() / 2]);
}

} // namespace

int main()
{
    const TScratchWorkingFolder scratch("kasomat-bench-preview");
    const std::filesystem::path& folder = scratch.Path();
    FillLedger((folder / "Data" / "Leden.db").string());
    Application()->Initialize();

    std::vector<TRun> runs;
    int pages = 0;
    for (int i = 0; i < kRuns; ++i) {
        TRun run;
        // The print command's steps one by one, as TiskSestavy takes them.
        const double t0 = Now();
        TLedgerReport* form = NewForm<TLedgerReport>(Application());
        form->PrMesic("1", "");
        const double t1 = Now();
        form->QR->Preview(); // lays every page out, then makes and shows the window
        TFrmPrw* preview = form->Preview();
        const double t2 = Now();
        preview->QRPreview1->Update(); // the first page painted
        const double t3 = Now();
        run = {t1 - t0, t2 - t1, t3 - t2, t3 - t0};
        pages = preview->QRPreview1->PageCount();
        preview->Close();
        while (Screen()->FormCount() > 0)
            Application()->ProcessMessages();

        // The command as the main window calls it.
        const double u0 = Now();
        form = TiskSestavy("1", "");
        form->Preview()->QRPreview1->Update();
        const double u1 = Now();
        run.total = u1 - u0;
        form->Preview()->Close();
        while (Screen()->FormCount() > 0)
            Application()->ProcessMessages();
        runs.push_back(run);
    }

    std::printf("Preview of a ledger of %d rows (%d pages), %d runs:\n", kRows, pages, kRuns);
    auto column = [&](double TRun::*m) {
        std::vector<double> v;
        for (const TRun& r : runs)
            v.push_back(r.*m);
        return v;
    };
    Report("open the ledger (PrMesic)", column(&TRun::open));
    Report("lay out, show the window", column(&TRun::layout));
    Report("paint page 1", column(&TRun::paint));
    Report("command to first page", column(&TRun::total));
    return 0;
}
