// The control set's paint arithmetic: gradient steps and shapes, frame rings, 3-D text passes, texture placement.
#include "controls/zkv/paint_geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/rtl/sysutils.h"

namespace {

// The settings dialog lists the styles alphabetically after the first two.
constexpr std::array<TZKVFillStyle, 13> SettingStyles = {
    Horizontal, Vertical,    Circle,      DoppelFlash, HorizontalDoppelBar, LeftBottom,       MiddleHBar,
    MiddleVBar, RoundMiddle, Singleflash, Spectral,    SquareMiddle,        VerticalDoppelBar};

// Rounds through the RTL's Round. All the segment sizes below use it.
int R(double Value)
{
    return static_cast<int>(Round(Value));
}

// Shifts 0, 8 and 16 pick the low, middle and high bytes of the RGB value.
int Channel(TColor c, int shift)
{
    return (c >> shift) & 0xFF;
}

// Channel by channel, the result is a + MulDiv(J, b - a, N - 1). J = 0 gives C1 and J = N - 1
// gives C2. For a channel going 0 to 255 with N = 3 and J = 1, MulDiv(1, 255, 2) = 127.5, which
// rounds to 128. With ZeroAsOne, black to black gives 1 in every channel.
TColor StepColor(TColor C1, TColor C2, int J, int N, bool ZeroAsOne)
{
    TColor out = 0;
    for (int shift : {0, 8, 16}) {
        const int a = Channel(C1, shift);
        int v = a + ZKVMulDiv(J, Channel(C2, shift) - a, N - 1);
        if (ZeroAsOne && v == 0)
            v = 1;
        out |= (v & 0xFF) << shift;
    }
    return out;
}

// Binds the sink to the current step colour. Rect turns a width and height into the opposite
// corner. Line takes its own colour so that Spectral can alternate colours.
struct Emitter {
    const TZKVShapeSink& sink;
    TColor color = 0;
    void Line(int x1, int y1, int x2, int y2, TColor c) const { sink({TZKVShape::Line, x1, y1, x2, y2, c}); }
    void Rect(int x, int y, int w, int h) const { sink({TZKVShape::Rectangle, x, y, x + w, y + h, color}); }
    void Ellipse(int x1, int y1, int x2, int y2) const { sink({TZKVShape::Ellipse, x1, y1, x2, y2, color}); }
};

} // namespace

// The number indexes the dialog's table. For example, 3 gives DoppelFlash, whose enumeration value
// is 7.
bool FillStyleFromSetting(int Value, TZKVFillStyle& Style)
{
    if (Value < 0 || Value >= static_cast<int>(SettingStyles.size()))
        return false;
    Style = SettingStyles[static_cast<size_t>(Value)];
    return true;
}

int FillStyleToSetting(TZKVFillStyle Style)
{
    // A style not in the table makes find return the end, which gives 13. FillStyleFromSetting
    // rejects 13.
    return static_cast<int>(std::find(SettingStyles.begin(), SettingStyles.end(), Style) - SettingStyles.begin());
}

// The 64-bit product cannot overflow for any two int operands.
int PortableMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t n = static_cast<int64_t>(a) * b;
    int64_t d = c;
    // A negative divisor moves its sign to the numerator, so d is positive below.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Adding or subtracting half the divisor before truncation rounds halves away from zero: 255 /
    // 2 gives 128 and -255 / 2 gives -128. With d = 3, n = 4 gives 1 and n = 5 gives 2.
    const int64_t q = n >= 0 ? (n + d / 2) / d : (n - d / 2) / d;
    // INT32_MIN is rejected as well, since the lower bound is -INT32_MAX.
    if (q > INT32_MAX || q < -INT32_MAX)
        return -1;
    return static_cast<int>(q);
}

std::vector<TColor> GradientColorList(TColor Begin, const std::vector<TColor>& Inbetween, TColor End, bool Forward)
{
    std::vector<TColor> list;
    list.push_back(Begin);
    list.insert(list.end(), Inbetween.begin(), Inbetween.end());
    list.push_back(End);
    // Reversing also swaps which colour comes first, and the first colour is the one
    // GradientShapes fills the whole area with.
    if (!Forward)
        std::reverse(list.begin(), list.end());
    return list;
}

TColor ZKVGradientStepColor(TColor C1, TColor C2, int J, int N)
{
    return StepColor(C1, C2, J, N, true);
}

TColor GradientMirrorColor(TColor C1, TColor C2, int J, int N)
{
    // Counts J from C2. Without ZeroAsOne, a black channel stays 0.
    return StepColor(C1, C2, N - 1 - J, N, false);
}

