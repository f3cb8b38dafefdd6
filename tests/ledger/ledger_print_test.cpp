// Printing for real: the month report and the month chart go through Wine's print system to the test run's
// CUPS-PDF queue (scripts/print-queue.sh, the ctest fixture "print-queue"), and the pages are read back from
// the PDF with poppler's tools: page count, texts with their Czech letters, where the ink lies on A4, the
// paper's orientation. Skipped, with the reason, where the run could not set the queue up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "controls/lx/lx_speed_button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/chart_window.h"
#include "ledger/chart_window_spec.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_preview.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_report.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_progress.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/working_folder.h"

#include <dlgs.h>

namespace fs = std::filesystem;

namespace {

const fs::path kPrintOut = fs::path(KASOMAT_BINARY_DIR) / "print-out";

// A path as the shell names it, quoted.
std::string Unix(const fs::path& Path)
{
    return "'" + Path.generic_string() + "'";
}

// A command of the Linux side (pdfinfo, pdftotext ...), run by /bin/sh through Wine; its output and exit code.
struct ShellResult {
    int code = -1;
    std::string output;
};

ShellResult Shell(const std::string& Command)
{
    static int n = 0;
    const fs::path out = kPrintOut / ("shell-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++n));
    const fs::path rc = fs::path(out.string() + ".rc");
    const fs::path rcTmp = fs::path(out.string() + ".rc.tmp");
    std::error_code ec;
    for (const fs::path& f : {out, rc, rcTmp})
        fs::remove(f, ec); // a former run's, under the same process id
    // The exit code is written last and renamed into place: once it is there, the output is whole.
    std::wstring line = Utf8ToUtf16("/bin/sh -c \"(" + Command + ") >" + Unix(out) + " 2>&1; echo $? >" + Unix(rcTmp) +
                                    "; mv " + Unix(rcTmp) + " " + Unix(rc) + "\"");
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ShellResult r;
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        r.output = "cannot start /bin/sh";
        return r;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(rc) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::ifstream codeIn(rc);
        if (!(codeIn >> r.code))
            r.output = "no answer from: " + Command;
        std::ifstream outIn(out, std::ios::binary);
        std::stringstream ss;
        ss << outIn.rdbuf();
        r.output += ss.str();
    } // closed: Windows removes no open file
    fs::remove(out, ec);
    fs::remove(rc, ec);
    return r;
}

// Runs of blanks (a no-break space too) as one space, none at the ends. The PostScript glyph "hyphen" that
// the minus sign prints with reads back as a soft hyphen: a minus again.
std::string Squeezed(const std::string& Text)
{
    std::string s = std::regex_replace(Text, std::regex("\xC2\xAD"), "-");
    s = std::regex_replace(s, std::regex("\xC2\xA0|\xE2\x80\xAF"), " ");
    s = std::regex_replace(s, std::regex("[ \t]+"), " ");
    s = std::regex_replace(s, std::regex(" ?\n ?"), "\n");
    return s;
}

// A word pdftotext found, in points from the top left corner of its page.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// What was printed: one PDF of the queue, read back.
struct Printed {
    fs::path file;
    std::map<std::string, std::string> info; // pdfinfo's lines
    std::vector<std::string> pages; // pdftotext -layout, blanks squeezed
    std::vector<PdfPage> boxes; // pdftotext -bbox

