// Helpers of the tests that show windows: a form freed as the program frees it, the picture a control paints,
// and a click given as the mouse gives it.
#pragma once

#include <memory>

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
    explicit Snapshot(TWinControl* c)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, c->Width(), c->Height());
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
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
