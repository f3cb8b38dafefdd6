// The report component from form data over a ledger made by the installer: its pages, a page drawn at
// printer resolution, print jobs that succeed and fail, the preview control and the preview window.
#include <gtest/gtest.h>

#include "ledger_report.h"
#include "platform/controls/application.h"
#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/exceptions.h"
#include "report_test_support.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The report host is built from its form data, which also names the table, so only the folder is
// set here. Every test starts from an empty ledger.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<TLedgerReportHost>(nullptr);
        host_->Table1->SetDatabaseName(scratch_.Folder("Data"));
        host_->Table1->Open();
    }
    // The host, with its table and report, goes before the scratch folder that holds the data.
    void TearDown() override { host_.reset(); }

    TReport* QR() const { return host_->QR; }
    // The rows a page of the form's layout holds (first page: title, heads, footer).
    static int RowsOnFirstPage() { return static_cast<int>((2970 - 200 - 120 - 70 - 60) / 48); }

    TReportScratch scratch_;
    std::unique_ptr<TLedgerReportHost> host_;
};

// ---- Form data and pages ------------------------------------------------------------------------------------

using ReportFormData = ReportFixture;

TEST_F(ReportFormData, TheLedgerReportReadsInMillimetresAndLaysOutTwoPages)
{
    // Lengths are in tenths of a millimetre: a paper width of 2100 is 210 mm.
    const TReportDef def = QR()->Def();
    ASSERT_EQ(def.Bands.size(), 4u);
    EXPECT_EQ(def.Bands[2].Type, rbDetail);
    EXPECT_DOUBLE_EQ(def.Bands[2].Height, 48);
    EXPECT_DOUBLE_EQ(def.Bands[1].Elements[0].Left, 10.6);
    EXPECT_DOUBLE_EQ(def.Bands[1].Elements[2].Left + def.Bands[1].Elements[2].Width, 1886.5);
    EXPECT_EQ(def.PaperWidth, 2100);
    EXPECT_EQ(def.TopMargin, 100);
    EXPECT_FALSE(def.PrintIfEmpty);
    const TReportFontDef& title = def.Bands[0].Elements[0].Font;
    EXPECT_EQ(title.Name, "Arial");
    EXPECT_NEAR(title.Size, 20, 0.5);
    EXPECT_TRUE(title.Bold && title.Italic);
    EXPECT_EQ(title.Color, clNavy);
    const TReportFontDef& detail = def.Bands[2].Elements[1].Font; // the report's font
    EXPECT_NEAR(detail.Size, 10, 0.5);
    EXPECT_FALSE(detail.Bold);

    EXPECT_EQ(QR()->Prepare().Count(), 0) << "an empty ledger prints nothing";
    // 53 rows are one more than page 1 holds, so Prepare must give two pages.
    AppendRows(*host_->Table1, MonthRows(RowsOnFirstPage() + 1));
    const TReportPages& pages = QR()->Prepare();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.FindText(1, "Strana 2").size(), 1u);
    EXPECT_EQ(pages.FindText(1, "Informační text").size(), 1u);

    // The preview goes to the program's handler with the pages laid out; no window of the report's own.
    const int forms = Screen()->FormCount();
    // The form data's OnPreview handler is the published QRPreview, which only counts the call.
    QR()->Preview();
    EXPECT_EQ(host_->previews, 1);
    EXPECT_EQ(QR()->Pages()->Count(), 2);
    EXPECT_EQ(Screen()->FormCount(), forms);
}

// ---- Drawing at printer resolution ---------------------------------------------------------------------------