    int PageCount() const { return info.count("Pages") ? std::stoi(info.at("Pages")) : -1; }
    // The paper as it is seen (turned by the page's rotation), in points.
    std::pair<double, double> SeenSize() const
    {
        double w = 0, h = 0;
        if (info.count("Page size"))
            std::sscanf(info.at("Page size").c_str(), "%lf x %lf", &w, &h);
        const int rot = info.count("Page rot") ? std::stoi(info.at("Page rot")) : 0;
        return rot % 180 ? std::make_pair(h, w) : std::make_pair(w, h);
    }
};

class RealPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(kPrintOut / "STATUS");
        std::string status;
        std::getline(in, status);
        if (status.rfind("ready ", 0) != 0)
            GTEST_SKIP() << "no print queue for this run: "
                         << (status.empty() ? "scripts/print-queue.sh did not run (run the tests through ctest)"
                                            : status);
        queue_ = status.substr(6);
        Printer()->Refresh();
        Printer()->SetPrinterIndex(-1);
        ASSERT_EQ(Printer()->Printers()->Strings(Printer()->PrinterIndex()), queue_)
            << "the queue is the prefix's default printer";
        Printer()->SetOrientation(poPortrait);
        for (const fs::path& f : Pdfs())
            fs::remove(f); // a former test's leftovers
        forms_ = Screen()->FormCount();
    }
    void TearDown() override
    {
        for (int i = Screen()->FormCount() - 1; i >= forms_; --i)
            Screen()->Forms(i)->Free();
        if (!queue_.empty())
            for (const fs::path& f : Pdfs())
                fs::remove(f);
    }

    static std::set<fs::path> Pdfs()
    {
        std::set<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(kPrintOut / "pdf", ec))
            if (e.path().extension() == ".pdf")
                files.insert(e.path());
        return files;
    }

    // Waits (at most two minutes) for the spooler to write one more PDF than Before holds, and reads it.
    static Printed WaitForPdf(const std::set<fs::path>& Before)
    {
        Printed p;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (p.file.empty() && std::chrono::steady_clock::now() < until) {
            PumpUntil([] { return false; }, 200);
            for (const fs::path& f : Pdfs())
                if (!Before.count(f) && Shell("pdfinfo " + Unix(f)).code == 0)
                    p.file = f;
        }
        if (p.file.empty())
            return p;
        const std::string name = Unix(p.file);
        std::istringstream info(Shell("pdfinfo " + name).output);
        for (std::string line; std::getline(info, line);)
            if (auto colon = line.find(':'); colon != std::string::npos)
                p.info[line.substr(0, colon)] = Squeezed(line.substr(colon + 1)).substr(1);
        std::string text = Shell("pdftotext -enc UTF-8 -layout " + name + " -").output;
        for (size_t at = 0; at < text.size();) {
            const size_t ff = text.find('\f', at);
            p.pages.push_back(Squeezed(text.substr(at, ff == std::string::npos ? std::string::npos : ff - at)));
            at = ff == std::string::npos ? text.size() : ff + 1;
        }
        if (!p.pages.empty() && p.pages.back().find_first_not_of(" \n") == std::string::npos)
            p.pages.pop_back();
        const std::string html = Shell("pdftotext -enc UTF-8 -bbox " + name + " -").output;
        const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
        const std::regex word(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
        std::istringstream lines(html);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, page))
                p.boxes.push_back({std::stod(m[1]), std::stod(m[2]), {}});
            else if (std::regex_search(line, m, word) && !p.boxes.empty())
                p.boxes.back().words.push_back(
                    {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
        }
        return p;
    }

    // No new PDF after Before within a few seconds.
    static bool NothingPrinted(const std::set<fs::path>& Before)
    {
        PumpUntil([] { return false; }, 4000);
        return Pdfs() == Before;
    }

    std::string queue_;
    int forms_ = 0;
};

// ---- The month report -------------------------------------------------------------------------------------

struct ReportRow {
    std::string datum, text, castka; // as the report prints them
};

