// TStretchHandle and TOverlay: hit zones, drag arithmetic, the rubber band and the grips.
#include "controls/misc/stretch_handle.h"

#include <algorithm>
#include <cstdlib>

#include "controls/misc/misc_texts.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/forms.h"

// Registers both classes so form data can create them by name; defining kStretchHandleLinked here
// is what the header's static pointer refers to, so any program including the header links this
// unit.
IMPLEMENT_CLASS(TOverlay)
IMPLEMENT_CLASS(TStretchHandle)

const char kStretchHandleLinked = 1;

namespace {

// HandleDragMode tests inclusively, so six pixels answer at each edge: with Width 24, left is X
// 0..5 and right is X 18..23.
constexpr int Corner = 5; // how near a corner or an edge a grip answers
// With Width 24 the middle is 12, so X 9..15 counts as the middle of the top and bottom sides.
constexpr int Middle = 3; // how near the middle of a side
// The smallest width or height a resize leaves; a move keeps the start size whatever it is.
constexpr int MinSize = 5;
// Side of each painted grip square.
constexpr int Grip = 5;

} // namespace

// Corners are tested before side middles, and those before the move, so a point matching several
// zones takes the first. With 24 x 24: (2,2) gives hmTopLeft; (12,2) gives hmTop; (2,12) gives
// hmLeft; (8,2) gives hmMove, because |8 - 12| = 4 exceeds Middle.
int HandleDragMode(int Width, int Height, TPoint Point)
{
    const bool left = Point.X <= Corner, right = Point.X >= Width - 1 - Corner;
    const bool top = Point.Y <= Corner, bottom = Point.Y >= Height - 1 - Corner;
    const bool midX = std::abs(Point.X - Width / 2) <= Middle, midY = std::abs(Point.Y - Height / 2) <= Middle;
    if (left && top)
        return hmTopLeft;
    if (right && top)
        return hmTopRight;
    if (left && bottom)
        return hmBottomLeft;
    if (right && bottom)
        return hmBottomRight;
    if (midX && top)
        return hmTop;
    if (midX && bottom)
        return hmBottom;
    if (left && midY)
        return hmLeft;
    if (right && midY)
        return hmRight;
    return hmMove;
}

// hmMove, and any value outside the eight grip modes, gets the caller's DragCursor.
TCursor HandleModeCursor(int Mode, TCursor DragCursor)
{
    switch (Mode) {
        case hmTopLeft:
        case hmBottomRight:
            return crSizeNWSE;
        case hmTopRight:
        case hmBottomLeft:
            return crSizeNESW;
        case hmTop:
        case hmBottom:
            return crSizeNS;
        case hmLeft:
        case hmRight:
            return crSizeWE;
        default:
            return DragCursor;
    }
}

// A move translates Start unclamped. A resize moves only the dragged edges, each held MinSize from
// the opposite one. Example: Start (10,10,40,40), hmLeft, Dx 40: left = min(50, 35) = 35, giving a
// 5-pixel width. No mode moves two opposite edges, so it does not matter that right is computed
// from the already updated left.
TRect HandleDragBounds(int Mode, const TRect& Start, int Dx, int Dy)
{
    int left = Start.Left, top = Start.Top, right = Start.Right, bottom = Start.Bottom;
    const bool moveLeft = Mode == hmTopLeft || Mode == hmBottomLeft || Mode == hmLeft;
    const bool moveTop = Mode == hmTopLeft || Mode == hmTopRight || Mode == hmTop;
    const bool moveRight = Mode == hmTopRight || Mode == hmBottomRight || Mode == hmRight;
    const bool moveBottom = Mode == hmBottomLeft || Mode == hmBottomRight || Mode == hmBottom;
    if (Mode == hmMove)
        return Bounds(left + Dx, top + Dy, Start.Width(), Start.Height());
    if (moveLeft)
        left = std::min(left + Dx, right - MinSize);
    if (moveRight)
        right = std::max(right + Dx, left + MinSize);
    if (moveTop)
        top = std::min(top + Dy, bottom - MinSize);
    if (moveBottom)
        bottom = std::max(bottom + Dy, top + MinSize);
    return Rect(left, top, right, bottom);
}

// ---- TOverlay ----

