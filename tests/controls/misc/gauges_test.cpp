// The box gauge and the gradient progress bar: size rule, lit boxes, gradient lines and the unfilled part as
// functions, and the controls' pixels and repaint behaviour.
#include "controls/misc/al_progress_bar.h"
#include "controls/misc/gauge95.h"

#include <gtest/gtest.h>

#include <string>

#include "paint_probe.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/exceptions.h"

namespace {

// The expected widths are whole boxes plus the frame: box count × box width + 3 with a bevel, + 1
// without. So 24 × 9 + 3 = 219, 10 × 10 + 1 = 101 and 47 × 12 + 3 = 567.
TEST(Gauge95Geometry, SizeRuleSnapsTheWidthToWholeBoxes)
{
    struct Case {
        const char* name;
        TGaugeBevelStyle bevel;
        int boxWidth;
        bool aligned;
        int width, height;
        int wantWidth, wantHeight, wantBoxes;
    };
    // A width of 225 asks for (225 − 3) / 9 = 24.6 boxes, which rounds down to 24 and back to 219.
    // A width of 2 still gets one box, and a height of 1 grows to 7.
    const Case cases[] = {
        {"219 wide, boxes of 9, bevel: 24 boxes", gbsLowered, 9, false, 219, 24, 219, 24, 24},
        {"225 asked keeps 219", gbsRaised, 9, false, 225, 24, 219, 24, 24},
        {"aligned 567 keeps its width: 47 boxes of 12", gbsLowered, 12, true, 567, 20, 567, 20, 47},
        {"no bevel: frame of 1", gbsNone, 10, false, 105, 20, 101, 20, 10},
        {"too small: one box, inner height 3", gbsLowered, 9, false, 2, 1, 12, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FitGauge is the size rule as a plain function; the next test checks that the control
        // reaches the same 219.
        const TGaugeFit fit = FitGauge(c.bevel, c.boxWidth, c.aligned, c.width, c.height);
        EXPECT_EQ(fit.Width, c.wantWidth);
        EXPECT_EQ(fit.Height, c.wantHeight);
        EXPECT_EQ(fit.BoxCount, c.wantBoxes);
    }
}

// The expected counts are progress × boxes / range in integers, so 3 × 24 / 18 = 72 / 18 = 4
// exactly.
TEST(Gauge95Geometry, LitBoxesAreTheExactIntegerShare)
{
    struct Case {
        int progress, min, max, boxes, want;
    };
    const Case cases[] = {
        // The loading window's gauge: 18 steps over 24 boxes. In floating point 3, 6, 12 and 15 of 18 fall
        // just short and would lose a box.
        {1, 0, 18, 24, 1},   {3, 0, 18, 24, 4},   {6, 0, 18, 24, 8}, {12, 0, 18, 24, 16},
        {15, 0, 18, 24, 20}, {18, 0, 18, 24, 24}, {0, 0, 18, 24, 0}, {50, 0, 10, 20, 20}, // over the maximum: capped
        {-5, 0, 10, 20, 0}, // a negative share: none
        {5, 5, 5, 20, 0}, // empty range
        {7, 10, 0, 20, 6}, // reversed range: (7-10)/(0-10)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " of " + std::to_string(c.min) + ".." + std::to_string(c.max));
        EXPECT_EQ(GaugeLitBoxes(c.progress, c.min, c.max, c.boxes), c.want);
    }
}

TEST(Gauge95, PropertiesKeepTheirLimitsAndProgressStaysInRange)
{
    Application();
    TGauge95 g(nullptr);
    // The default width of 243 matches 20 boxes of 12 plus the 3-pixel bevelled frame.
    EXPECT_EQ(g.Width(), 243);
    EXPECT_EQ(g.BoxCount(), 20);
    g.SetBoxWidth(9);
    g.SetBoxCount(24);
    EXPECT_EQ(g.Width(), 219);
    // Asking for 225 snaps back to 219, the widest width of whole boxes not above it.
    g.SetWidth(225);
    EXPECT_EQ(g.Width(), 219);
    // Box count has a floor of 1 and box width a floor of 3; lower requests are raised to those.
    g.SetBoxCount(0);
    EXPECT_EQ(g.BoxCount(), 1);
    g.SetBoxWidth(2);
    EXPECT_EQ(g.BoxWidth(), 3);

    TGauge95 b(nullptr);
    const int w = b.Width(), h = b.Height();
    // Dropping the bevel takes 2 pixels off both width and height. Raised and lowered bevels come
    // back to the same size.
    b.SetBevelStyle(gbsNone);
    EXPECT_EQ(b.Width(), w - 2);
    EXPECT_EQ(b.Height(), h - 2);
    b.SetBevelStyle(gbsRaised);
    EXPECT_EQ(b.Width(), w);
    b.SetBevelStyle(gbsLowered);
    EXPECT_EQ(b.Width(), w);

    // Twenty single steps against a maximum of 18 stop at 18, and SetProgress(19) leaves it there.
    b.SetMaxValue(18);
    for (int i = 0; i < 20; ++i)
        b.AddProgress(1);
    EXPECT_EQ(b.Progress(), 18);
    b.SetProgress(19);
    EXPECT_EQ(b.Progress(), 18);
    // A step that would reach −2, below the minimum, is not applied at all: progress stays 18
    // rather than dropping to 0.
    b.AddProgress(-20);
    EXPECT_EQ(b.Progress(), 18);
    EXPECT_DOUBLE_EQ(b.PercentDone(), 100.0);
    // With minimum and maximum both 18 the range is empty, and PercentDone reports 0.
    b.SetMinValue(18);
    EXPECT_DOUBLE_EQ(b.PercentDone(), 0.0);
}

// The layout is read back from the pixels. The bevel is at pixel 0 and a one-pixel margin in the
// background colour at 1. Boxes start at x = 2 every 9 pixels, with the background showing in the
// gap after each box.
TEST(Gauge95, PaintsLitBoxesOnTheBackgroundAndGreysThemWhenDisabled)
{
    Application();
    TGauge95 g(nullptr);
    g.SetBoxWidth(9);
    g.SetBoxCount(24);
    g.SetMaxValue(18);
    g.SetColor(clSilver);
    g.SetBoxColor(clNavy);
    // 1 × 24 / 18 = 1 in integers, so exactly the first box is lit.
    g.SetProgress(1);
    auto bmp = PaintToBitmap(&g);
    TCanvas* c = bmp->Canvas();
    EXPECT_EQ(c->Pixel(0, 0), Rgb(clBtnShadow)); // lowered: shadow top-left
    EXPECT_EQ(c->Pixel(g.Width() - 1, g.Height() - 1), Rgb(clBtnHighlight));
    EXPECT_EQ(c->Pixel(1, 1), Rgb(clSilver)); // margin
    EXPECT_EQ(c->Pixel(2, 2), Rgb(clNavy)); // first box
    EXPECT_EQ(c->Pixel(8, g.Height() - 3), Rgb(clNavy));
    EXPECT_EQ(c->Pixel(9, 5), Rgb(clSilver)); // the gap
    EXPECT_EQ(c->Pixel(13, 5), Rgb(clSilver)); // second box unlit

    g.SetProgress(18);
    g.SetEnabled(false);
    bmp = PaintToBitmap(&g);
    // With progress at 18 every box is lit. The last one starts at 2 + 23 × 9 = 209 and must be in
    // the inactive-caption colour once disabled.
    EXPECT_EQ(bmp->Canvas()->Pixel(2 + 23 * 9, 5), Rgb(clInactiveCaption)); // last box, greyed
}

// Index 1 gives the begin colour, an index equal to the count gives the end colour, and 2 of 3
// gives the midpoint. With a count of 1 the single index returns the begin colour.
TEST(ALProgressBarColors, GradientColorInterpolatesAndChecksTheIndex)
{
    EXPECT_EQ(GetGradientColor(clGreen, clRed, 1, 1), Rgb(clGreen));
    EXPECT_EQ(GetGradientColor(RGBColor(0, 0, 0), RGBColor(255, 100, 10), 1, 3), RGBColor(0, 0, 0));
    // MulDiv rounds half away from zero: 255/2 = 127.5 -> 128; 100/2 = 50; 10/2 = 5.
    EXPECT_EQ(GetGradientColor(RGBColor(0, 0, 0), RGBColor(255, 100, 10), 2, 3), RGBColor(128, 50, 5));
    EXPECT_EQ(GetGradientColor(RGBColor(200, 0, 0), RGBColor(0, 0, 0), 2, 3), RGBColor(100, 0, 0));
    EXPECT_EQ(GetGradientColor(RGBColor(0, 0, 0), RGBColor(255, 100, 10), 3, 3), RGBColor(255, 100, 10));
    // Indices 0 and 4 are outside 1..3 and must throw ERangeError; reaching ADD_FAILURE means the
    // call returned normally.
    for (int bad : {0, 4}) {
        try {
            GetGradientColor(clBlack, clWhite, bad, 3);
            ADD_FAILURE() << bad << " accepted";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), "ColorIndex can't be less than 1 or greater than 3");
        }
    }
}