class ReportPrinting : public RealPrinter {
protected:
    // Seventy rows of January with Czech letters in every text, amounts from tens to hundreds of thousands.
    std::vector<ReportRow> FillJanuary(int Count)
    {
        static const char* const texts[] = {"Nájem za byt – leden",        "Potraviny: týdenní nákup",
                                            "Elektřina, záloha",           "Výplata za prosinec",
                                            "Léky v lékárně U Řeky",       "Pojištění domácnosti",
                                            "Kapesné dětem (Šárka, Jiří)", "Oprava kola – řetěz, brzdy",
                                            "Dárek k narozeninám Žofie",   "Úrok ze spořicího účtu"};
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("Leden.db");
        t.Open();
        std::vector<ReportRow> rows;
        for (int i = 0; i < Count; ++i) {
            t.Append();
            t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 1, i % 31 + 1));
            t.FieldByName("Text 80")->SetAsString(std::string(texts[i % 10]) + " č. " + std::to_string(i + 1));
            t.FieldByName("Castka")->SetAsFloat((i % 4 == 3 ? 1 : -1) * (12.5 + i * i * 31.25));
            t.FieldByName("Kratky - Short")->SetAsInteger(i + 1);
            t.Post();
            rows.push_back({t.FieldByName("Datum")->DisplayText(), t.FieldByName("Text 80")->DisplayText(),
                            Squeezed(t.FieldByName("Castka")->DisplayText())});
        }
        return rows;
    }

    // A full ledger of January (32 767 rows, about 600 pages), written straight into the table file.
    void FillFullJanuary()
    {
        TParadoxTable t((work_.Path() / "Data" / "Leden.db").string());
        t.BeginUpdate();
        const int date = PxDateDelta + static_cast<int>(EncodeDate(2026, 1, 1));
        for (int i = 1; i <= 32767; ++i) {
            TParadoxRecord r = t.NewRecord();
            r[t.FieldIndex("Datum")] = TParadoxValue::Integer(date + i % 31);
            r[t.FieldIndex("Text 80")] = TParadoxValue::Text("Nákup č. " + std::to_string(i) + " – potraviny");
            r[t.FieldIndex("Castka")] = TParadoxValue::Float(-(i % 5000) * 3.25);
            r[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i);
            t.Append(r);
        }
        t.EndUpdate();
    }

    // Opens the print command's preview of January and gives the window the keyboard and the mouse.
    TFrmPrw* Preview()
    {
        TiskSestavy("1", "");
        TFrmPrw* prw = nullptr;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* p = dynamic_cast<TFrmPrw*>(Screen()->Forms(i)))
                prw = p;
        if (prw) {
            SetForegroundWindow(prw->Handle());
            PumpUntil([&] { return GetForegroundWindow() == prw->Handle(); }, 2000);
        }
        return prw;
    }

    // A click on one of the preview's speed buttons, as the mouse gives it.
    static void Click(TFrmPrw* Prw, const char* Button)
    {
        auto* b = dynamic_cast<TLxSpeedButton*>(Prw->FindComponent(Button));
        ASSERT_NE(b, nullptr) << Button;
        const TPoint p = b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2));
        RealClick({p.X, p.Y});
    }

    // Checks the pages read back against the rows: heads and number on every page, the title on the first,
    // every row on one line with its date, text and amount, and every word inside the 10 mm margins of A4.
    static void ExpectReport(const Printed& p, const std::vector<ReportRow>& Rows, int Pages, bool Landscape)
    {
        ASSERT_FALSE(p.file.empty()) << "no PDF came out of the queue";
        EXPECT_EQ(p.PageCount(), Pages) << p.file;
        ASSERT_EQ(static_cast<int>(p.pages.size()), Pages);
        ASSERT_EQ(static_cast<int>(p.boxes.size()), Pages);
        EXPECT_NE(p.pages[0].find("Leden"), std::string::npos) << "the title";
        int found = 0;
        for (int i = 0; i < Pages; ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const std::string& page = p.pages[i];
            EXPECT_NE(page.find("Datum Informační text Částka"), std::string::npos) << page;
            EXPECT_NE(page.find("Strana " + std::to_string(i + 1)), std::string::npos) << page;
            // The words lie in the page as it is seen, inside its 10 mm margins.
            const auto [width, height] = p.SeenSize();
            const double mm = 72 / 25.4;
            EXPECT_NEAR(width, Landscape ? 297 * mm : 210 * mm, 2);
            EXPECT_NEAR(height, Landscape ? 210 * mm : 297 * mm, 2);
            EXPECT_GT(p.boxes[i].words.size(), 10u);
            for (const Word& w : p.boxes[i].words) {
                SCOPED_TRACE(w.text);
                EXPECT_GE(w.xMin, 10 * mm - 2);
                EXPECT_GE(w.yMin, 10 * mm - 2);
                EXPECT_LE(w.xMax, width - 10 * mm + 2);
                EXPECT_LE(w.yMax, height - 10 * mm + 2);
            }
        }
        std::string all;
        for (const std::string& page : p.pages)
            all += page + "\n";
        for (const ReportRow& r : Rows) {
            const std::string line = "\n" + r.datum + " " + r.text + " " + r.castka + "\n";
            if (all.find(line) != std::string::npos)
                ++found;
            else
                ADD_FAILURE() << "row missing or cut:" << line;
        }
        EXPECT_EQ(found, static_cast<int>(Rows.size()));
    }

    TScratchWorkingFolder work_{"kasomat-print"};
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