// A white A4 page at 300 dpi in a DIB section.
class TPrinterBitmap {
public:
    // Px turns tenths of a millimetre into pixels at this resolution. The page is Px(2100) = 2480
    // by Px(2970) = 3508 pixels.
    static constexpr int kDpi = 300;
    TPrinterBitmap()
    {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = Px(2100);
        // A negative height makes the DIB top-down, so row y of bits_ is page row y, which is how
        // Pixel indexes it.
        bi.bmiHeader.biHeight = -Px(2970);
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, Px(2100), Px(2970)};
        // The page starts white, so Ink finds only what DrawReportPage adds.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~TPrinterBitmap()
    {
        // The old bitmap is put back before the new one is deleted, because GDI does not delete a
        // bitmap that is still selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // There are 254 tenths of a millimetre in an inch: Px(10) = 11.8, rounded to 12.
    static int Px(double tenths) { return static_cast<int>(std::lround(tenths * kDpi / 254.0)); }
    HDC DC() const { return dc_; }
    // Scales both axes by the same kDpi / 254 as Px, but without rounding, from the page's
    // top-left corner.
    TPageTransform Transform() const { return {0, 0, kDpi / 254.0, kDpi / 254.0}; }
    DWORD Pixel(int x, int y) const
    {
        // Flushing GDI's batched calls makes all drawing visible in bits_ before it is read. The
        // mask drops the unused top byte.
        GdiFlush();
        return bits_[y * Px(2100) + x] & 0xFFFFFF;
    }
    bool Ink(int x, int y) const
    {
        const DWORD p = Pixel(x, y);
        // A pixel counts as ink when its channels average below 160, so pale edge pixels of text
        // are ignored.
        return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 160;
    }
    // The inked columns and rows inside a rectangle of the page (0.1 mm), in pixels; empty: no ink.
    RECT InkBounds(const TPageRect& r) const
    {
        // The bounds start inverted, so a rectangle without ink keeps left >= right, which the
        // tests read as empty.
        RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = Px(r.Top); y < Px(r.Bottom); ++y)
            for (int x = Px(r.Left); x < Px(r.Right); ++x)
                if (Ink(x, y))
                    b = {std::min<LONG>(b.left, x), std::min<LONG>(b.top, y), std::max<LONG>(b.right, x + 1),
                         std::max<LONG>(b.bottom, y + 1)};
        return b;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
};

using ReportRender = ReportFixture;

TEST_F(ReportRender, APageAtPrinterResolutionPutsTheInkWhereTheModelSays)
{
    AppendRows(*host_->Table1, {{"5.3.2026", "Nájem za byt", -12500}, {"6.3.2026", "Výplata", 31500.5}});
    const TReportPages& pages = QR()->Prepare();
    ASSERT_EQ(pages.Count(), 1);
    TPrinterBitmap page;
    DrawReportPage(page.DC(), pages, 0, page.Transform());
    const int mm = TPrinterBitmap::Px(10);

    // A right-aligned amount ends at its column's right edge; a date starts at its left edge.
    const TPageItem* amount = pages.FindText(0, "31\u00A0500,50 Kč").at(0);
    RECT ink = page.InkBounds({amount->Box.Left - 50, amount->Box.Top, amount->Box.Right + 50, amount->Box.Bottom});
    ASSERT_LT(ink.left, ink.right) << "the amount was drawn";
    // mm / 2 is 6 pixels, about half a millimetre.
    EXPECT_NEAR(ink.right, TPrinterBitmap::Px(amount->Box.Right), mm / 2);
    const TPageItem* date = pages.FindText(0, "5.3.2026").at(0);
    ink = page.InkBounds({date->Box.Left - 50, date->Box.Top, date->Box.Right, date->Box.Bottom});
    EXPECT_NEAR(ink.left, TPrinterBitmap::Px(date->Box.Left), mm / 2);
    EXPECT_GE(ink.top, TPrinterBitmap::Px(date->Box.Top));
    EXPECT_LE(ink.bottom, TPrinterBitmap::Px(date->Box.Bottom) + mm / 2);

    // The title is centred on the page, in navy.
    const TPageItem* title = pages.FindText(0, "Březen").at(0);
    ink = page.InkBounds(title->Box);
    // 1050 is the middle of the 2100 page.
    EXPECT_NEAR((ink.left + ink.right) / 2, TPrinterBitmap::Px(1050), mm);
    bool navy = false;
    for (int x = ink.left; x < ink.right && !navy; ++x)
        for (int y = ink.top; y < ink.bottom && !navy; ++y)
            navy = page.Pixel(x, y) == 0x000080; // DIB pixels are 0xRRGGBB
    EXPECT_TRUE(navy);

    // The line under "Datum" runs the column's width.
    const int lineY = TPrinterBitmap::Px(100 + 120 + 55 + 2);
    // Points 5 and 240 past the column's left of 10.6 lie on the line, and 258 lies in the gap
    // before the next column's line.
    EXPECT_TRUE(page.Ink(TPrinterBitmap::Px(100 + 10.6 + 5), lineY));
    EXPECT_TRUE(page.Ink(TPrinterBitmap::Px(100 + 10.6 + 240), lineY));
    EXPECT_FALSE(page.Ink(TPrinterBitmap::Px(100 + 10.6 + 258), lineY)) << "a gap before the next column's line";

    // No ink in the margins.
    RECT margin = page.InkBounds({0, 0, 2100, 95});
    EXPECT_GE(margin.left, margin.right) << "top margin";
    margin = page.InkBounds({0, 0, 95, 2970});
    EXPECT_GE(margin.left, margin.right) << "left margin";
    margin = page.InkBounds({2005, 0, 2100, 2970});
    EXPECT_GE(margin.left, margin.right) << "right margin";
    margin = page.InkBounds({0, 2875, 2100, 2970});
    EXPECT_GE(margin.left, margin.right) << "bottom margin";
}

// ---- Print jobs --------------------------------------------------------------------------------------------

// A job that draws into a bitmap and records its calls; it can fail at a chosen call.
class TRecordingJob : public TReportPrintJob {
public:
    // failAt names the call (B, N or E) that throws after it is recorded; calls spells out the
    // order of the calls.
    std::string failAt;
    std::string calls;
    std::string title;
    void BeginDoc(const std::string& Title) override
    {
        title = Title;
        Call("B");
        // printing_ is set only after Call, so a failing BeginDoc leaves the job not printing.
        printing_ = true;
    }
    void NewPage() override { Call("N"); }
    HDC Handle() override { return bitmap_.DC(); }
    void EndDoc() override
    {
        // printing_ is cleared before Call, so a throwing EndDoc still leaves the job not
        // printing.
        printing_ = false; // as the printer: the job is over, sent or not
        Call("E");
    }
    void Abort() override
    {
        // Abort is recorded but never throws.
        calls += "A";
        printing_ = false;
    }
    bool Printing() const override { return printing_; }

private:
    void Call(const char* name)
    {
        calls += name;
        if (failAt == name)
            throw EPrinter("Chyba tisku: dokument nebyl vytištěn.");
    }
    TPrinterBitmap bitmap_;
    bool printing_ = false;
};

using ReportPrint = ReportFixture;

TEST_F(ReportPrint, EveryPageGoesToTheJobAndAFailedJobIsReportedAndThrownAway)
{
    AppendRows(*host_->Table1, MonthRows(2 * RowsOnFirstPage() + 10));
    const TReportPages& pages = QR()->Prepare();
    ASSERT_EQ(pages.Count(), 3);

    struct Case {
        const char* failAt;
        const char* calls;
    };
    // Three pages give B, then N for pages 2 and 3, then E. A failed NewPage ends in Abort, while
    // failing BeginDoc or EndDoc ends with no Abort.
    for (Case c : {Case{"", "BNNE"}, Case{"N", "BNA"}, Case{"E", "BNNE"}, Case{"B", "B"}}) {
        SCOPED_TRACE(c.failAt);
        TRecordingJob job;
        job.failAt = c.failAt;
        bool failed = false;
        try {
            PrintReportPages(pages, job, "Tisková sestava");
        } catch (const EPrinter&) {
            failed = true;
        }
        // Only the case with an empty failAt must print without an EPrinter.
        EXPECT_EQ(failed, *c.failAt != 0);
        EXPECT_EQ(job.calls, c.calls);
        // In every case, including a failure, the job must end up not printing.
        EXPECT_FALSE(job.Printing());
        EXPECT_EQ(job.title, "Tisková sestava");
    }
}

TEST_F(ReportPrint, WithoutAPrinterPrintAndSetupSaySoInCzech)
{
    // The printer list is refreshed first, so the skip depends on the printers installed now.
    Printer()->Refresh();
    if (Printer()->Printers()->Count() > 0)
        GTEST_SKIP() << "this machine has a printer";
    AppendRows(*host_->Table1, MonthRows(3));
    TScriptedUser user;
    for (const std::function<void()>& use :
         {std::function<void()>([&] { QR()->Print(); }), std::function<void()>([&] { QR()->PrinterSetup(); })}) {
        // The text kept when nothing is thrown makes a missing EPrinter show up readably in the
        // comparison.
        std::string message = "(no EPrinter)";
        try {
            use();
        } catch (const EPrinter& e) {
            message = e.Message();
        }
        // Both Print and PrinterSetup must throw the same message, and user.Unexpected() is
        // checked at the end to be empty.
        EXPECT_EQ(message, "Není nainstalována žádná tiskárna.");
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(user.Unexpected().empty());
}

// ---- Preview -----------------------------------------------------------------------------------------------

using ReportPreview = ReportFixture;

TEST_F(ReportPreview, TheControlPagesThroughTheReportAndZooms)
{
    AppendRows(*host_->Table1, MonthRows(RowsOnFirstPage() + 5));
    TReportPreview preview(nullptr);
    int changes = 0;
    preview.OnPageChanged = [&](TObject*) { ++changes; };
    preview.SetReport(QR());
    ASSERT_EQ(preview.PageCount(), 2);
    EXPECT_EQ(preview.PageNumber(), 1);

    struct Step {
        std::function<void()> act;
        int page;
    };
    // NextPage on the last page and SetPageNumber(99) both leave page 2, so moves past the end
    // stop at the last page.
    const Step steps[] = {{[&] { preview.NextPage(); }, 2},        {[&] { preview.NextPage(); }, 2},
                          {[&] { preview.PriorPage(); }, 1},       {[&] { preview.LastPage(); }, 2},
                          {[&] { preview.SetPageNumber(99); }, 2}, {[&] { preview.FirstPage(); }, 1}};
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(preview.PageNumber(), s.page);
    }
    // changes is reset so that only the zoom steps count; setting the zoom it already has fires
    // OnPageChanged zero times.
    changes = 0;
    preview.SetZoom(100);
    EXPECT_EQ(changes, 0) << "already 100 %";
    const int full = preview.PaperRect().Width();
    // At 100 % the 210 mm paper is 210 / 25.4 inches times the screen's pixels per inch.
    EXPECT_NEAR(full, 210 / 25.4 * ScreenPixelsPerInch(), 1);
    preview.SetZoom(50);
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(preview.PaperRect().Width(), full / 2.0, 1);

    // The report going away leaves the pages shown.
    host_.reset();
    EXPECT_EQ(preview.Report(), nullptr);
    EXPECT_EQ(preview.PageCount(), 2);
}

TEST_F(ReportPreview, WithoutAHandlerTheReportShowsItsOwnWindowWhichIsNotModal)
{
    AppendRows(*host_->Table1, MonthRows(RowsOnFirstPage() + 1));
    // With no handler, Preview opens its own window.
    QR()->OnPreview = nullptr;
    const int forms = Screen()->FormCount();
    QR()->Preview();
    ASSERT_EQ(Screen()->FormCount(), forms + 1);
    // The new window is the last form in the screen's list.
    auto* window = dynamic_cast<TReportPreviewForm*>(Screen()->Forms(Screen()->FormCount() - 1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "Náhled před tiskem");
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Preview()->Zoom(), 80) << "the report's zoom";
    auto* label = dynamic_cast<TLabel*>(window->FindComponent("PageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Strana 1 z 2");
    window->NextClick(nullptr);
    EXPECT_EQ(label->Caption(), "Strana 2 z 2");

    window->Close();
    // The window is freed only once messages are processed, so PumpUntil keeps processing until
    // the form count is back.
    EXPECT_TRUE(PumpUntil([&] { return Screen()->FormCount() == forms; })) << "closing frees the window";
}

} // namespace
