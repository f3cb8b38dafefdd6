// The chart as a user meets it: zoom by percent, by mouse and undone; the chart as a BMP file, on the
// clipboard and on the printer; and the form data of a chart with four series.
#include "platform/chart/chart.h"
#include "platform/classes/formdata.h"
#include "platform/classes/stream.h"
#include "platform/controls/printers.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/chart/chart_fixture.h"
#include "tests/platform/chart/chart_marks.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One owner component holds the form, the chart and the series, so all three are freed with the
// fixture. The 400 x 300 chart sits inside a 500 x 400 form and shows eleven points, X 0..10 with
// Y = 10 X.
class ChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 500, 400);
        chart = new TChart(&owner);
        chart->SetParent(form);
        chart->SetBounds(0, 0, 400, 300);
        chart->SetView3D(false);
        series = new TLineSeries(&owner);
        series->SetParentChart(chart);
        for (int i = 0; i <= 10; ++i)
            series->AddXY(i, i * 10, std::to_string(i));
        // Drawing once sets the axis ranges that the tests read as the unzoomed state.
        Draw();
    }
    // Renders into an off-screen bitmap of the chart's size, so the axes are recalculated as they
    // are when painting, without a screen.
    void Draw()
    {
        TBitmap bmp;
        bmp.SetSize(chart->Width(), chart->Height());
        chart->Draw(bmp.Canvas(), Rect(0, 0, chart->Width(), chart->Height()));
    }
    // Width of the visible bottom-axis range. The zoom checks compare it before and after.
    double XSpan() const { return chart->BottomAxis()->Maximum() - chart->BottomAxis()->Minimum(); }
    double YSpan() const { return chart->LeftAxis()->Maximum() - chart->LeftAxis()->Minimum(); }
    // SendMessageW is synchronous, so the chart has handled the down, the single move and the up
    // before Drag returns.
    void Drag(TPoint from, TPoint to)
    {
        HWND h = chart->Handle();
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.X, from.Y));
        SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.X, to.Y));
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(to.X, to.Y));
    }

    TComponent owner{nullptr};
    TForm* form = nullptr;
    TChart* chart = nullptr;
    TLineSeries* series = nullptr;
};

// The percent is measured against the full range and does not compound: after 200 %, a zoom of 120
// % gives x / 1.2, not x / 2.4. With x = 10, 200 % leaves a span of 5 around the same middle.
TEST_F(ChartViewTest, ZoomPercentShowsTheMiddleAndUndoShowsAll)
{
    const double x = XSpan(), y = YSpan();
    const double middle = (chart->BottomAxis()->Minimum() + chart->BottomAxis()->Maximum()) / 2;
    int zooms = 0;
    chart->OnZoom = [&](TObject*) { ++zooms; };

    chart->ZoomPercent(200);
    EXPECT_TRUE(chart->Zoomed());
    EXPECT_DOUBLE_EQ(XSpan(), x / 2);
    EXPECT_DOUBLE_EQ(YSpan(), y / 2);
    EXPECT_DOUBLE_EQ((chart->BottomAxis()->Minimum() + chart->BottomAxis()->Maximum()) / 2, middle);
    chart->ZoomPercent(120);
    EXPECT_NEAR(XSpan(), x / 1.2, 1e-9);
    Draw();
    EXPECT_NEAR(XSpan(), x / 1.2, 1e-9); // drawing keeps the zoom

    // Nothing below 1 %: no division by zero, no flipped axis.
    chart->ZoomPercent(0);
    chart->ZoomPercent(-20);
    EXPECT_NEAR(XSpan(), x / 1.2, 1e-9);

    chart->UndoZoom();
    EXPECT_FALSE(chart->Zoomed());
    EXPECT_DOUBLE_EQ(XSpan(), x);
    EXPECT_DOUBLE_EQ(YSpan(), y);
    chart->ZoomPercent(50);
    EXPECT_DOUBLE_EQ(XSpan(), 2 * x);
    // 100 % is the full range, so it counts as not zoomed.
    chart->ZoomPercent(100);
    EXPECT_FALSE(chart->Zoomed());
    // Zooming from code fires no events, so zooms is still 0.
    EXPECT_EQ(zooms, 0); // OnZoom is for the mouse
}

