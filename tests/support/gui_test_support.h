// Helpers of the tests that show windows: a form freed as the program frees it, the picture a control paints,
// and a click given as the mouse gives it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "platform/rtl/winapi.h"

// Frees a form through Free (OnDestroy runs) when its owning pointer goes.
struct FormFree {
    void operator()(TCustomForm* f) const { f->Free(); }
};
using FormPtr = std::unique_ptr<TForm, FormFree>;

// The picture a control paints, taken through its own paint handler into a memory bitmap.
struct Snapshot {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    // Erase: the control's background first, as a window paint begins (what its children lie on).
    explicit Snapshot(TWinControl* c, bool Erase = false)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, c->Width(), c->Height());
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
        if (Erase)
            c->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
    ~Snapshot()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // How many pixels of r have the colour.
    int Count(const TRect& r, COLORREF color) const
    {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }
};

// A click of the left button at a screen point, as the mouse gives it.
inline void RealClick(POINT p)
{
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// A drag with the left button from one screen point to another, as the mouse gives it: pressed, moved there in
// a few steps (Pump runs after each, so the windows answer as they would between real moves), released.
template <typename TPump>
void RealDrag(POINT From, POINT To, TPump Pump)
{
    auto send = [](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof(INPUT));
    };
    SetCursorPos(From.x, From.y);
    Pump();
    send(MOUSEEVENTF_LEFTDOWN);
    Pump();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        SetCursorPos(From.x + (To.x - From.x) * i / steps, From.y + (To.y - From.y) * i / steps);
        send(MOUSEEVENTF_MOVE);
        Pump();
    }
    send(MOUSEEVENTF_LEFTUP);
    Pump();
}

// How bright a colour looks (0..255), for telling whether the user can see one colour against another.
inline int Luma(COLORREF c)
{
    return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
}
// The largest difference of one channel: two colours of one brightness can still differ plainly in hue.
inline int ColourDistance(COLORREF a, COLORREF b)
{
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    const int r = d(GetRValue(a), GetRValue(b)), g = d(GetGValue(a), GetGValue(b)), bl = d(GetBValue(a), GetBValue(b));
    return r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
}

// Why a painted radio button's mark would not read as one (empty when it does). The mark lies in the box of the
// control set (12 by 12 pixels from x 1, centred on the control's height): from its middle, every side shows an
// outline against the mark's fill before the mark ends, the mark as a whole stands out from what lies beyond it,
// and a dot shows in the middle of a checked one only.
inline std::string RadioMarkFault(const Snapshot& S, int Height, bool Checked)
{
    const int cx = 7, cy = Height / 2;
    const COLORREF fill = S.At(cx + 3, cy);
    std::string fault;
    const struct {
        int dx, dy;
        const char* side;
    } sides[] = {{0, -1, "top"}, {0, 1, "bottom"}, {-1, 0, "left"}, {1, 0, "right"}};
    for (const auto& side : sides) {
        int outline = 0, apart = 0;
        const COLORREF beyond = S.At(cx + 7 * side.dx, cy + 7 * side.dy);
        for (int k = 3; k <= 6; ++k) {
            const COLORREF c = S.At(cx + k * side.dx, cy + k * side.dy);
            outline = std::max(outline, ColourDistance(c, fill));
            apart = std::max(apart, ColourDistance(c, beyond));
        }
        if (outline < 80)
            fault += std::string("no outline at the ") + side.side + "; ";
        if (apart < 80)
            fault += std::string("nothing apart from the background at the ") + side.side + "; ";
    }
    const int dot = ColourDistance(S.At(cx, cy), fill);
    if (Checked && dot < 80)
        fault += "no dot in the checked mark; ";
    if (!Checked && dot > 30)
        fault += "a dot in the unchecked mark; ";
    return fault;
}