// With three colours the first half runs from the first to the second colour and the second half
// on to the third. Reversed directions mirror the list, so it still starts where the filling
// begins.
TEST(ALProgressBarColors, GradientLinesStartWhereTheFillingBegins)
{
    const TColor g = Rgb(clGreen), y = Rgb(clYellow), r = Rgb(clRed);
    struct Case {
        const char* name;
        TBarColorStyle style;
        TProgressDirection direction;
        int length;
        TColor first, middle, last; // lines 0, length/2 - 1 and length - 1
    };
    const Case cases[] = {
        {"three colours left to right", cs3Colors, pdLeftToRight, 200, g, y, r},
        {"three colours right to left", cs3Colors, pdRightToLeft, 200, r, y, g},
        {"three colours top to bottom", cs3Colors, pdTopToBottom, 20, g, y, r},
        {"three colours bottom to top", cs3Colors, pdBottomToTop, 20, r, y, g},
        {"two colours left to right", cs2Colors, pdLeftToRight, 200, g, GetGradientColor(g, y, 100, 200), y},
        {"two colours right to left", cs2Colors, pdRightToLeft, 200, y, GetGradientColor(y, g, 100, 200), g},
        {"two colours bottom to top", cs2Colors, pdBottomToTop, 4, y, GetGradientColor(y, g, 2, 4), g},
        {"one pixel: the second half's start colour", cs3Colors, pdLeftToRight, 1, y, y, y},
        {"two pixels", cs3Colors, pdLeftToRight, 2, g, g, y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = BarGradientLines(c.style, c.direction, clGreen, clYellow, clRed, c.length);
        // ASSERT ends the case before indexing if the list has the wrong length.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.length));
        EXPECT_EQ(lines.front(), c.first);
        // For length 1, length / 2 − 1 is −1, so the middle index is held at 0.
        EXPECT_EQ(lines[static_cast<size_t>(std::max(c.length / 2 - 1, 0))], c.middle);
        EXPECT_EQ(lines.back(), c.last);
    }
}

// The border leaves an inner area of 198 × 18 from (1, 1). Half of it is 99 pixels, so the
// unfilled part starts at 1 + 99 = 100; vertically, 18 / 2 = 9 puts the split at row 10.
TEST(ALProgressBarGeometry, UnfilledPartPerDirectionAndBorder)
{
    struct Case {
        const char* name;
        TProgressDirection direction;
        bool border;
        int position, min, max;
        TRect want;
    };
    // Without a border, 5 of 8 over 20 rows is 12.5 and rounds to the even 12. A full bar leaves a
    // zero-width rectangle at 199.
    const Case cases[] = {
        {"half: 99 of 198 filled", pdLeftToRight, true, 50, 0, 100, Rect(100, 1, 199, 19)},
        {"at Min: all background", pdLeftToRight, true, 0, 0, 100, Rect(1, 1, 199, 19)},
        {"full", pdLeftToRight, true, 100, 0, 100, Rect(199, 1, 199, 19)},
        {"right to left", pdRightToLeft, true, 50, 0, 100, Rect(1, 1, 100, 19)},
        {"bottom to top: unfilled at the top", pdBottomToTop, true, 50, 0, 100, Rect(1, 1, 199, 10)},
        {"top to bottom: unfilled at the bottom", pdTopToBottom, true, 50, 0, 100, Rect(1, 10, 199, 19)},
        {"no border, halves to even: 0.25 x 200 = 50", pdLeftToRight, false, 1, 0, 4, Rect(50, 0, 200, 20)},
        {"no border, vertical 12.5 -> 12", pdTopToBottom, false, 5, 0, 8, Rect(0, 12, 200, 20)},
        {"Max equal to Min: empty, no division", pdLeftToRight, true, 50, 0, 0, Rect(1, 1, 199, 19)},
        {"over Max after Max shrank: full, not beyond", pdLeftToRight, true, 50, 0, 10, Rect(199, 1, 199, 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BarUnfilledRect(c.direction, c.border, 200, 20, c.position, c.min, c.max), c.want);
    }
}

// A bar on a shown form, so property changes repaint through the real paint path.
struct BarOnForm : ::testing::Test {
    TForm* form = nullptr;
    TALProgressBar* bar = nullptr;

    void SetUp() override
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 260, 120);
        bar = new TALProgressBar(form);
        bar->SetParent(form);
        bar->SetBounds(10, 10, 200, 20);
        form->Show();
        Application()->ProcessMessages();
    }
    void TearDown() override { form->Free(); }
};