// A drag from upper left to lower right over the middle half of the plot zooms the X span to about
// half; x / 50 allows for pixel rounding. Dragging the opposite way undoes the zoom and fires
// OnUndoZoom.
TEST_F(ChartViewTest, MouseDragZoomsBackDragUndoesAndAllowZoomForbids)
{
    int zooms = 0, undos = 0;
    chart->OnZoom = [&](TObject*) { ++zooms; };
    chart->OnUndoZoom = [&](TObject*) { ++undos; };
    const double x = XSpan();
    TRect plot = chart->ChartRect();
    // a is a quarter of the way across and 10 px below the top, b three quarters across and 10 px
    // above the bottom.
    TPoint a{plot.Left + plot.Width() / 4, plot.Top + 10}, b{plot.Left + plot.Width() * 3 / 4, plot.Bottom - 10};

    Drag(a, b);
    EXPECT_EQ(zooms, 1);
    EXPECT_NEAR(XSpan(), x / 2, x / 50);
    Drag(b, a);
    EXPECT_EQ(undos, 1);
    EXPECT_FALSE(chart->Zoomed());

    // With AllowZoom false the same drag changes nothing and fires no OnZoom.
    chart->SetAllowZoom(false);
    Drag(a, b);
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(chart->Zoomed());

    // A double click is the form's business (it closes the chart window), never a zoom.
    chart->SetAllowZoom(true);
    int doubles = 0;
    chart->OnDblClick = [&](TObject*) { ++doubles; };
    HWND h = chart->Handle();
    // A click, then a double click that goes on into a drag. The test expects exactly one
    // OnDblClick and no zoom.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.X, b.Y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(b.X, b.Y));
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(chart->Zoomed());
}

// Sets a yellow gradient, a wall colour and 3D, then checks that monochrome drawing turns all of
// them grey.
TEST_F(ChartViewTest, MonochromeDrawsInGreysOnly)
{
    chart->Gradient()->SetVisible(true);
    chart->Gradient()->SetStartColor(clYellow);
    chart->BackWall()->SetColor(39168);
    chart->SetView3D(true);
    chart->SetMonochrome(true);
    std::unique_ptr<TBitmap> bmp = chart->ChartBitmap();
    int coloured = 0;
    // Samples every third pixel each way. A pixel is grey only when its three colour bytes are
    // equal, so any difference counts as coloured.
    for (int y = 0; y < bmp->Height(); y += 3)
        for (int x = 0; x < bmp->Width(); x += 3) {
            auto c = static_cast<uint32_t>(bmp->Canvas()->Pixel(x, y));
            if ((c & 0xFF) != ((c >> 8) & 0xFF) || (c & 0xFF) != ((c >> 16) & 0xFF))
                ++coloured;
        }
    EXPECT_EQ(coloured, 0);
    chart->SetMonochrome(false);
    bmp = chart->ChartBitmap();
    // Back in colour, the point two pixels right of the plot, 20 px above its bottom, is expected
    // to show the wall colour set above unchanged.
    EXPECT_EQ(bmp->Canvas()->Pixel(chart->ChartRect().Right + 2, chart->ChartRect().Bottom - 20), 39168);
}

TEST_F(ChartViewTest, BitmapFileReadsBackAtTheChartsSize)
{
    TChartScratch scratch;
    // A name with non-ASCII letters, so the path handling must carry them through.
    std::string file = scratch.File("KGraf_Březen.bmp");
    chart->Gradient()->SetVisible(true);
    chart->Title()->Text()->Add("Březen");
    chart->SaveToBitmapFile(file);
    TBitmap back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.Width(), 400);
    // The file has the chart's size, 400 x 300, not the form's.
    EXPECT_EQ(back.Height(), 300);
    // Not blank: the gradient's ends differ.
    chart->Gradient()->SetStartColor(clRed);
    chart->Gradient()->SetEndColor(clBlue);
    chart->SaveToBitmapFile(file);
    back.LoadFromFile(file);
    // Pixels near the top and bottom edges must differ, showing the red-to-blue gradient was
    // saved.
    EXPECT_NE(back.Canvas()->Pixel(5, 5), back.Canvas()->Pixel(5, 294));

    // Saving into a folder that does not exist must raise Exception.
    EXPECT_THROW(chart->SaveToBitmapFile(scratch.File("není/graf.bmp")), Exception);
}

