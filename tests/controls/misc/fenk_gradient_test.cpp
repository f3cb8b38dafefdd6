// The gradient control: colour steps, the patterns' pixels per style, and the kept buffer.
#include "controls/misc/fenk_gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "paint_probe.h"
#include "platform/controls/application.h"

namespace {

// Each expected colour is begin plus (end − begin) × step / steps per channel, using C++ integer
// division. For the third case the blue channel gives 128 + 127 × 1 / 2 = 128 + 63 = 191, and
// green gives 0 + 255 / 2 = 127.
TEST(FenkGradientColors, StepColourTruncatesTowardsZero)
{
    struct Case {
        TColor begin, end;
        int step, steps;
        TColor want;
    };
    // Step 0 must give the begin colour exactly, and a step equal to steps must give the end
    // colour. The falling cases check the rounding direction: green gives 10 + (−10) / 3 = 10 − 3
    // = 7.
    const Case cases[] = {
        {RGBColor(0, 0, 128), RGBColor(0, 255, 255), 0, 255, RGBColor(0, 0, 128)},
        {RGBColor(0, 0, 128), RGBColor(0, 255, 255), 255, 255, RGBColor(0, 255, 255)},
        {RGBColor(0, 0, 128), RGBColor(0, 255, 255), 1, 2, RGBColor(0, 127, 191)},
        // Falling channels: -255 / 2 = -127 (towards zero), not -128.
        {RGBColor(255, 10, 0), RGBColor(0, 0, 0), 1, 2, RGBColor(128, 5, 0)},
        {RGBColor(255, 10, 0), RGBColor(0, 0, 0), 1, 3, RGBColor(170, 7, 0)},
    };
    for (const Case& c : cases) {
        // The trace names the case as "step of steps" in any failure message.
        SCOPED_TRACE(std::to_string(c.step) + " of " + std::to_string(c.steps));
        EXPECT_EQ(GradientStepColor(c.begin, c.end, c.step, c.steps), c.want);
    }
}

// Pixels of a pattern drawn into a bitmap.
struct Sample {
    // Pixel coordinates inside the drawn bitmap, checked against want.
    int x, y;
    TColor want;
};

// Each case paints one style into a fresh bitmap and reads back chosen pixels. It compares red,
// green and blue separately within the case's tolerance.
TEST(FenkGradientPatterns, ColourTablesPerStyle)
{
    Application();
    const TColor b = RGBColor(0, 0, 0), e = RGBColor(240, 120, 60);
    struct Case {
        const char* name;
        TGradientStyle style;
        int width, height, steps;
        std::vector<Sample> samples;
        int tolerance = 0;   // per channel: the curved styles step along rounded outlines
    };
    // In the three-step vertical case, 40 rows make four bands of 10, so rows 0, 10, 29 and 39
    // fall in bands 0, 1, 2 and 3. With one horizontal step, the 40 columns split at 20.
    const Case cases[] = {
        {"vertical, default 75 x 75 and 255 steps: bands 0 to 2 are empty, band 3 is on top, end at the bottom",
         gsVertical, 75, 75, 255, {{30, 0, GradientStepColor(b, e, 3, 255)}, {0, 74, e}}},
        {"horizontal with one step: two halves", gsHorizontal, 40, 10, 1,
         {{0, 5, b}, {19, 5, b}, {20, 5, e}, {39, 5, e}}},
        {"vertical with three steps: four bands", gsVertical, 10, 40, 3,
         {{5, 0, b}, {5, 10, GradientStepColor(b, e, 1, 3)}, {5, 29, GradientStepColor(b, e, 2, 3)}, {5, 39, e}}},
        {"vertical centre, 10 high: begin at the edges, end in the middle", gsVertCenter, 8, 10, 255,
         {{3, 0, b}, {3, 9, b}, {3, 4, e}, {3, 5, e}, {3, 1, GradientStepColor(b, e, 1, 5)}}},
        {"horizontal centre, 10 wide", gsHorizCenter, 10, 6, 255, {{0, 3, b}, {9, 3, b}, {4, 3, e}, {5, 3, e}}},
        {"rectangle: the first box shrinks before it is filled; the last one is empty", gsRectangle, 60, 40, 20,
         {{2, 2, b}, {30, 20, GradientStepColor(b, e, 19, 20)}}},
        {"elliptic: begin in the corner, end in the centre", gsElliptic, 60, 40, 255, {{0, 0, b}, {30, 20, e}}, 12},
        // The radial styles step a degree at a time: near a direction the colour is within a few steps.
        {"radial 1: begin right of the centre, end left of it", gsRadial1, 60, 60, 255,
         {{55, 29, b}, {5, 31, e}}, 12},
        {"radial 2: begin right, end at the top, begin again at the left, end at the bottom", gsRadial2, 60, 60,
         255, {{55, 29, b}, {31, 5, e}, {5, 31, b}, {29, 55, e}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        // A 24-bit bitmap keeps 8 bits per channel, so the read-back colour can be compared
        // exactly where the tolerance is 0.
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(c.width, c.height);
        TGradientLook look;
        look.BeginColor = b;
        look.EndColor = e;
        look.Style = c.style;
        look.Steps = c.steps;
        // The size is passed separately from the bitmap; here both are the case's width and
        // height.
        DrawGradientPattern(bmp.Canvas(), c.width, c.height, look);
        const int tolerance = c.tolerance;
        for (const Sample& s : c.samples) {
            const int32_t got = bmp.Canvas()->Pixel(s.x, s.y);
            // Shifts of 0, 8 and 16 take the low three bytes of the colour one at a time. A
            // channel off by more than the tolerance is reported with both colours in hex.
            for (int shift : {0, 8, 16})
                EXPECT_LE(std::abs(((got >> shift) & 0xFF) - ((s.want >> shift) & 0xFF)), tolerance)
                    << "at " << s.x << "," << s.y << ": " << std::hex << got << " for " << s.want;
        }
    }
}

// Draws each style at 0 and at 90 degrees and compares a grid of every third pixel. Only gsRadial1
// is expected to change; the linear and elliptic styles must ignore StartAngle.
TEST(FenkGradientPatterns, StartAngleTurnsOnlyTheRadialStyles)
{
    Application();
    // Returned through unique_ptr so the bitmap outlives the lambda; every other look field keeps
    // its default.
    auto draw = [](TGradientStyle style, int angle) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetPixelFormat(pf24bit);
        bmp->SetSize(40, 40);
        TGradientLook look;
        look.Style = style;
        look.StartAngle = angle;
        DrawGradientPattern(bmp->Canvas(), 40, 40, look);
        return bmp;
    };
    for (TGradientStyle style : {gsVertical, gsElliptic, gsRadial1}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto a = draw(style, 0), b = draw(style, 90);
        // Stays true only while every sampled pixel matches; one difference makes it false for the
        // rest of the loop.
        bool same = true;
        for (int x = 0; x < 40; x += 3)
            for (int y = 0; y < 40; y += 3)
                same = same && a->Canvas()->Pixel(x, y) == b->Canvas()->Pixel(x, y);
        EXPECT_EQ(same, style != gsRadial1);
    }
}

TEST(FenkGradient, KeepsItsBufferUntilSomethingChangesAndFramesIn3D)
{
    Application();
    TFenkGradient g(nullptr);
    EXPECT_EQ(g.Width(), 75);
    // The second paint with nothing changed must reuse the kept buffer, so PatternDraws stays at
    // 1.
    PaintToBitmap(&g);
    PaintToBitmap(&g);
    EXPECT_EQ(g.PatternDraws(), 1);
    g.SetStartAngle(30);
    // Steps keeps its previous value of 255 when 0 is asked for.
    g.SetSteps(0);   // refused: the patterns divide by it
    EXPECT_EQ(g.Steps(), 255);
    // The angle change and the 3D frame together must cost only one more pattern draw at the next
    // paint, not one per change.
    g.SetCtl3D(true);
    auto bmp = PaintToBitmap(&g);
    EXPECT_EQ(g.PatternDraws(), 2);
    TCanvas* c = bmp->Canvas();
    // The 3D frame is two pixels deep on each side of the 75-pixel width: gray then black on the
    // left, white then silver on the right.
    EXPECT_EQ(c->Pixel(0, 30), Rgb(clGray));
    EXPECT_EQ(c->Pixel(1, 30), Rgb(clBlack));
    EXPECT_EQ(c->Pixel(74, 30), Rgb(clWhite));
    EXPECT_EQ(c->Pixel(73, 30), Rgb(clSilver));
    // Bounds of 30 × 1 leave the centre style a single row; the paint must still succeed and count
    // as the third draw.
    g.SetBounds(0, 0, 30, 1);   // a size change redraws; a one-pixel centre style does not fail
    g.SetGradientStyle(gsVertCenter);
    PaintToBitmap(&g);
    EXPECT_EQ(g.PatternDraws(), 3);
}

}  // namespace
