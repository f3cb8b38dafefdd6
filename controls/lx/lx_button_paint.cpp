// Drawing routines shared by the label, the speed button and the image pop-up menu.
#include "controls/lx/lx_button_paint.h"

#include "platform/rtl/strings.h"

namespace LxPaint {

HDC TextDC(TCanvas* Canvas)
{
    // The measured extent is discarded; the handle is read after that call.
    Canvas->TextExtent(" ");
    return Canvas->Handle();
}

// The text is converted to UTF-16 for DrawTextW, and the rectangle is copied back because
// DrawTextW may change it. The return value is DrawTextW's text height.
int DrawTextUtf8(HDC DC, const std::string& Text, TRect& R, UINT Flags)
{
    std::wstring w = Utf8ToUtf16(Text);
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    int h = DrawTextW(DC, w.c_str(), static_cast<int>(w.size()), &r, Flags);
    R = Rect(r.left, r.top, r.right, r.bottom);
    return h;
}

TColor GrayOf(TColor Color)
{
    COLORREF c = static_cast<COLORREF>(ColorToRGB(Color));
    // The weights add up to 256, so dividing by 256 keeps the level within 0..255. For example,
    // white gives 255 and pure red gives 76.
    int level = (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c)) / 256;
    return static_cast<TColor>(RGB(level, level, level));
}

// "&&" becomes a literal "&", and a single "&" is dropped. For example, "&Save && Exit" gives
// "Save & Exit".
std::string StripHotkey(const std::string& Caption)
{
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&') {
            if (i + 1 < Caption.size() && Caption[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += Caption[i];
    }
    return out;
}

// OnWhite returns a new bitmap of the source's size, filled white. The source is copied over it,
// with TransparentColor pixels left white. The caller owns the result.
std::unique_ptr<TBitmap> OnWhite(TBitmap* Source, TColor TransparentColor)
{
    auto out = std::make_unique<TBitmap>();
    int w = Source->Width(), h = Source->Height();
    out->SetSize(w, h);
    HDC dc = out->Canvas()->Handle();
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TransparentBlt(dc, 0, 0, w, h, Source->Canvas()->Handle(), 0, 0, w, h,
                   static_cast<UINT>(ColorToRGB(TransparentColor)));
    return out;
}

} // namespace LxPaint