TEST_F(BarOnForm, PositionReusesTheBarBufferWhileOtherChangesRebuildIt)
{
    // The baseline is taken after the form was shown; a count above zero shows that showing built
    // the buffer.
    const int built = bar->BarBuilds();
    ASSERT_GT(built, 0);
    // Position changes only move the split between gradient and background, so the build count
    // must not change.
    bar->SetPosition(30);
    bar->SetPosition(31);
    EXPECT_EQ(bar->BarBuilds(), built);
    // A colour change alters the gradient and must rebuild it exactly once.
    bar->SetBarColor2(clBlue);
    EXPECT_EQ(bar->BarBuilds(), built + 1);
    bar->SetPosition(31); // equal: nothing
    bar->SetPosition(101); // out of range: ignored
    EXPECT_EQ(bar->Position(), 31);
    EXPECT_EQ(bar->BarBuilds(), built + 1);
}

TEST_F(BarOnForm, PixelsShowTheGradientUnderTheFilledPartOnly)
{
    // Hiding the percentage text keeps it off the sampled pixels.
    bar->SetShowPosText(false);
    bar->SetPosition(50);
    auto bmp = PaintToBitmap(bar);
    TCanvas* c = bmp->Canvas();
    const auto lines = BarGradientLines(cs3Colors, pdLeftToRight, clGreen, clYellow, clRed, 200);
    EXPECT_EQ(lines[0], Rgb(clGreen));
    // Pixel x of the filled part shows line x of the full 200-line list, so the colours do not
    // stretch with the position. Column 99 is the three-colour midpoint, yellow.
    EXPECT_EQ(c->Pixel(1, 10), lines[1]);
    EXPECT_EQ(c->Pixel(99, 10), Rgb(clYellow));
    // Column 100 starts the unfilled part in the button-face background. Columns 0 and 199 are the
    // lowered border's shadow and highlight.
    EXPECT_EQ(c->Pixel(100, 10), Rgb(clBtnFace));
    EXPECT_EQ(c->Pixel(0, 10), Rgb(clBtnShadow));
    EXPECT_EQ(c->Pixel(199, 10), Rgb(clBtnHighlight));
    bar->SetPosition(100);
    bmp = PaintToBitmap(bar);
    EXPECT_EQ(bmp->Canvas()->Pixel(198, 10), lines[198]);
    bar->SetMax(0); // Max equal to Min shows an empty bar
    bmp = PaintToBitmap(bar);
    EXPECT_EQ(bmp->Canvas()->Pixel(1, 10), Rgb(clBtnFace));
}