TEST_F(ReportPrinting, SeventyRowsOfJanuaryComeOutWholeOnA4WithThePagesThePreviewShows)
{
    const std::vector<ReportRow> rows = FillJanuary(70);
    TFrmPrw* prw = Preview();
    ASSERT_NE(prw, nullptr);
    const int pages = prw->QRPreview1->PageCount();
    ASSERT_EQ(pages, 2);
    const std::set<fs::path> before = Pdfs();
    Click(prw, "Tisk");
    const Printed p = WaitForPdf(before);
    ExpectReport(p, rows, pages, false);
}

TEST_F(ReportPrinting, PaperTurnedInNastaveniTiskuPrintsLandscapePages)
{
    const std::vector<ReportRow> rows = FillJanuary(75);
    TFrmPrw* prw = Preview();
    ASSERT_NE(prw, nullptr);
    ASSERT_EQ(prw->QRPreview1->PageCount(), 2);

    // Cancelled: nothing changes.
    {
        TScriptedUser user;
        user.PressSystemButton("", IDCANCEL);
        Click(prw, "Nastaveni");
        ASSERT_TRUE(PumpUntil([&] { return user.Done(); }));
        EXPECT_EQ(prw->QRPreview1->PageCount(), 2);
        EXPECT_EQ(Printer()->Orientation(), poPortrait);
    }
    // Landscape chosen in the dialog: the preview lays the rows out across, and so does the print.
    {
        TScriptedUser user;
        user.ActOnSystemDialog("", [](HWND dialog) {
            PostMessageW(GetDlgItem(dialog, rad2), BM_CLICK, 0, 0);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        Click(prw, "Nastaveni");
        ASSERT_TRUE(PumpUntil([&] { return user.Done() && prw->QRPreview1->PageCount() != 2; }));
        EXPECT_TRUE(user.Unexpected().empty());
    }
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    const TReportPages* shown = prw->QRPreview1->Pages();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->PaperWidth, shown->PaperHeight);
    const int pages = prw->QRPreview1->PageCount();
    EXPECT_EQ(pages, 3) << "fewer rows go on a page across";
    const std::set<fs::path> before = Pdfs();
    Click(prw, "Tisk");
    const Printed p = WaitForPdf(before);
    ExpectReport(p, rows, pages, true);
}

TEST_F(ReportPrinting, AQueueThatRefusesJobsSaysSoInCzechAndThePreviewGoesOn)
{
    const std::vector<ReportRow> rows = FillJanuary(70);
    TFrmPrw* prw = Preview();
    ASSERT_NE(prw, nullptr);
    if (Shell("cupsreject " + queue_).code != 0)
        GTEST_SKIP() << "this user may not stop the queue " << queue_;
    struct Accept {
        std::string queue;
        ~Accept() { Shell("cupsaccept " + queue); }
    } accept{queue_};
    const std::set<fs::path> before = Pdfs();
    {
        TScriptedUser user;
        user.AnswerMessageBox("", IDOK);
        Click(prw, "Tisk");
        ASSERT_TRUE(PumpUntil([&] { return user.Done(); }, 30000));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.MessageBoxes()[0].second,
                  "Tiskárna \"" + queue_ +
                      "\" úlohu nepřijala, dokument nebyl vytištěn. Zkontrolujte, zda je "
                      "tiskárna zapnutá a přijímá úlohy, a zkuste tisk znovu.");
        EXPECT_TRUE(user.Unexpected().empty());
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(NothingPrinted(before));
    // Accepting again, the same window prints.
    Shell("cupsaccept " + queue_);
    ASSERT_TRUE(prw->Visible());
    Click(prw, "Tisk");
    ExpectReport(WaitForPdf(before), rows, prw->QRPreview1->PageCount(), false);
}

// Off in the normal run: once in two full runs the test process did not end after its cancelled job (Wine's
// spooler), holding the run for ten minutes; run it with --gtest_also_run_disabled_tests.
TEST_F(ReportPrinting, DISABLED_ALongJobShowsItsPagesGoingOutAndZrusitThrowsItAway)
{
    FillFullJanuary();
    TFrmPrw* prw = Preview();
    ASSERT_NE(prw, nullptr);
    const int pages = prw->QRPreview1->PageCount();
    ASSERT_GT(pages, 550);

    // The user watches the progress window and clicks "Zrušit" once a few pages have gone.
    std::vector<std::string> seen;
    bool clicked = false;
    TReportPrintProgress* shown = nullptr;
    TTimer watch(nullptr);
    watch.SetInterval(40);
    watch.SetOnTimer([&](TObject*) {
        shown = nullptr;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* f = dynamic_cast<TReportPrintProgress*>(Screen()->Forms(i)); f && f->Visible())
                shown = f;
        if (!shown || clicked)
            return;
        seen.push_back(dynamic_cast<TLabel*>(shown->FindComponent("PageLabel"))->Caption());
        if (seen.size() >= 3) {
            auto* cancel = dynamic_cast<TButton*>(shown->FindComponent("CancelButton"));
            const TPoint c = cancel->ClientToScreen(Point(cancel->Width() / 2, cancel->Height() / 2));
            RealClick({c.X, c.Y});
            clicked = true;
        }
    });
    const std::set<fs::path> before = Pdfs();
    Click(prw, "Tisk");
    ASSERT_TRUE(PumpUntil([&] { return clicked && !Printer()->Printing(); }, 120000));
    watch.SetEnabled(false);

    ASSERT_GE(seen.size(), 3u);
    int last = 0;
    for (const std::string& caption : seen) {
        int page = 0, count = 0;
        ASSERT_EQ(std::sscanf(caption.c_str(), "Tisk strany %d z %d", &page, &count), 2) << caption;
        EXPECT_EQ(count, pages);
        EXPECT_GE(page, last) << "the pages go out in order";
        last = page;
    }
    EXPECT_LT(last, pages) << "cancelled before the end";
    EXPECT_TRUE(PumpUntil([&] {
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (dynamic_cast<TReportPrintProgress*>(Screen()->Forms(i)))
                return false;
        return true;
    })) << "the progress window goes";
    EXPECT_TRUE(IsWindowEnabled(prw->Handle())) << "the preview takes input again";
    EXPECT_TRUE(NothingPrinted(before)) << "the job was thrown away";
}