TEST_F(ChartViewTest, ClipboardGetsABitmapOfTheChartsSize)
{
    chart->CopyToClipboardBitmap();
    // OpenClipboard fails if another window holds the clipboard, hence the ASSERT.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_BITMAP);
    BITMAP info{};
    // The result is taken before CloseClipboard, so the ASSERT that follows never returns early
    // while the clipboard is still open.
    bool ok = data && GetObjectW(data, sizeof info, &info) != 0;
    CloseClipboard();
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.bmWidth, 400);
    EXPECT_EQ(info.bmHeight, 300);
}

TEST_F(ChartViewTest, PrintingWithoutAPrinterFailsWithThePrintersMessage)
{
    // On a machine with a printer, Print would really print, so the test runs only where there is
    // none.
    if (Printer()->Printers()->Count() > 0)
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_THROW(chart->Print(), Exception);
    // After the failure no print job is left running.
    EXPECT_FALSE(Printer()->Printing());
}

TEST(ChartFormData, ChartWithFourSeriesLoadsAndWritesBack)
{
    // Reads the form data from the source tree. An empty result means the file was not found, so
    // the test stops.
    std::string text = ReadBytes(std::string(KASOMAT_SOURCE_DIR) + "/tests/platform/chart/chart_form.form");
    ASSERT_FALSE(text.empty());
    // Registers the text under the form's class name, so constructing a TChartForm reads it.
    RegisterFormData("TChartForm", text);
    std::unique_ptr<TChartForm> form(new TChartForm(nullptr));
    // The test calls AfterConstruction itself after new, and the checks below rely on the form
    // data having been read by then.
    form->AfterConstruction();
    auto* chart = dynamic_cast<TDBChart*>(form->FindComponent("DBChart1"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->SeriesCount(), 4);
    auto* table = form->FindComponent("Table1");
    const char* classes[] = {"TLineSeries", "TAreaSeries", "TBarSeries", "TPieSeries"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TChartSeries* s = chart->Series(i);
        EXPECT_EQ(s->ClassName(), classes[i]);
        EXPECT_EQ(s->ParentChart(), chart);
        EXPECT_EQ(s->DataSource(), table);
        EXPECT_EQ(s->XLabelsSource(), "Text");
        EXPECT_EQ(s->YValues()->ValueSource(), "Castka");
        // Only the line series is active at load.
        EXPECT_EQ(s->Active(), i == 0);
    }
    EXPECT_FALSE(static_cast<TLineSeries*>(chart->Series(0))->Pointer()->Visible());
    EXPECT_EQ(static_cast<TAreaSeries*>(chart->Series(1))->MultiArea(), maStacked);
    EXPECT_EQ(static_cast<TBarSeries*>(chart->Series(2))->BarWidthPercent(), 65);
    EXPECT_EQ(static_cast<TBarSeries*>(chart->Series(2))->BarStyle(), bsRectGradient);
    EXPECT_EQ(static_cast<TPieSeries*>(chart->Series(3))->Marks()->BackColor(), clSilver);
    EXPECT_TRUE(chart->Series(0)->XValues()->DateTime());
    EXPECT_EQ(chart->Series(0)->XValues()->Order(), loAscending);
    EXPECT_EQ(chart->BackWall()->Color(), 39168);
    EXPECT_EQ(chart->Gradient()->StartColor(), 16361472);
    EXPECT_EQ(chart->Gradient()->Direction(), gdBottomTop);
    EXPECT_EQ(chart->Title()->Font()->Color(), clNavy);
    EXPECT_TRUE(chart->Title()->Font()->Style().Contains(fsBold));
    EXPECT_EQ(chart->BottomAxis()->DateTimeFormat(), "d.M.yyyy");
    EXPECT_EQ(chart->LeftAxis()->AxisValuesFormat(), "#,##0.###Kč");
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_EQ(chart->Chart3DPercent(), 25);
    EXPECT_EQ(chart->AnimatedZoomSteps(), 2);

    // Written and read again, the form data says the same.
    std::string written = WriteComponentToText(form.get());
    RegisterFormData("TChartForm", written);
    std::unique_ptr<TChartForm> again(new TChartForm(nullptr));
    again->AfterConstruction();
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    auto* chart2 = dynamic_cast<TDBChart*>(again->FindComponent("DBChart1"));
    ASSERT_NE(chart2, nullptr);
    EXPECT_EQ(chart2->SeriesCount(), 4);
    // Puts the file's own form data back, so later TChartForm instances read it rather than the
    // written copy.
    RegisterFormData("TChartForm", text);
}

} // namespace