TEST_F(BarOnForm, PositionTextUsesTheBarsFont)
{
    // Bar and background are both white, so red pixels can only come from the text.
    bar->SetBarColorStyle(cs1Color);
    bar->SetBarColor1(clWhite);
    bar->SetBackgroundColor(clWhite);
    bar->SetPosition(42);
    bar->Font()->SetColor(clRed);
    auto bmp = PaintToBitmap(bar);
    int red = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            red += bmp->Canvas()->Pixel(x, y) == Rgb(clRed) ? 1 : 0;
    EXPECT_GT(red, 10) << "the text \"42%\" is drawn in the font's colour";
}

} // namespace

// A long run steps the gauge once per row without handling messages: each box still shows on the screen as soon
// as it lights.
TEST(Gauge95, StepsShowOnTheScreenAsEachBoxLightsWithoutMessages)
{
    Application();
    TForm* form = new TForm(nullptr);
    form->SetBounds(40, 40, 300, 100);
    form->SetColor(clSilver);
    TGauge95* g = new TGauge95(form);
    g->SetParent(form);
    g->SetBoxWidth(9);
    g->SetBoxCount(20);
    g->SetLeft(10);
    g->SetTop(10);
    g->SetBoxColor(clNavy);
    g->SetMaxValue(32767);
    form->Show();
    Application()->ProcessMessages();
    // The device context reads what is on the screen. boxShown samples the middle of a box at x =
    // 10 (gauge left) + 2 (frame and margin) + box × 9 + 3, y = 10 + 5.
    HDC dc = GetDC(form->Handle());
    auto boxShown = [&](int Box) { return GetPixel(dc, 10 + 2 + Box * 9 + 3, 10 + 5) == ColorToRGB(clNavy); };
    EXPECT_FALSE(boxShown(0));
    int lit = 0;
    // The loop never calls ProcessMessages. Each time GaugeLitBoxes reports a new box, that box
    // must already read navy, so AddProgress has to get it onto the screen by itself.
    for (int p = 1; p <= 32767; ++p) {
        g->AddProgress(1);
        const int now = GaugeLitBoxes(p, 0, 32767, 20);
        if (now != lit) {
            lit = now;
            // ASSERT stops the loop at the first box that is not shown.
            ASSERT_TRUE(boxShown(lit - 1)) << "progress " << p;
        }
    }
    EXPECT_TRUE(boxShown(19));
    // The device context is released before the form that owns the window is freed.
    ReleaseDC(form->Handle(), dc);
    form->Free();
}