// ---- The month chart --------------------------------------------------------------------------------------

class ChartPrinting : public RealPrinter {
protected:
    void SetUp() override
    {
        RealPrinter::SetUp();
        if (IsSkipped())
            return;
        RegisterChartWindowClasses();
        NewForm<TLedgerDataModule>(nullptr, &DataModule2);
        NewForm<TLedgerReaderModule>(nullptr, &DataModule23);
        ini_.SetFilename(work_.Path().string() + "\\Kasomat.ini");
        ini_.SetSection("Nastaveni");
        flags_.SetArea("\\Software\\TAMIX\\Kasomat 2002");
        flags_.SetSection("RunFrm");
        flags_.WriteBool("FrmGraf", false);
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("Unor.db");
        t.Open();
        for (int i = 0; i < 20; ++i) {
            t.Append();
            t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 2, i + 1));
            t.FieldByName("Text 80")->SetAsString("Položka č. " + std::to_string(i + 1));
            t.FieldByName("Castka")->SetAsFloat((i % 3 == 0 ? 1 : -1) * (500.0 + 40 * i));
            t.FieldByName("Kratky - Short")->SetAsInteger(i + 1);
            t.Post();
        }
        t.Close();
        TChartWindow::Graf("Krivkovy");
        chart_ = NewForm<TChartWindow>(nullptr);
        chart_->SetLedger("Unor.db", "Únor");
        chart_->Show();
        ASSERT_TRUE(PumpUntil([&] { return flags_.ReadBool("FrmGraf"); }));
    }
    void TearDown() override
    {
        if (chart_)
            chart_->Free();
        if (DataModule2)
            DataModule2->Free();
        if (DataModule23)
            DataModule23->Free();
        TChartWindow::Graf("");
        RealPrinter::TearDown();
    }

    // The chart window's "Tisk" with the printer dialog answered by Answer.
    void PrintWith(int Answer)
    {
        TScriptedUser user;
        user.PressSystemButton("", Answer);
        chart_->BtnTiskClick(nullptr);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }

    TScratchWorkingFolder work_{"kasomat-print-chart"};
    ScopedFormatSettings czech_{CzechFormatSettings()};
    TZKVINIEntry ini_{nullptr};
    TZKVRegEntry flags_{nullptr};
    TChartWindow* chart_ = nullptr;
};