void GradientShapes(TZKVFillStyle Style, const std::vector<TColor>& Colors, int N, int W, int H,
                    const TZKVShapeSink& Sink)
{
    // N < 2 would make the step colours divide by N - 1 = 0, so nothing is emitted, not even the
    // fill.
    if (Colors.size() < 2 || N < 2)
        return;
    // The fill in the first colour shows wherever the step shapes leave gaps.
    Sink({TZKVShape::Fill, 0, 0, W, H, Colors.front()});
    // P is the number of colour pairs. Each pair gets one segment of about H / P by W / P.
    const int P = static_cast<int>(Colors.size()) - 1;
    // Segment sizes per colour pair; some styles leave out the extra pixel.
    const int sH = R(static_cast<double>(H) / P) + 1;
    const int sW = R(static_cast<double>(W) / P) + 1;
    const int sH0 = sH - 1;
    const int sW0 = sW - 1;
    // The offset of step k inside a segment. For N = 10 and sH = 51, aY(1) = 5 and aY(3) = 15.
    auto aY = [&](int k) { return ZKVMulDiv(k, sH, N); };
    auto aX = [&](int k) { return ZKVMulDiv(k, sW, N); };
    for (int i = 0; i < P; ++i) {
        const TColor c1 = Colors[static_cast<size_t>(i)];
        const TColor c2 = Colors[static_cast<size_t>(i) + 1];
        const int oY = sH * i;
        const int oX = sW * i;
        // j runs from 0 to N - 1, so the last step of each pair is exactly c2.
        for (int j = 0; j < N; ++j) {
            Emitter e{Sink, ZKVGradientStepColor(c1, c2, j, N)};
            switch (Style) {
                case Circle:
                case Spectral: {
                    const TColor mirror = GradientMirrorColor(c1, c2, j, N);
                    auto lineColor = [&](int k) { return Style == Spectral && k % 2 == 0 ? mirror : e.color; };
                    // Each step draws lines from aX(j) through aX(j + 2), two steps' worth, so
                    // each band overlaps the next one. The lines run from the top to the bottom,
                    // and each line's bottom end is the point mirrored through the centre.
                    for (int k = aX(j); k <= aX(j + 2); ++k)
                        e.Line(oX + k, 0, W - k - oX, H, lineColor(k));
                    for (int k = aY(j); k <= aY(j + 2); ++k)
                        e.Line(0, oY + k, W, H - k - oY, lineColor(k));
                    break;
                }
                case Horizontal:
                    // The band is two steps tall; the next step paints over its lower half.
                    e.Rect(0, oY + aY(j), W, oY + aY(j + 2) - aY(j));
                    break;
                case Vertical:
                    e.Rect(oX + aX(j), 0, oX + aX(j + 2) - aX(j), H);
                    break;
                case LeftBottom:
                    // The top-left corner moves down and right with each step, and the rectangle
                    // reaches at least to (W, H). The later colours therefore gather toward the
                    // bottom-right.
                    e.Rect(oX + aX(j), oY + aY(j), W - aX(j), H - aY(j));
                    break;
                // Ellipses symmetric about the centre shrink with each step. Segment i starts half
                // a segment per pair further in, so later pairs lie inside earlier ones.
                case RoundMiddle: {
                    const int ry = R(sH * 0.5 * i) + 1, rx = R(sW * 0.5 * i) + 1;
                    const int bY = ZKVMulDiv(j, R(sH * 0.5) + 1, N), bX = ZKVMulDiv(j, R(sW * 0.5) + 1, N);
                    e.Ellipse(rx + bX, ry + bY, W - bX - rx, H - bY - ry);
                    break;
                }
                case SquareMiddle: {
                    const int ry = R(sH0 * 0.5 * i), rx = R(sW0 * 0.5 * i);
                    const int bY = ZKVMulDiv(j, R(sH0 * 0.5), N), bX = ZKVMulDiv(j, R(sW0 * 0.5), N);
                    // Twice the inset is subtracted from the width, so the right edge lands at W -
                    // bX - rx, mirroring the left edge.
                    e.Rect(rx + bX, ry + bY, W - 2 * bX - 2 * rx, H - 2 * bY - 2 * ry);
                    break;
                }
                case DoppelFlash: {
                    const int ry = R(static_cast<double>(sH) * i) + 1, rx = R(static_cast<double>(sW) * i) + 1;
                    // Two ellipses per step: one from the moving point to (W, H), and its mirror
                    // from the opposite moving point to (0, 0), given with reversed corners.
                    e.Ellipse(rx + aX(j), ry + aY(j), W, H);
                    e.Ellipse(W - aX(j) - rx, H - aY(j) - ry, 0, 0);
                    break;
                }
                case Singleflash: {
                    // Uses sH0 and sW0 so that consecutive segments continue one another without
                    // the extra pixel.
                    const int bY = ZKVMulDiv(j, sH0, N), bX = ZKVMulDiv(j, sW0, N);
                    e.Ellipse(sW0 * i + bX, sH0 * i + bY, W, H);
                    break;
                }
                case MiddleHBar: {
                    const int hH = R(sH * 0.5), ry = R(sH * 0.5 * i) + 1;
                    const int lower = H - ZKVMulDiv(j, hH + 1, N) - 1 - ry;
                    // The height is MulDiv(j) - MulDiv(j + 2), which is negative, so this bar runs
                    // upward from lower. The bottom and top bars close in toward the middle
                    // together.
                    e.Rect(0, lower, W, ZKVMulDiv(j, hH + 1, N) - ZKVMulDiv(j + 2, hH + 1, N));
                    e.Rect(0, ry + ZKVMulDiv(j, hH, N), W, ZKVMulDiv(j + 2, hH, N) - ZKVMulDiv(j, hH, N) + 1);
                    break;
                }
                case MiddleVBar: {
                    const int hW = R(sW * 0.5), rx = R(sW * 0.5 * i) + 1;
                    const int right = W - ZKVMulDiv(j, hW + 1, N) - 1 - rx;
                    // Negative width, as in MiddleHBar: this bar runs leftward from right while
                    // the other moves in from the left.
                    e.Rect(right, 0, ZKVMulDiv(j, hW + 1, N) - ZKVMulDiv(j + 2, hW + 1, N), H);
                    e.Rect(rx + ZKVMulDiv(j, hW, N), 0, ZKVMulDiv(j + 2, hW, N) - ZKVMulDiv(j, hW, N) + 1, H);
                    break;
                }
                case VerticalDoppelBar: {
                    // t is a third of a segment plus one, and third is a third of the whole width.
                    // Each bar is one step wide with no overlap. One bar moves right from the
                    // left, one moves left from 2 * third, and one moves right from 2 * third.
                    const int t = R(sW / 3.0) + 1, rx = R(sW / 3.0 * i) + 1, third = R(W / 3.0);
                    auto u = [&](int k) { return ZKVMulDiv(k, t, N); };
                    const int w = u(j + 1) - u(j);
                    e.Rect(rx + u(j), 0, w, H);
                    e.Rect(2 * third - u(j + 1) - rx, 0, w, H);
                    e.Rect(2 * third + rx + u(j), 0, w, H);
                    break;
                }
                case HorizontalDoppelBar: {
                    // The same three bars as VerticalDoppelBar, laid out along the height.
                    const int t = R(sH / 3.0) + 1, ry = R(sH / 3.0 * i) + 1, third = R(H / 3.0);
                    auto u = [&](int k) { return ZKVMulDiv(k, t, N); };
                    const int h = u(j + 1) - u(j);
                    e.Rect(0, ry + u(j), W, h);
                    e.Rect(0, 2 * third - u(j + 1) - ry, W, h);
                    e.Rect(0, 2 * third + ry + u(j), W, h);
                    break;
                }
            }
        }
    }
}

