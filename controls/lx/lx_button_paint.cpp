// Drawing routines shared by the label, the speed button and the image pop-up menu.
#include "controls/lx/lx_button_paint.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/strings.h"

namespace LxPaint {

HDC TextDC(TCanvas* Canvas)
{
    Canvas->TextExtent(" ");
    return Canvas->Handle();
}

int DrawTextUtf8(HDC DC, const std::string& Text, TRect& R, UINT Flags)
{
    std::wstring w = Utf8ToUtf16(Text);
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    int h = DrawTextW(DC, w.c_str(), static_cast<int>(w.size()), &r, Flags);
    R = Rect(r.left, r.top, r.right, r.bottom);
    return h;
}

std::string MinimizeText(const std::string& Text, const std::function<int(const std::string&)>& Width, int MaxWidth)
{
    if (Width(Text) <= MaxWidth)
        return Text;
    std::u32string t = Utf8ToU32(Text);
    while (!t.empty()) {
        t.pop_back();
        std::string s = U32ToUtf8(t) + "...";
        if (Width(s) <= MaxWidth)
            return s;
    }
    return "...";
}

bool IsForegroundTask()
{
    HWND active = GetForegroundWindow();
    return active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId();
}

std::unique_ptr<TBitmap> CreateTwoColorsBrush(TColor Color1, TColor Color2)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b->Canvas()->SetPixel(x, y, (x + y) % 2 == 0 ? Color2 : Color1);
    return b;
}

namespace {

bool IsInk(COLORREF c, COLORREF transparent)
{
    if (c == transparent)
        return false;
    // Light pixels (the face of the picture) stay out of the embossed shape.
    return (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c)) / 256 < 192;
}

}  // namespace

std::unique_ptr<TBitmap> CreateDisabledBitmap(TBitmap* Source, TColor TransparentColor, TColor BackColor,
                                              TColor Highlight, TColor Shadow, bool DrawHighlight)
{
    auto out = std::make_unique<TBitmap>();
    int w = Source->Width(), h = Source->Height();
    out->SetSize(w, h);
    TCanvas* c = out->Canvas();
    c->Brush()->SetColor(BackColor);
    c->FillRect(Rect(0, 0, w, h));
    COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor));
    std::vector<bool> ink(static_cast<size_t>(w) * static_cast<size_t>(h));
    HDC src = Source->Canvas()->Handle();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[static_cast<size_t>(y * w + x)] = IsInk(GetPixel(src, x, y), key);
    if (DrawHighlight)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink[static_cast<size_t>(y * w + x)] && x + 1 < w && y + 1 < h)
                    c->SetPixel(x + 1, y + 1, Highlight);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink[static_cast<size_t>(y * w + x)])
                c->SetPixel(x, y, Shadow);
    return out;
}

TColor GrayOf(TColor Color)
{
    COLORREF c = static_cast<COLORREF>(ColorToRGB(Color));
    int level = (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c)) / 256;
    return static_cast<TColor>(RGB(level, level, level));
}

void GradientFillRect(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Bands)
{
    int h = R.Height();
    if (h <= 0 || R.Width() <= 0)
        return;
    Bands = std::clamp(Bands, 1, std::max(1, h));
    COLORREF s = static_cast<COLORREF>(ColorToRGB(StartColor)), e = static_cast<COLORREF>(ColorToRGB(EndColor));
    for (int i = 0; i < Bands; ++i) {
        int top = R.Top + h * i / Bands, bottom = R.Top + h * (i + 1) / Bands;
        int k = Bands > 1 ? i : 0, n = Bands > 1 ? Bands - 1 : 1;
        auto mix = [&](int a, int b) { return a + (b - a) * k / n; };
        Canvas->Brush()->SetColor(static_cast<TColor>(
            RGB(mix(GetRValue(s), GetRValue(e)), mix(GetGValue(s), GetGValue(e)), mix(GetBValue(s), GetBValue(e)))));
        Canvas->FillRect(Rect(R.Left, top, R.Right, bottom));
    }
}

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

void DrawTransparent(HDC Dest, int X, int Y, TBitmap* Source, TColor TransparentColor)
{
    HDC src = Source->Canvas()->Handle();
    TransparentBlt(Dest, X, Y, Source->Width(), Source->Height(), src, 0, 0, Source->Width(), Source->Height(),
                   static_cast<UINT>(ColorToRGB(TransparentColor)));
}

}  // namespace LxPaint