TOverlay::TOverlay(TComponent* AOwner) : TCustomControl(AOwner)
{
    // DrawBand sets the pen and brush again before every draw, so these only give the canvas a
    // starting state.
    Canvas()->Pen()->SetMode(pmNotXor);
    Canvas()->Brush()->SetStyle(bsClear);
    // Together with HTTRANSPARENT in WndProc, the layer takes no input of its own.
    SetEnabled(false);
}

void TOverlay::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A transparent extended style makes the system paint the siblings below first, so the
    // parent's controls stay visible under the layer.
    Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TOverlay::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_ERASEBKGND:
            // Reporting the background as erased keeps the layer from painting over what lies
            // below.
            Message.Result = 1;
            return;
        // The layer lies over the whole parent: the mouse goes through it to what lies below.
        case WM_NCHITTEST:
            Message.Result = HTTRANSPARENT;
            return;
        case WM_PAINT: {
            // Nothing of its own to show: the parent's picture stays visible through it.
            PAINTSTRUCT ps;
            // An empty BeginPaint/EndPaint pair validates the update region; without it the system
            // would keep sending WM_PAINT.
            BeginPaint(WindowHandle(), &ps);
            EndPaint(WindowHandle(), &ps);
            return;
        }
    }
    TCustomControl::WndProc(Message);
}

void TOverlay::DrawBand(const TRect& Band)
{
    // Both sides must be empty to skip, so the empty TRect{} from MoveBand draws nothing, while a
    // zero-width band of some height is still drawn as a line.
    if (Band.Width() <= 0 && Band.Height() <= 0)
        return;
    TCanvas* c = Canvas();
    c->Pen()->SetMode(pmNotXor);
    c->Pen()->SetStyle(psSolid);
    // A black pen in not-xor inverts each pixel it covers, so drawing the same rectangle a second
    // time restores the pixels; MoveBand relies on this to erase.
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(Band);
}

// ---- TStretchHandle ----

TStretchHandle::TStretchHandle(TComponent* AOwner) : TCustomControl(AOwner)
{
    color_ = clBlack;
    width_ = 24;
    height_ = 24;
    enabled_ = false;
    visible_ = false;
    // The handles own the layer; if it is freed first, Notification clears the pointer and
    // MoveBand then does nothing.
    overlay_ = new TOverlay(this);
}

TStretchHandle::~TStretchHandle()
{
    // Stops the attached control from notifying handles that no longer exist.
    if (control_)
        control_->RemoveFreeNotification(this);
}

void TStretchHandle::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TStretchHandle::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    // The capture taken away in the middle of a drag (another window, Alt+Tab): the drag ends where it
    // started and leaves no band behind.
    if (Message.Msg == WM_CAPTURECHANGED && dragging_ && reinterpret_cast<HWND>(Message.LParam) != WindowHandle()) {
        dragging_ = false;
        MoveBand(TRect{});
    }
    TCustomControl::WndProc(Message);
}

void TStretchHandle::Attach(TControl* Control)
{
    // The check comes before any state changes, so a rejected control leaves any earlier
    // attachment as it was.
    if (!Control || dynamic_cast<TCustomForm*>(Control))
        throw EControlInvalid(MiscTexts::HandlesNotAttachable);
    if (control_)
        Detach();
    control_ = Control;
    // When the control is freed, Notification is called and the handles detach.
    control_->FreeNotification(this);
    // The band layer goes first, so the handles lie above it.
    TWinControl* parent = Control->Parent();
    overlay_->SetParent(parent);
    if (parent)
        overlay_->SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
    band_ = TRect{};
    SetParent(parent);
    // Margins 2 left and top, 3 right and bottom. The SetBounds override then gives the control
    // back exactly its own bounds: control (100,50,80,20) gives handles (98,48,85,25), which give
    // (100,50,80,20) again.
    SetBounds(Control->Left() - 2, Control->Top() - 2, Control->Width() + 5, Control->Height() + 5);
    SetEnabled(true);
    SetVisible(true);
    // Raises the handles above the control and the layer.
    BringToFront();
}

void TStretchHandle::Detach()
{
    if (control_)
        control_->RemoveFreeNotification(this);
    control_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        MoveBand(TRect{});
        // Capture is released only if the handles still hold it.
        if (HandleAllocated() && GetCapture() == WindowHandle())
            ReleaseCapture();
    }
    SetEnabled(false);
    SetVisible(false);
    band_ = TRect{};
}