// This matches what FrameLines shrinks by. With Width 2 and Offset 3: framed styles take 7, panel
// and light-bordered styles take 4, and solid, raised and lowered take 2. frameNone counts 2
// though it draws nothing.
int FrameThickness(TZKVFrameStyle Style, int Width, int Offset)
{
    switch (Style) {
        case frameNone:
            return 2;
        case frameFramedUp:
        case frameFramedDown:
            return 2 * Width + Offset;
        case framePanelUp:
        case framePanelDown:
        case frameLightBordered:
            return 2 * Width;
        default:
            return Width;
    }
}

TRect FrameLines(TZKVFrameStyle Style, int Width, int Offset, const TZKVFrameColors& Colors, TRect R,
                 const TZKVShapeSink& Sink)
{
    // Width rings: top and left in the first colour, bottom and right in the second.
    auto rings = [&](TColor first, TColor second) {
        // Each ring draws four lines around the current R, then shrinks R by one. R's right and
        // bottom edges are exclusive, hence the - 1. Each line leaves out its end point, which is
        // where the next line starts, so every corner is drawn once.
        for (int n = 0; n < Width; ++n) {
            const int l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
            // A clNone colour skips its edges, but the ring still shrinks R. The panel styles use
            // this to make one-sided rings.
            if (first != clNone) {
                Sink({TZKVShape::Line, l, b, l, t, first});
                Sink({TZKVShape::Line, l, t, r, t, first});
            }
            if (second != clNone) {
                Sink({TZKVShape::Line, r, t, r, b, second});
                Sink({TZKVShape::Line, r, b, l, b, second});
            }
            R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        }
    };
    // Leaves a gap of Offset between the framed styles' two ring sets without drawing in it.
    auto shrink = [&](int by) { R = Rect(R.Left + by, R.Top + by, R.Right - by, R.Bottom - by); };
    const TColor hl = Colors.highlight, sh = Colors.shadow;
    switch (Style) {
        case frameSolid:
            rings(Colors.solid, Colors.solid);
            break;
        case frameRaised:
            rings(hl, sh);
            break;
        case frameLowered:
            rings(sh, hl);
            break;
        case frameNone:
            break;
        case frameFramedUp:
            rings(hl, sh);
            shrink(Offset);
            rings(sh, hl);
            break;
        case frameFramedDown:
            rings(sh, hl);
            shrink(Offset);
            rings(hl, sh);
            break;
        case framePanelUp:
            // The outer ring is highlight on the top and left and black on the bottom and right.
            // The inner ring adds shadow on the bottom and right only.
            rings(hl, clBlack);
            rings(clNone, sh);
            break;
        case framePanelDown:
            rings(sh, clNone);
            rings(clBlack, hl);
            break;
        case frameLightBordered:
            rings(clNone, sh);
            rings(hl, hl);
            break;
    }
    return R;
}