namespace {

// July of a household: long texts, one large income and many small amounts.
const std::vector<std::pair<std::string, double>> kJuly = {
    {"Výplata za červen", 38250},
    {"Nájem a zálohy", -14500},
    {"Potraviny", -1874.5},
    {"Léky", -312},
    {"Elektřina – záloha", -1450},
    {"Pojištění domácnosti", -2140},
    {"Vrácený přeplatek za vodu", 1265.4},
    {"Tankování", -1899.9},
    {"Dovolená – ubytování", -8600},
    {"Potraviny", -2210},
    {"Prodej kola", 3500},
    {"Dárek k narozeninám", -950},
    {"Kino", -420},
    {"Drogerie", -615},
};

// December: 24 rows, texts as long as the work table keeps (50 characters), and amounts of 1 and 10 Kč beside
// the large ones.
const std::vector<std::pair<std::string, double>> kDecember = {
    {"Výplata za listopad", 38250},
    {"Nájem a zálohy na služby", -14500},
    {"Dárek pro tchyni", -1200},
    {"Pojištění domácnosti", -2140},
    {"Vánoční nákup dárků pro celou rodinu v obchodním…", -8600},
    {"Kapesné", -10},
    {"Známka", -1},
    {"Potraviny", -1874},
    {"Léky", -312},
    {"Elektřina – záloha", -1450},
    {"Plyn – záloha", -980},
    {"Vrácený přeplatek za vodu", 1265},
    {"Tankování", -1899},
    {"Kino", -420},
    {"Drogerie", -615},
    {"Parkovné", -10},
    {"Vstupenka do muzea", -120},
    {"Prodej kola", 3500},
    {"Noviny", -1},
    {"Oprava pračky včetně náhradních dílů a dopravy te…", -2900},
    {"Knihy", -450},
    {"Mobil", -399},
    {"Internet", -500},
    {"Pošta", -10},
};

} // namespace

