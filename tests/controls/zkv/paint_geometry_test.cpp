// The paint arithmetic as pure functions: MulDiv rounding, the settings' style numbers, gradient colours and
// the shapes of every gradient style (recorded, no pixels), frame rings, 3-D text passes, texture placement.
// The expected shapes were worked out by hand from the formulas; they pin half-even Round (4.5 -> 4,
// 5.5 -> 6) and MulDiv's halves away from zero (2.5 -> 3).
#include <gtest/gtest.h>

#include <vector>

#include "controls/zkv/paint_geometry.h"

namespace {

using S = TZKVShape;

std::vector<TZKVShape> Record(TZKVFillStyle Style, const std::vector<TColor>& Colors, int N, int W, int H)
{
    std::vector<TZKVShape> out;
    GradientShapes(Style, Colors, N, W, H, [&out](const TZKVShape& s) { out.push_back(s); });
    return out;
}

TEST(ZkvMulDiv, RoundsHalvesAwayFromZeroAndRefusesWhatWindowsRefuses)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {5, 1, 2, 3},
        {-3, 1, 2, -2},
        {3, -1, 2, -2},
        {-3, -1, 2, 2},
        {1, 9, 2, 5},
        {7, 1, -2, -4},
        {10, 0, 3, 0},
        {1, 1, 0, -1},
        {0x7FFFFFFF, 2, 1, -1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
        {-0x7FFFFFFF, 3, 3, -0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(PortableMulDiv(c.a, c.b, c.c), c.expected);
        // In the Windows build ZKVMulDiv is the system's own: both must agree.
        EXPECT_EQ(ZKVMulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(ZkvGradientStyle, SettingsNumbersFollowTheSettingsDialogTable)
{
    const TZKVFillStyle table[13] = {Horizontal, Vertical,     Circle,           DoppelFlash, HorizontalDoppelBar,
                                     LeftBottom, MiddleHBar,   MiddleVBar,       RoundMiddle, Singleflash,
                                     Spectral,   SquareMiddle, VerticalDoppelBar};
    for (int n = 0; n < 13; ++n) {
        TZKVFillStyle s = Circle;
        ASSERT_TRUE(FillStyleFromSetting(n, s));
        EXPECT_EQ(s, table[n]) << n;
        EXPECT_EQ(FillStyleToSetting(s), n);
    }
    TZKVFillStyle kept = Spectral;
    EXPECT_FALSE(FillStyleFromSetting(13, kept));
    EXPECT_FALSE(FillStyleFromSetting(-1, kept));
    EXPECT_EQ(kept, Spectral);
}

TEST(ZkvGradientColors, ListPairsAndSteps)
{
    EXPECT_EQ(GradientColorList(1, {}, 2, true), (std::vector<TColor>{1, 2}));
    EXPECT_EQ(GradientColorList(1, {5, 6}, 2, true), (std::vector<TColor>{1, 5, 6, 2}));
    EXPECT_EQ(GradientColorList(1, {5, 6}, 2, false), (std::vector<TColor>{2, 6, 5, 1}));

    // Black to white in three steps: a channel of 0 is drawn as 1, the middle rounds 127.5 up.
    EXPECT_EQ(ZKVGradientStepColor(0x000000, 0xFFFFFF, 0, 3), 0x010101);
    EXPECT_EQ(ZKVGradientStepColor(0x000000, 0xFFFFFF, 1, 3), 0x808080);
    EXPECT_EQ(ZKVGradientStepColor(0x000000, 0xFFFFFF, 2, 3), 0xFFFFFF);
    // Falling channels round away from zero too: 200 + MulDiv(1, -200, 2) = 100; blue 10 -> 0 -> 5 -> 1.
    EXPECT_EQ(ZKVGradientStepColor(0x0A00C8, 0x000000, 1, 3), 0x050164);
    EXPECT_EQ(ZKVGradientStepColor(0x0A00C8, 0x000000, 2, 3), 0x010101);
    // The mirror step counts from the far end and keeps its zeros.
    EXPECT_EQ(GradientMirrorColor(0x000000, 0xFFFFFF, 0, 3), 0xFFFFFF);
    EXPECT_EQ(GradientMirrorColor(0x000000, 0xFFFFFF, 2, 3), 0x000000);
}

// W 10, H 8, one pair from black to red 200, N 2: step colours A (j = 0) and B (j = 1).
constexpr TColor A = 0x010101, B = 0x0101C8;

struct ShapeCase {
    TZKVFillStyle style;
    std::vector<TZKVShape> shapes; // after the fill
};

TEST(ZkvGradientShapes, EveryStyleOnOnePair)
{
    const ShapeCase cases[] = {
        {Horizontal, {{S::Rectangle, 0, 0, 10, 9, A}, {S::Rectangle, 0, 5, 10, 14, B}}},
        {Vertical, {{S::Rectangle, 0, 0, 11, 8, A}, {S::Rectangle, 6, 0, 17, 8, B}}},
        {LeftBottom, {{S::Rectangle, 0, 0, 10, 8, A}, {S::Rectangle, 6, 5, 10, 8, B}}},
        {RoundMiddle, {{S::Ellipse, 1, 1, 9, 7, A}, {S::Ellipse, 5, 4, 5, 4, B}}},
        {SquareMiddle, {{S::Rectangle, 0, 0, 10, 8, A}, {S::Rectangle, 3, 2, 7, 6, B}}},
        {DoppelFlash,
         {{S::Ellipse, 1, 1, 10, 8, A},
          {S::Ellipse, 9, 7, 0, 0, A},
          {S::Ellipse, 7, 6, 10, 8, B},
          {S::Ellipse, 3, 2, 0, 0, B}}},
        {Singleflash, {{S::Ellipse, 0, 0, 10, 8, A}, {S::Ellipse, 5, 4, 10, 8, B}}},
        {MiddleHBar,
         {{S::Rectangle, 0, 6, 10, 1, A},
          {S::Rectangle, 0, 1, 10, 6, A},
          {S::Rectangle, 0, 3, 10, -2, B},
          {S::Rectangle, 0, 3, 10, 8, B}}},
        {MiddleVBar,
         {{S::Rectangle, 8, 0, 1, 8, A},
          {S::Rectangle, 1, 0, 8, 8, A},
          {S::Rectangle, 4, 0, -3, 8, B},
          {S::Rectangle, 4, 0, 11, 8, B}}},
        {VerticalDoppelBar,
         {{S::Rectangle, 1, 0, 4, 8, A},
          {S::Rectangle, 2, 0, 5, 8, A},
          {S::Rectangle, 7, 0, 10, 8, A},
          {S::Rectangle, 4, 0, 6, 8, B},
          {S::Rectangle, 0, 0, 2, 8, B},
          {S::Rectangle, 10, 0, 12, 8, B}}},
        {HorizontalDoppelBar,
         {{S::Rectangle, 0, 1, 10, 3, A},
          {S::Rectangle, 0, 3, 10, 5, A},
          {S::Rectangle, 0, 7, 10, 9, A},
          {S::Rectangle, 0, 3, 10, 5, B},
          {S::Rectangle, 0, 1, 10, 3, B},
          {S::Rectangle, 0, 9, 10, 11, B}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(EnumInfo<TZKVFillStyle>().names[c.style]);
        auto shapes = Record(c.style, {0x000000, 0x0000C8}, 2, 10, 8);
        ASSERT_FALSE(shapes.empty());
        EXPECT_EQ(shapes.front(), (TZKVShape{S::Fill, 0, 0, 10, 8, 0x000000}));
        shapes.erase(shapes.begin());
        EXPECT_EQ(shapes, c.shapes);
    }
}

TEST(ZkvGradientShapes, CircleAndSpectralDrawLineFans)
{
    for (TZKVFillStyle style : {Circle, Spectral}) {
        SCOPED_TRACE(EnumInfo<TZKVFillStyle>().names[style]);
        const auto shapes = Record(style, {0x000000, 0x0000C8}, 2, 10, 8);
        // j = 0: k 0..11 from the top edge, then k 0..9 from the left; j = 1: k 6..17, then 5..14.
        ASSERT_EQ(shapes.size(), 1u + 12 + 10 + 12 + 10);
        EXPECT_EQ(shapes[1], (TZKVShape{S::Line, 0, 0, 10, 8, style == Spectral ? TColor(0x0000C8) : A}));
        EXPECT_EQ(shapes[2], (TZKVShape{S::Line, 1, 0, 9, 8, A}));
        EXPECT_EQ(shapes[12], (TZKVShape{S::Line, 11, 0, -1, 8, A}));
        EXPECT_EQ(shapes[13].X1, 0);
        EXPECT_EQ(shapes[13].Y1, 0);
        EXPECT_EQ(shapes[22], (TZKVShape{S::Line, 0, 9, 10, -1, A}));
        // Spectral's even lines take the mirror colour: black for j = 1 (from the far end, zeros kept).
        EXPECT_EQ(shapes[23], (TZKVShape{S::Line, 6, 0, 4, 8, style == Spectral ? TColor(0) : B}));
        EXPECT_EQ(shapes[24].color, B);
    }
}

TEST(ZkvGradientShapes, EachColourPairGetsItsOwnSegment)
{
    // Two colours in between: three pairs, segments of Round(9 / 3) + 1 = 4 pixels.
    const std::vector<TColor> colors{0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    const auto shapes = Record(Horizontal, colors, 2, 10, 9);
    ASSERT_EQ(shapes.size(), 1u + 3 * 2);
    EXPECT_EQ(shapes[0].color, 0x000000);
    EXPECT_EQ(shapes[1], (TZKVShape{S::Rectangle, 0, 0, 10, 4, 0x010101}));
    EXPECT_EQ(shapes[3], (TZKVShape{S::Rectangle, 0, 4, 10, 12, 0x0101FF})); // pair 1 starts at 4
    EXPECT_EQ(shapes[4], (TZKVShape{S::Rectangle, 0, 6, 10, 14, 0x01FF01}));
    EXPECT_EQ(shapes[5], (TZKVShape{S::Rectangle, 0, 8, 10, 20, 0x01FF01}));
    EXPECT_EQ(shapes[6], (TZKVShape{S::Rectangle, 0, 10, 10, 22, 0xFF0101}));
}

TEST(ZkvFrame, ThicknessPerStyle)
{
    const struct {
        TZKVFrameStyle style;
        int thickness;
    } cases[] = {{frameSolid, 2},   {frameRaised, 2},    {frameLowered, 2},
                 {frameNone, 2},    {frameFramedUp, 7},  {frameFramedDown, 7},
                 {framePanelUp, 4}, {framePanelDown, 4}, {frameLightBordered, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumInfo<TZKVFrameStyle>().names[c.style]);
        EXPECT_EQ(FrameThickness(c.style, 2, 3), c.thickness);
        // What the rings take from the rectangle matches the thickness, except frameNone which draws nothing.
        const TRect inner = FrameLines(c.style, 2, 3, {1, 2, 3}, Rect(0, 0, 20, 20), [](const TZKVShape&) {});
        EXPECT_EQ(inner.Left, c.style == frameNone ? 0 : c.thickness);
        EXPECT_EQ(inner.Right, 20 - inner.Left);
    }
}

TEST(ZkvFrame, RingEdgesAndMissingColours)
{
    std::vector<TZKVShape> lines;
    FrameLines(framePanelUp, 1, 0, {1, 2, 3}, Rect(0, 0, 10, 10), [&](const TZKVShape& s) { lines.push_back(s); });
    const std::vector<TZKVShape> expected{
        {S::Line, 0, 9, 0, 0, 1},       {S::Line, 0, 0, 9, 0, 1}, // highlight: left, top
        {S::Line, 9, 0, 9, 9, clBlack}, {S::Line, 9, 9, 0, 9, clBlack}, // black: right, bottom
        {S::Line, 8, 1, 8, 8, 2},       {S::Line, 8, 8, 1, 8, 2}, // inner ring: no top-left, shadow
    };
    EXPECT_EQ(lines, expected);
}

TEST(ZkvFont3D, PassesPerStyle)
{
    const TRect r = Rect(10, 10, 50, 30);
    auto at = [&](int dx, int dy) { return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); };
    const TColor face = 0x123456, hl = 0xAAAAAA, sh = 0x555555;
    TZKVFont3DValues v;
    v.offset = 2;
    v.highlight = hl;
    v.shadow = sh;
    const struct {
        const char* name;
        TZKVStyle3D style;
        bool threeD, enabled;
        std::vector<TZKVTextPass> passes;
    } cases[] = {
        {"raised", fontRaised, true, true, {{at(-2, -2), hl}, {at(2, 2), sh}, {r, face}}},
        {"inset", fontInset, true, true, {{at(-2, -2), sh}, {at(2, 2), hl}, {r, face}}},
        {"only shadow", fontOnlyShadow, true, true, {{at(2, 2), sh}, {r, face}}},
        {"only highlight", fontOnlyHighlight, true, true, {{at(-2, -2), hl}, {r, face}}},
        {"outline",
         fontOutLineShadow,
         true,
         true,
         {{at(-1, -1), sh}, {at(1, -1), sh}, {at(1, 1), sh}, {at(-1, 1), sh}, {r, face}}},
        {"flat", fontRaised, false, true, {{r, face}}},
        {"disabled ignores 3-D", fontRaised, true, false, {{r, clBtnHighlight}, {at(-1, -1), clGrayText}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v.style = c.style;
        v.threeDimensional = c.threeD;
        EXPECT_EQ(Font3DPasses(v, face, r, c.enabled), c.passes);
    }
}

TEST(ZkvFont3D, RepetitionCopiesBeforeTheStyle)
{
    TZKVFont3DValues v;
    v.style = fontOnlyShadow;
    v.offset = 1;
    v.repetition = repeatOnShadow;
    v.repetitionWidth = 2;
    v.repetitionColor = 7;
    v.shadow = 8;
    const auto passes = Font3DPasses(v, 9, Rect(0, 0, 40, 20), true);
    // Shrunk by 2 on every side, moved by the offset, then back a pixel after each copy.
    const std::vector<TZKVTextPass> expected{
        {Rect(3, 3, 39, 19), 7}, {Rect(2, 2, 38, 18), 7}, {Rect(3, 3, 39, 19), 8}, {Rect(2, 2, 38, 18), 9}};
    EXPECT_EQ(passes, expected);

    v.repetition = repeatOnHighLight;
    const auto up = Font3DPasses(v, 9, Rect(0, 0, 40, 20), true);
    ASSERT_GE(up.size(), 2u);
    EXPECT_EQ(up[0].rect, Rect(1, 1, 37, 17));
    EXPECT_EQ(up[1].rect, Rect(2, 2, 38, 18));
}

TEST(ZkvTexture, PlacementOffsets)
{
    const auto tiles = TexturePlacement(isTile, 10, 8, 25, 16);
    // Columns 0 .. 25 div 10 and rows 0 .. 16 div 8: the last row and column may lie partly outside.
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles.front(), Bounds(0, 0, 10, 8));
    EXPECT_EQ(tiles[1], Bounds(10, 0, 10, 8));
    EXPECT_EQ(tiles.back(), Bounds(20, 16, 10, 8));

    EXPECT_EQ(TexturePlacement(isCenter, 10, 8, 25, 16), std::vector<TRect>{Bounds(7, 4, 10, 8)});
    EXPECT_EQ(TexturePlacement(isCenter, 30, 8, 25, 16), std::vector<TRect>{Bounds(0, 4, 30, 8)});
    EXPECT_EQ(TexturePlacement(isCenter, 10, 16, 25, 16), std::vector<TRect>{Bounds(7, 0, 10, 16)});
    EXPECT_EQ(TexturePlacement(isStretched, 10, 8, 25, 16), std::vector<TRect>{Rect(0, 0, 25, 16)});
    EXPECT_TRUE(TexturePlacement(isTile, 0, 0, 25, 16).empty());
}

} // namespace