std::vector<TZKVTextPass> Font3DPasses(const TZKVFont3DValues& F, TColor FontColor, TRect R, bool Enabled)
{
    std::vector<TZKVTextPass> passes;
    auto moved = [](TRect r, int dx, int dy) { return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); };
    // A disabled caption ignores Font3D: highlight at R, then grey text one pixel up and left of
    // it.
    if (!Enabled) {
        passes.push_back({R, clBtnHighlight});
        passes.push_back({moved(R, -1, -1), clGrayText});
        return passes;
    }
    if (!F.threeDimensional) {
        passes.push_back({R, FontColor});
        return passes;
    }
    // R is first pulled in by rw on every side, which moves the face and every later pass too. The
    // copies start at offset in the chosen direction and step one pixel back each time. With
    // offset 1, rw 3 and repeatOnShadow, the copies sit at (1, 1), (0, 0) and (-1, -1).
    if (F.repetition != repeatNone) {
        const int rw = F.repetitionWidth;
        R = Rect(R.Left + rw, R.Top + rw, R.Right - rw, R.Bottom - rw);
        const int dir = F.repetition == repeatOnShadow ? 1 : -1;
        TRect r = moved(R, dir * F.offset, dir * F.offset);
        for (int n = 0; n < rw; ++n) {
            passes.push_back({r, F.repetitionColor});
            r = moved(r, -dir, -dir);
        }
    }
    const int o = F.offset;
    switch (F.style) {
        case fontRaised:
            passes.push_back({moved(R, -o, -o), F.highlight});
            passes.push_back({moved(R, o, o), F.shadow});
            break;
        case fontInset:
            passes.push_back({moved(R, -o, -o), F.shadow});
            passes.push_back({moved(R, o, o), F.highlight});
            break;
        case fontOnlyShadow:
            passes.push_back({moved(R, o, o), F.shadow});
            break;
        case fontOnlyHighlight:
            passes.push_back({moved(R, -o, -o), F.highlight});
            break;
        // The outline uses the four diagonal one-pixel neighbours and ignores offset.
        case fontOutLineShadow:
            for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                passes.push_back({moved(R, dx, dy), F.shadow});
            break;
    }
    // The face is drawn last so that it lies over every other pass.
    passes.push_back({R, FontColor});
    return passes;
}

std::vector<TRect> TexturePlacement(TZKVImageStyle Style, int IW, int IH, int W, int H)
{
    std::vector<TRect> out;
    // An empty image places nothing and keeps the tile loop from dividing by zero.
    if (IW <= 0 || IH <= 0)
        return out;
    switch (Style) {
        case isTile:
            // Rows run from 0 to H / IH inclusive, so a partial last copy covers the remainder.
            // For H = 100 and IH = 30, four rows cover 0 to 120. For H = 90, the fourth row starts
            // at 90, just outside.
            for (int row = 0; row <= H / IH; ++row)
                for (int col = 0; col <= W / IW; ++col)
                    out.push_back(Bounds(col * IW, row * IH, IW, IH));
            break;
        case isStretched:
            out.push_back(Rect(0, 0, W, H));
            break;
        case isCenter:
            // Centred only along an axis where the image is smaller. For W = 100 and IW = 40, x =
            // 30. A larger image starts at 0 and runs past the edge.
            out.push_back(Bounds(IW < W ? (W - IW) / 2 : 0, IH < H ? (H - IH) / 2 : 0, IW, IH));
            break;
    }
    return out;
}