// The pie, the flat and the 3D bars as the chart window shows a month, at the sizes a 1024 x 768 and a
// 1280 x 1024 screen give it: every bar and slice keeps its mark, whole inside the chart, apart from every other
// mark and off the other bars; a text too long for its room is shortened with "…".
TEST(ChartLegibility, EveryMarkStandsWholeAndApart)
{
    // Two months times three kinds times two sizes gives twelve cases, each built from scratch.
    enum TKind { kPie, kBars, kBars3D };
    const std::pair<const char*, const std::vector<std::pair<std::string, double>>*> months[] = {
        {"July", &kJuly}, {"December", &kDecember}};
    for (const auto& [month, rows] : months)
        for (TKind kind : {kPie, kBars, kBars3D})
            for (TSize size : {TSize{1016, 690}, TSize{1272, 946}}) {
                SCOPED_TRACE(std::string(month) +
                             (kind == kPie    ? " pie "
                              : kind == kBars ? " bars "
                                              : " 3D bars ") +
                             std::to_string(size.cx) + "x" + std::to_string(size.cy));
                // An owner per case frees that case's form, chart and series at the end of the
                // iteration.
                TComponent owner(nullptr);
                auto* form = new TForm(&owner);
                form->SetBounds(0, 0, size.cx + 20, size.cy + 40);
                auto* chart = new TChart(&owner);
                chart->SetParent(form);
                chart->SetBounds(0, 0, size.cx, size.cy);
                chart->Legend()->SetVisible(false);
                chart->SetChart3DPercent(25);
                // The pie and the 3D bars are drawn in 3D, the flat bars in 2D.
                chart->SetView3D(kind != kBars);
                TChartSeries* series = nullptr;
                if (kind == kPie) {
                    series = new TPieSeries(&owner);
                } else {
                    auto* bars = new TBarSeries(&owner);
                    bars->SetBarStyle(kind == kBars3D ? bsRectGradient : bsRectangle);
                    bars->SetBarWidthPercent(65);
                    series = bars;
                }
                series->SetParentChart(chart);
                series->Marks()->SetVisible(true);
                // The marks get the colour that DrawAndFindMarks searches for, so their boxes can
                // be found in the picture.
                series->Marks()->SetBackColor(kMarkBack);
                for (const auto& [text, amount] : *rows)
                    series->Add(amount, text);
                const TMarksSeen seen = DrawAndFindMarks(chart, size.cx, size.cy);
                // Overlapping boxes merge into one region, so one box per row also means no two
                // boxes touch in the picture.
                EXPECT_EQ(seen.boxes, static_cast<int>(rows->size()));
                EXPECT_FALSE(seen.atEdge);
                EXPECT_EQ(MarksInTheWay(series), "");
                // Each shown mark either carries its row's full text or a shortened form of it.
                for (const TChartSeries::TMarkShown& m : series->MarksShown()) {
                    const std::string& text = (*rows)[static_cast<size_t>(m.Index)].first;
                    if (m.Text == text)
                        continue;
                    // Shortened: the text's own beginning and an ellipsis.
                    ASSERT_GT(m.Text.size(), std::string("…").size()) << text;
                    // The ellipsis is taken as the last three bytes, its length in UTF-8.
                    // rfind(prefix, 0) == 0 checks that the full text starts with the part kept.
                    EXPECT_EQ(m.Text.substr(m.Text.size() - 3), "…") << text;
                    EXPECT_EQ(text.rfind(m.Text.substr(0, m.Text.size() - 3), 0), 0u) << m.Text;
                }
            }
}

// In monochrome the line is black over a light wall, whatever the colours it has in colour.
TEST_F(ChartViewTest, MonochromeLineStandsOutFromItsWall)
{
    // A 3D chart with a wall colour and a red line, the colours monochrome must override.
    chart->SetView3D(true);
    chart->BackWall()->SetColor(39168);
    series->SetSeriesColor(clRed);
    series->Pointer()->SetVisible(false); // as the chart window's line: the line alone
    chart->SetMonochrome(true);
    std::unique_ptr<TBitmap> bmp = chart->ChartBitmap();
    const TRect plot = chart->ChartRect();
    // A weighted luma, 299/587/114 per mille for red, green and blue, where red is the low byte of
    // the RGB value; it runs from 0 for black to 255 for white.
    auto luminance = [](TColor c) {
        const auto rgb = static_cast<uint32_t>(ColorToRGB(c));
        return ((rgb & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + ((rgb >> 16) & 0xFF) * 114) / 1000;
    };
    // At each point of the line (X = i, Y = 10 i) a black pixel lies within two pixels.
    const double x0 = chart->BottomAxis()->Minimum(), x1 = chart->BottomAxis()->Maximum();
    const double y0 = chart->LeftAxis()->Minimum(), y1 = chart->LeftAxis()->Maximum();
    for (int i = 2; i <= 8; ++i) {
        SCOPED_TRACE(i);
        // Maps a point to pixels linearly through the axis ranges. With a bottom axis of 0..10 and
        // a plot 300 px wide, i = 5 lands 150 px from the left edge. The points 2..8 keep clear of
        // the axes.
        const int px = plot.Left + static_cast<int>((i - x0) / (x1 - x0) * plot.Width());
        const int py = plot.Bottom - static_cast<int>((i * 10 - y0) / (y1 - y0) * plot.Height());
        bool black = false;
        // Searches a 5 x 5 neighbourhood around the point, allowing for rounding. Luminance below
        // 40 counts as black.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                black = black || luminance(bmp->Canvas()->Pixel(px + dx, py + dy)) < 40;
        EXPECT_TRUE(black);
    }
    // The wall, at the same point ColourMonochrome used, must be light: luminance above 180.
    EXPECT_GT(luminance(bmp->Canvas()->Pixel(plot.Right + 2, plot.Bottom - 20)), 180u) << "the wall";
}