// Where the ink of page 1 lies, in points: rendered at 36 dpi in grey, anything darker than near-white.
struct InkBox {
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
    double pageWidth = 0, pageHeight = 0;
};

InkBox InkOfFirstPage(const fs::path& Pdf)
{
    InkBox ink;
    const fs::path pgm = kPrintOut / ("ink-" + std::to_string(GetCurrentProcessId()) + ".pgm");
    if (Shell("pdftoppm -r 36 -gray -f 1 -l 1 -singlefile " + Unix(Pdf) + " > " + Unix(pgm)).code != 0)
        return ink;
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> px(static_cast<size_t>(w) * h);
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    in.close();
    fs::remove(pgm);
    const double pt = 72.0 / 36;
    ink.pageWidth = w * pt;
    ink.pageHeight = h * pt;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[static_cast<size_t>(y) * w + x] < 240) {
                ink.left = std::min(ink.left, x * pt);
                ink.top = std::min(ink.top, y * pt);
                ink.right = std::max(ink.right, (x + 1) * pt);
                ink.bottom = std::max(ink.bottom, (y + 1) * pt);
            }
    return ink;
}

TEST_F(ChartPrinting, TheChartOfAMonthIsOnePageFillingThePrintableWidth)
{
    // The printable area as the printer reports it, in points.
    HDC dc = Printer()->Handle();
    const double toPt = 72.0 / GetDeviceCaps(dc, LOGPIXELSX);
    const double left = GetDeviceCaps(dc, PHYSICALOFFSETX) * toPt, top = GetDeviceCaps(dc, PHYSICALOFFSETY) * toPt;
    const double width = GetDeviceCaps(dc, HORZRES) * toPt, height = GetDeviceCaps(dc, VERTRES) * toPt;

    const std::set<fs::path> before = Pdfs();
    PrintWith(IDOK);
    const Printed p = WaitForPdf(before);
    ASSERT_FALSE(p.file.empty()) << "no PDF came out of the queue";
    EXPECT_EQ(p.PageCount(), 1);
    const InkBox ink = InkOfFirstPage(p.file);
    ASSERT_GT(ink.right, 0) << "the page is blank";
    EXPECT_NEAR(ink.pageWidth, 595, 3);
    EXPECT_NEAR(ink.pageHeight, 842, 3);
    EXPECT_GE(ink.left, left - 2);
    EXPECT_GE(ink.top, top - 2);
    EXPECT_LE(ink.right, left + width + 2);
    EXPECT_LE(ink.bottom, top + height + 2);
    EXPECT_GE(ink.right - ink.left, width * 0.9) << "as wide as the page allows";
}

TEST_F(ChartPrinting, ACancelledPrinterDialogPrintsNothing)
{
    const std::set<fs::path> before = Pdfs();
    PrintWith(IDCANCEL);
    EXPECT_TRUE(NothingPrinted(before));
    // The next confirmed print is the only job that comes out.
    PrintWith(IDOK);
    const Printed p = WaitForPdf(before);
    ASSERT_FALSE(p.file.empty());
    EXPECT_EQ(Pdfs().size(), before.size() + 1);
}

} // namespace
