// "Tisk" in the preview of a full ledger (32 767 rows, about 600 A4 pages): the time until the whole job is
// spooled to the default printer (Print returns), and, when a folder is given where the printer writes its
// PDF files (the test run's CUPS-PDF queue), the time until that file is complete. Prints the best and the
// median of several runs in seconds.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ledger/ledger_preview.h"
#include "ledger/ledger_report.h"
#include "platform/controls/application.h"
#include "platform/controls/printers.h"
#include "platform/paradox/paradox_table.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/working_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 32767;
constexpr int kRuns = 3;

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return c.QuadPart / static_cast<double>(f.QuadPart);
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

std::set<fs::path> Pdfs(const fs::path& Folder)
{
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder, ec))
        if (e.path().extension() == ".pdf")
            files.insert(e.path());
    return files;
}

// The new PDF's size stays the same for a second: the printer has finished writing it.
bool WaitForPdf(const fs::path& Folder, const std::set<fs::path>& Before, double Limit)
{
    const double start = Now();
    std::uintmax_t last = 0;
    int steady = 0;
    while (Now() - start < Limit) {
        Sleep(100);
        for (const fs::path& f : Pdfs(Folder)) {
            if (Before.count(f))
                continue;
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(f, ec);
            steady = size > 0 && size == last ? steady + 1 : 0;
            last = size;
            if (steady >= 10)
                return true;
        }
    }
    return false;
}

void Report(const char* what, std::vector<double> s)
{
    if (s.empty())
        return;
    std::sort(s.begin(), s.end());
    std::printf("  %-34s best %7.2f s   median %7.2f s\n", what, s.front(), s[s.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path pdfFolder = argc > 1 ? fs::path(argv[1]) : fs::path();
    Printer()->Refresh();
    if (Printer()->Printers()->Count() == 0) {
        std::printf("No printer: set up the test run's queue first (scripts/print-queue.sh setup ...).\n");
        return 1;
    }
    const TScratchWorkingFolder scratch("kasomat-bench-print");
    const fs::path& folder = scratch.Path();
    FillLedger((folder / "Data" / "Leden.db").string());
    Application()->Initialize();

    TLedgerReport* form = TiskSestavy("1", "");
    TFrmPrw* preview = form->Preview();
    const int pages = preview->QRPreview1->PageCount();
    std::vector<double> spool, written;
    try {
        for (int i = 0; i < kRuns; ++i) {
            const std::set<fs::path> before = pdfFolder.empty() ? std::set<fs::path>() : Pdfs(pdfFolder);
            const double t0 = Now();
            preview->TiskClick(nullptr);
            const double t1 = Now();
            spool.push_back(t1 - t0);
            if (!pdfFolder.empty() && WaitForPdf(pdfFolder, before, 600))
                written.push_back(Now() - t0 - 1.0); // less the second that shows the file is whole
        }
    } catch (const Exception& e) {
        std::printf("Printing failed: %s\n", e.Message().c_str());
        return 1;
    }
    std::printf("Printing the report of a ledger of %d rows (%d pages) on \"%s\", %d runs:\n", kRows, pages,
                Printer()->Printers()->Strings(Printer()->PrinterIndex()).c_str(), kRuns);
    Report("\"Tisk\" until the job is spooled", spool);
    Report("until the printer's PDF is written", written);

    preview->Close();
    while (Screen()->FormCount() > 0)
        Application()->ProcessMessages();
    return 0;
}
