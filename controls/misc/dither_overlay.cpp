// TDitherMP and TDitherWin: the screen capture, the checker dither and the covering window.
#include "controls/misc/dither_overlay.h"

#include <cstdint>
#include <cstring>

#include "platform/controls/controls_publish.h"

IMPLEMENT_CLASS(TDitherWin)
IMPLEMENT_CLASS(TDitherMP)

const char kDitherMPLinked = 1;

void CopyFromScreen(TCanvas* Dest, const TRect& ScreenRect)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    // Copies from the rectangle's screen position to (0, 0) of Dest, at the rectangle's width and
    // height. When the screen context cannot be had, Dest is left as it is.
    BitBlt(Dest->Handle(), 0, 0, ScreenRect.Width(), ScreenRect.Height(), screen, ScreenRect.Left, ScreenRect.Top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
}

void DitherPicture(TBitmap* Picture, TColor Color)
{
    // At 32 bits per pixel each pixel is one uint32_t, which the loop below writes.
    Picture->SetPixelFormat(pf32bit);
    // ColorToRGB resolves system colours to plain RGB, with red in the low byte. The next line
    // swaps red and blue into the row layout. Example: rgb 0x0000FF becomes pixel 0xFF0000.
    const int32_t rgb = ColorToRGB(Color);
    // Rows of a 32-bit picture hold blue, green, red and a spare byte per pixel.
    const uint32_t pixel = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    for (int y = 0; y < Picture->Height(); ++y) {
        auto* row = static_cast<uint32_t*>(Picture->ScanLine(y));
        // Even rows start at x 1 and odd rows at x 0. That colours exactly the pixels where x + y
        // is odd.
        for (int x = (y + 1) % 2; x < Picture->Width(); x += 2)
            row[x] = pixel;
    }
}

// ---- TDitherWin ----

TDitherWin::TDitherWin(TComponent* AOwner) : TCustomControl(AOwner), picture_(std::make_unique<TBitmap>())
{
    SetTabStop(true);
}

TDitherWin::~TDitherWin() = default;

void TDitherWin::Capture(const TScreenSource& Source)
{
    TBitmap work;
    work.SetPixelFormat(pf32bit);
    // The capture is as large as the client area, taken from the client's screen position.
    work.SetSize(ClientWidth(), ClientHeight());
    const TPoint origin = ClientToScreen(Point(0, 0));
    (Source ? Source : TScreenSource(CopyFromScreen))(work.Canvas(), Bounds(origin.X, origin.Y, work.Width(),
                                                                             work.Height()));
    picture_->Assign(&work);
    DitherPicture(picture_.get(), color_);
    Invalidate();
}

void TDitherWin::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        // Erasing is reported as done and skipped. Paint covers the whole client with the picture.
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TDitherWin::Paint() { Canvas()->Draw(0, 0, picture_.get()); }

void TDitherWin::DoEnter()
{
    TCustomControl::DoEnter();
    Invalidate();
}

void TDitherWin::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

// ---- TDitherMP ----

TDitherMP::TDitherMP(TComponent* AOwner) : TComponent(AOwner) {}

TDitherMP::~TDitherMP() { Hide(); }

void TDitherMP::Show()
{
    if (overlay_)
        return;
    // Without an owner that is a windowed control, Show does nothing.
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (!form)
        return;
    overlay_ = new TDitherWin(form);
    // The form owns the window; if it frees it first, the cover is forgotten here.
    overlay_->FreeNotification(this);
    overlay_->SetParent(form);
    // The window fills the form's client area before the capture, so the capture size is the
    // form's client size.
    overlay_->SetAlign(alClient);
    overlay_->BringToFront();
    overlay_->SetColor(color_);
    // The window handle is created before Capture, which reads the client's screen position.
    overlay_->HandleNeeded();
    overlay_->Capture(source_);
}

void TDitherMP::Hide()
{
    if (!overlay_)
        return;
    TDitherWin* o = overlay_;
    // overlay_ is cleared and the free notification removed before the delete. Hide is then not
    // re-entered through Notification, and a second Hide does nothing.
    overlay_ = nullptr;
    o->RemoveFreeNotification(this);
    delete o;
}

void TDitherMP::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == overlay_)
        overlay_ = nullptr;
}

void TDitherMP::Publish(TPublisher<TDitherMP>& p)
{
    p.Color("Color", &TDitherMP::Color, &TDitherMP::SetColor, clWhite);
}