void TStretchHandle::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == control_) {
        // Cleared before Detach, so Detach does not call RemoveFreeNotification on the component
        // being freed.
        control_ = nullptr;
        Detach();
    }
    if (Operation == opRemove && AComponent == overlay_)
        overlay_ = nullptr;
}

void TStretchHandle::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ComponentState().Contains(csDesigning)) {
        AWidth = 24;
        AHeight = 24;
    }
    // The parent places its other children again whenever one moves (the buttons of the default layout):
    // handles told their own bounds again leave the control where it is.
    const bool moved = ALeft != left_ || ATop != top_ || AWidth != width_ || AHeight != height_;
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The inverse of Attach's margins; at design time the control is left alone.
    if (moved && control_ && !ComponentState().Contains(csDesigning))
        control_->SetBounds(ALeft + 2, ATop + 2, AWidth - 5, AHeight - 5);
}

TPoint TStretchHandle::ParentPoint(int X, int Y) const
{
    // left_ and top_ are the handles' position in the parent. The clamp includes both edges:
    // handles at left 98 with X = -200 give -102, held at 0.
    TPoint p = Point(X + left_, Y + top_);
    if (parent_) {
        p.X = std::clamp(p.X, 0, parent_->ClientWidth());
        p.Y = std::clamp(p.Y, 0, parent_->ClientHeight());
    }
    return p;
}

void TStretchHandle::MoveBand(const TRect& Band)
{
    if (!overlay_)
        return;
    // band_ always matches what is on the layer, so the erase draw and the new draw must stay in
    // this order.
    overlay_->DrawBand(band_); // not-xor: drawn again, the old band goes
    band_ = Band;
    overlay_->DrawBand(band_);
}

void TStretchHandle::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !control_)
        return;
    // The mode is fixed at the press and kept for the whole drag.
    mode_ = HandleDragMode(width_, height_, Point(X, Y));
    start_ = ParentPoint(X, Y);
    dragging_ = true;
    // The drag goes on wherever the pointer goes: the moves and the release outside the handles come here.
    if (HandleAllocated())
        SetCapture(WindowHandle());
}

void TStretchHandle::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!dragging_) {
        mode_ = HandleDragMode(width_, height_, Point(X, Y));
        SetCursor(HandleModeCursor(mode_, dragCursor_));
        return;
    }
    const TPoint p = ParentPoint(X, Y);
    // The handles do not move during a drag, so BoundsRect is still the start. Example: start_
    // (100,60), pointer (130,60), hmRight, bounds (98,48,183,73): right = max(213, 103) = 213, so
    // the band is (98,48,213,73).
    MoveBand(HandleDragBounds(mode_, BoundsRect(), p.X - start_.X, p.Y - start_.Y));
}

void TStretchHandle::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !dragging_)
        return;
    dragging_ = false;
    if (HandleAllocated() && GetCapture() == WindowHandle())
        ReleaseCapture();
    // The band is erased before the handles and control move, so no outline is left behind.
    MoveBand(TRect{});
    const TPoint p = ParentPoint(X, Y);
    const TRect r = HandleDragBounds(mode_, BoundsRect(), p.X - start_.X, p.Y - start_.Y);
    if (r.Left != left_ || r.Top != top_)
        Invalidate();
    // The SetBounds override carries the control along.
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TStretchHandle::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color_);
    // The grips lie inside the client area less a pixel on the right and at the bottom.
    const int w = width_ - 1, h = height_ - 1;
    // Width 24 gives w 23 and columns 0, 9 and 18, so the squares cover 0..4, 9..13 and 18..22;
    // rows are the same with the height.
    const int xs[] = {0, (w - Grip) / 2, w - Grip};
    const int ys[] = {0, (h - Grip) / 2, h - Grip};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                c->FillRect(Bounds(xs[i], ys[j], Grip, Grip));
}

void TStretchHandle::Publish(TPublisher<TStretchHandle>& p)
{
    PublishWinControl(p, {clBlack, false, true});
    // The default matches dragCursor_'s initial value.
    p.Integer("DragCursor", &TStretchHandle::DragCursor, &TStretchHandle::SetDragCursor, crSizeAll);
}
