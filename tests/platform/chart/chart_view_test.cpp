// The chart as a user meets it: zoom by percent, by mouse and undone; the chart as a BMP file, on the
// clipboard and on the printer; and the form data of a chart with four series.
#include "platform/chart/chart.h"
#include "platform/classes/formdata.h"
#include "platform/classes/stream.h"
#include "platform/controls/printers.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/chart/chart_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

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
        for (int i = 0; i <= 10; ++i) series->AddXY(i, i * 10, std::to_string(i));
        Draw();
    }
    void Draw()
    {
        TBitmap bmp;
        bmp.SetSize(chart->Width(), chart->Height());
        chart->Draw(bmp.Canvas(), Rect(0, 0, chart->Width(), chart->Height()));
    }
    double XSpan() const { return chart->BottomAxis()->Maximum() - chart->BottomAxis()->Minimum(); }
    double YSpan() const { return chart->LeftAxis()->Maximum() - chart->LeftAxis()->Minimum(); }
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
    EXPECT_NEAR(XSpan(), x / 1.2, 1e-9);  // drawing keeps the zoom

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
    chart->ZoomPercent(100);
    EXPECT_FALSE(chart->Zoomed());
    EXPECT_EQ(zooms, 0);  // OnZoom is for the mouse
}

TEST_F(ChartViewTest, MouseDragZoomsBackDragUndoesAndAllowZoomForbids)
{
    int zooms = 0, undos = 0;
    chart->OnZoom = [&](TObject*) { ++zooms; };
    chart->OnUndoZoom = [&](TObject*) { ++undos; };
    const double x = XSpan();
    TRect plot = chart->ChartRect();
    TPoint a{plot.Left + plot.Width() / 4, plot.Top + 10}, b{plot.Left + plot.Width() * 3 / 4, plot.Bottom - 10};

    Drag(a, b);
    EXPECT_EQ(zooms, 1);
    EXPECT_NEAR(XSpan(), x / 2, x / 50);
    Drag(b, a);
    EXPECT_EQ(undos, 1);
    EXPECT_FALSE(chart->Zoomed());

    chart->SetAllowZoom(false);
    Drag(a, b);
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(chart->Zoomed());

    // A double click is the form's business (it closes the chart window), never a zoom.
    chart->SetAllowZoom(true);
    int doubles = 0;
    chart->OnDblClick = [&](TObject*) { ++doubles; };
    HWND h = chart->Handle();
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(a.X, a.Y));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.X, b.Y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(b.X, b.Y));
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(chart->Zoomed());
}

TEST_F(ChartViewTest, MonochromeDrawsInGreysOnly)
{
    chart->Gradient()->SetVisible(true);
    chart->Gradient()->SetStartColor(clYellow);
    chart->BackWall()->SetColor(39168);
    chart->SetView3D(true);
    chart->SetMonochrome(true);
    std::unique_ptr<TBitmap> bmp = chart->ChartBitmap();
    int coloured = 0;
    for (int y = 0; y < bmp->Height(); y += 3)
        for (int x = 0; x < bmp->Width(); x += 3) {
            auto c = static_cast<uint32_t>(bmp->Canvas()->Pixel(x, y));
            if ((c & 0xFF) != ((c >> 8) & 0xFF) || (c & 0xFF) != ((c >> 16) & 0xFF)) ++coloured;
        }
    EXPECT_EQ(coloured, 0);
    chart->SetMonochrome(false);
    bmp = chart->ChartBitmap();
    EXPECT_EQ(bmp->Canvas()->Pixel(chart->ChartRect().Right + 2, chart->ChartRect().Bottom - 20), 39168);
}

TEST_F(ChartViewTest, BitmapFileReadsBackAtTheChartsSize)
{
    TChartScratch scratch;
    std::string file = scratch.File("KGraf_Březen.bmp");
    chart->Gradient()->SetVisible(true);
    chart->Title()->Text()->Add("Březen");
    chart->SaveToBitmapFile(file);
    TBitmap back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.Width(), 400);
    EXPECT_EQ(back.Height(), 300);
    // Not blank: the gradient's ends differ.
    chart->Gradient()->SetStartColor(clRed);
    chart->Gradient()->SetEndColor(clBlue);
    chart->SaveToBitmapFile(file);
    back.LoadFromFile(file);
    EXPECT_NE(back.Canvas()->Pixel(5, 5), back.Canvas()->Pixel(5, 294));

    EXPECT_THROW(chart->SaveToBitmapFile(scratch.File("není/graf.bmp")), Exception);
}

TEST_F(ChartViewTest, ClipboardGetsABitmapOfTheChartsSize)
{
    chart->CopyToClipboardBitmap();
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_BITMAP);
    BITMAP info{};
    bool ok = data && GetObjectW(data, sizeof info, &info) != 0;
    CloseClipboard();
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.bmWidth, 400);
    EXPECT_EQ(info.bmHeight, 300);
}

TEST_F(ChartViewTest, PrintingWithoutAPrinterFailsWithThePrintersMessage)
{
    if (Printer()->Printers()->Count() > 0) GTEST_SKIP() << "this machine has a printer";
    EXPECT_THROW(chart->Print(), Exception);
    EXPECT_FALSE(Printer()->Printing());
}

TEST(ChartFormData, ChartWithFourSeriesLoadsAndWritesBack)
{
    std::string text = ReadBytes(std::string(KASOMAT_SOURCE_DIR) + "/tests/platform/chart/chart_form.form");
    ASSERT_FALSE(text.empty());
    RegisterFormData("TChartForm", text);
    std::unique_ptr<TChartForm> form(new TChartForm(nullptr));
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
    RegisterFormData("TChartForm", text);
}

}  // namespace
