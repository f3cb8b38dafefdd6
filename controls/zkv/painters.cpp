// The control set's shared painters on GDI.
#include "controls/zkv/painters.h"

#include <memory>

#include "platform/rtl/strings.h"

namespace {

// Paints the paint descriptions onto raw GDI device contexts. Geometry comes from
// GradientColorList, GradientShapes, TexturePlacement, FrameLines and Font3DPasses, which yield
// shapes, rectangles or text passes. TZKVShapePlayer turns each shape into a fill, line, rectangle
// or ellipse using the stock DC pen and brush, recoloured per shape. The player, PaintBrushFill
// and DrawText3D save the DC state they change and put it back. Each GDI brush or bitmap created
// here is deleted again, and the gradient is composed off-screen and copied in one BitBlt.
COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

// A memory DC with a bitmap compatible with another DC, selected for the object's lifetime.
class TOffscreen {
public:
    // Zero or negative sizes are raised to 1, so the bitmap is never empty. The destructor
    // reselects the original bitmap before deleting, because a GDI object still selected into a DC
    // must not be deleted.
    TOffscreen(HDC Like, int W, int H)
        : dc_(CreateCompatibleDC(Like)), bmp_(CreateCompatibleBitmap(Like, W > 0 ? W : 1, H > 0 ? H : 1))
    {
        old_ = SelectObject(dc_, bmp_);
    }
    ~TOffscreen()
    {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    HDC DC() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
};

// Returns -1 for every non-hatch style, bsSolid included, and PaintBrushFill tests for that before
// creating a hatch brush.
int HatchOf(TBrushStyle Style)
{
    switch (Style) {
    case bsHorizontal: return HS_HORIZONTAL;
    case bsVertical: return HS_VERTICAL;
    case bsFDiagonal: return HS_FDIAGONAL;
    case bsBDiagonal: return HS_BDIAGONAL;
    case bsCross: return HS_CROSS;
    case bsDiagCross: return HS_DIAGCROSS;
    default: return -1;
    }
}

void FillWith(HDC DC, HBRUSH Brush, int W, int H)
{
    RECT r{0, 0, W, H};
    FillRect(DC, &r, Brush);
}

} // namespace

TZKVShapePlayer::TZKVShapePlayer(HDC DC) : dc_(DC)
{
    // Selecting the stock DC_PEN and DC_BRUSH lets each shape recolour them with SetDCPenColor and
    // SetDCBrushColor instead of creating a GDI object per shape. The previous objects and raster
    // op are kept for the destructor.
    oldPen_ = SelectObject(dc_, GetStockObject(DC_PEN));
    oldBrush_ = SelectObject(dc_, GetStockObject(DC_BRUSH));
    oldRop_ = SetROP2(dc_, R2_COPYPEN);
}

TZKVShapePlayer::~TZKVShapePlayer()
{
    SetROP2(dc_, oldRop_);
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
}

void TZKVShapePlayer::operator()(const TZKVShape& s)
{
    // The colour is used raw as a COLORREF, so PaintGradient and DrawFrame run ColorToRGB over
    // their colours before the shapes reach this point.
    const COLORREF c = static_cast<COLORREF>(s.color);
    switch (s.kind) {
    case TZKVShape::Fill: {
        SetDCBrushColor(dc_, c);
        RECT r{s.X1, s.Y1, s.X2, s.Y2};
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        break;
    }
    case TZKVShape::Line:
        SetDCPenColor(dc_, c);
        MoveToEx(dc_, s.X1, s.Y1, nullptr);
        LineTo(dc_, s.X2, s.Y2);
        break;
    case TZKVShape::Rectangle:
        SetDCPenColor(dc_, c);
        SetDCBrushColor(dc_, c);
        Rectangle(dc_, s.X1, s.Y1, s.X2, s.Y2);
        break;
    case TZKVShape::Ellipse:
        SetDCPenColor(dc_, c);
        SetDCBrushColor(dc_, c);
        Ellipse(dc_, s.X1, s.Y1, s.X2, s.Y2);
        break;
    }
}

void PaintGradient(HDC DC, const TZKVGradient& Gradient, int W, int H, bool Forward)
{
    if (W <= 0 || H <= 0)
        return;
    // System colour constants are resolved to RGB here, because the shape player uses colours
    // unconverted.
    std::vector<TColor> inbetween;
    for (TColor c : Gradient.InbetweenColors())
        inbetween.push_back(ColorToRGB(c));
    const auto colors = GradientColorList(ColorToRGB(Gradient.BeginColor()), inbetween,
                                          ColorToRGB(Gradient.EndColor()), Forward);
    // Drawing the strips off-screen and copying once means the target never shows a partly drawn
    // gradient.
    TOffscreen off(DC, W, H);
    {
        TZKVShapePlayer player(off.DC());
        GradientShapes(Gradient.FillStyle(), colors, Gradient.NoOfColors(), W, H,
                       [&player](const TZKVShape& s) { player(s); });
    }
    BitBlt(DC, 0, 0, W, H, off.DC(), 0, 0, SRCCOPY);
}

void PaintTexture(HDC DC, const TZKVTexture& Texture, int W, int H)
{
    TBitmap* image = Texture.Image();
    if (!image || image->Empty())
        return;
    const int iw = image->Width(), ih = image->Height();
    TBitmap* source = image;
    std::unique_ptr<TBitmap> copy;
    // Replacement works on a 24-bit copy, so the texture's own bitmap is never altered and every
    // row holds three bytes per pixel.
    if (Texture.TransparentColor() != clNone) {
        copy = std::make_unique<TBitmap>();
        copy->Assign(image);
        copy->SetPixelFormat(pf24bit);
        const TColor from = ColorToRGB(Texture.TransparentColor());
        const TColor to = ColorToRGB(Texture.TransparentBackground());
        // GdiFlush completes pending GDI work on the copy before its pixels are read and written
        // through ScanLine.
        GdiFlush();
        for (int y = 0; y < ih; ++y) {
            auto* row = static_cast<uint8_t*>(copy->ScanLine(y));
            for (int x = 0; x < iw; ++x) {
                uint8_t* px = row + 3 * x;  // blue, green, red
                // The values from ColorToRGB hold red in the low byte. For example, to =
                // 0x00336699 writes blue 0x33, green 0x66 and red 0x99.
                if (RGBColor(px[2], px[1], px[0]) == from) {
                    px[0] = static_cast<uint8_t>(to >> 16);
                    px[1] = static_cast<uint8_t>(to >> 8);
                    px[2] = static_cast<uint8_t>(to);
                }
            }
        }
        source = copy.get();
    }
    HDC src = source->Canvas()->Handle();
    SetStretchBltMode(DC, COLORONCOLOR);
    for (const TRect& r : TexturePlacement(Texture.ImageStyle(), iw, ih, W, H)) {
        // A rectangle of exactly the image size is copied one to one, and any other size is
        // stretched. COLORONCOLOR makes stretching drop rows and columns instead of blending them.
        if (r.Width() == iw && r.Height() == ih)
            BitBlt(DC, r.Left, r.Top, iw, ih, src, 0, 0, SRCCOPY);
        else
            StretchBlt(DC, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, iw, ih, SRCCOPY);
    }
}

void PaintBrushFill(HDC DC, const TZKVBrushFill& Brush, TColor Solid, int W, int H)
{
    const COLORREF ground = Solid == clNone ? RGB(255, 255, 255) : Rgb(Solid);
    COLORREF ink = Rgb(Brush.BrushColor());
    // Laying the pattern on the solid colour is the same as replacing its white pixels afterwards,
    // white ink included.
    if (Solid != clNone && ink == RGB(255, 255, 255))
        ink = ground;
    // The ground is filled in every case, so a style with no brush below (not solid, hatch -1)
    // leaves just the ground colour.
    HBRUSH back = CreateSolidBrush(ground);
    FillWith(DC, back, W, H);
    DeleteObject(back);
    const int hatch = HatchOf(Brush.BrushStyle());
    HBRUSH b = nullptr;
    if (Brush.BrushStyle() == bsSolid)
        b = CreateSolidBrush(ink);
    else if (hatch >= 0)
        b = CreateHatchBrush(hatch, ink);
    if (!b)
        return;
    // In OPAQUE mode a hatch brush fills its gaps with the DC background colour, so setting that
    // to the ground keeps the gaps in it. Both settings are restored before the brush is deleted.
    const int oldMode = SetBkMode(DC, OPAQUE);
    const COLORREF oldBk = SetBkColor(DC, ground);
    FillWith(DC, b, W, H);
    SetBkColor(DC, oldBk);
    SetBkMode(DC, oldMode);
    DeleteObject(b);
}

void PaintSolid(HDC DC, TColor Color, int W, int H)
{
    HBRUSH b = CreateSolidBrush(Rgb(Color));
    FillWith(DC, b, W, H);
    DeleteObject(b);
}

TRect DrawFrame(const TZKVFrame& Frame, TCanvas* Canvas, TRect R)
{
    // clNone passes through unconverted, and every other value becomes plain RGB for the shape
    // player.
    auto plain = [](TColor c) { return c == clNone ? clNone : ColorToRGB(c); };
    const TZKVFrameColors colors{plain(Frame.Highlight()), plain(Frame.Shadow()), plain(Frame.Solid())};
    TZKVShapePlayer player(Canvas->Handle());
    // The player lives until FrameLines returns, so the canvas's pen, brush and raster op are
    // restored after the last ring.
    return FrameLines(Frame.FrameStyle(), Frame.FrameWidth(), Frame.Offset(), colors, R,
                      [&player](const TZKVShape& s) { player(s); });
}

void DrawText3D(const TZKVFont3D& Font3D, TCanvas* Canvas, const std::string& Text, TRect R, bool Enabled,
                UINT Flags)
{
    HDC dc = Canvas->Handle();
    // Drawing goes through the raw DC with DrawTextW, so the canvas font is selected by hand and
    // put back with the mode and text colour.
    const HGDIOBJ oldFont = SelectObject(dc, Canvas->Font()->Handle());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    const std::wstring text = Utf8ToUtf16(Text);
    // Each pass draws the whole text in its own colour and rectangle, in the order given, so later
    // passes cover earlier ones. DT_NOCLIP lets text reaching past a pass's rectangle still show.
    for (const TZKVTextPass& pass : Font3DPasses(Font3D.Values(), Canvas->Font()->Color(), R, Enabled)) {
        SetTextColor(dc, Rgb(pass.color));
        RECT rc{pass.rect.Left, pass.rect.Top, pass.rect.Right, pass.rect.Bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, Flags | DT_NOCLIP);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}
