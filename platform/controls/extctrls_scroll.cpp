// Scroll bars: TScrollBar over the system scroll bar, TScrollBox with its window scroll bars.
#include "controls/extctrls_scroll.h"

#include "controls/controls_publish.h"
#include "platform/rtl/scope_guard.h"

#include <algorithm>

IMPLEMENT_CLASS(TScrollBar)
IMPLEMENT_CLASS(TControlScrollBar)
IMPLEMENT_CLASS(TScrollBox)

namespace {

// Narrows after clamping, so position arithmetic done in int64_t cannot wrap. For example, a
// position of 2147483647 plus a step of 1 gives 2147483648, which clamps to hi.
int ClampToInt(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }

}  // namespace

// ---- TScrollBar --------------------------------------------------------------------------------------------
TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner)
{
    controlStyle_ = TControlStyle{csFramed, csDoubleClicks};
    width_ = 121;
    // The height follows the system height of a horizontal scroll bar, which matches the default
    // horizontal Kind.
    height_ = GetSystemMetrics(SM_CYHSCROLL);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TScrollBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"SCROLLBAR");
    // Orientation is a window style fixed at creation, so SetKind must call RecreateWnd.
    Params.Style |= kind_ == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // Values set before the handle existed were only stored; this pushes them to the new window.
    SendInfo();
}

void TScrollBar::SendInfo()
{
    if (!HandleAllocated())
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMin = min_;
    si.nMax = max_;
    // SetPageSize keeps pageSize_ at 0 or above, so the UINT cast does not wrap.
    si.nPage = static_cast<UINT>(pageSize_);
    si.nPos = position_;
    SetScrollInfo(WindowHandle(), SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (kind_ == Value)
        return;
    kind_ = Value;
    // Swapping width and height turns a 121x17 horizontal bar into a 17x121 vertical one. This is
    // skipped while loading, because form data supplies the bounds.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    if (AMax < AMin)
        throw EInvalidOperation("Scroll bar property out of range");
    // With a valid range the position is forced inside it: SetParams(150, 0, 100) stores 100.
    APosition = std::clamp(APosition, AMin, AMax);
    if (APosition == position_ && AMin == min_ && AMax == max_)
        return;
    // OnChange fires only when the position moved, not for range changes alone. It fires after
    // SendInfo, so the handler sees the updated bar.
    bool moved = APosition != position_;
    min_ = AMin;
    max_ = AMax;
    position_ = APosition;
    SendInfo();
    if (moved)
        Change();
}

void TScrollBar::SetPageSize(int Value)
{
    Value = std::max(Value, 0);
    if (pageSize_ == Value)
        return;
    pageSize_ = Value;
    SendInfo();
}

void TScrollBar::Change() { OnChange(this); }

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

// Starts from the current position and applies the step for the code. It clamps the result to
// min_..max_, lets the OnScroll handler alter scrollPos by reference, then sets it. Example:
// position 95, LargeChange 10, Max 100, scPageDown gives 105, clamped to 100. scEndScroll keeps
// the position.
void TScrollBar::DoScroll(TScrollCode Code, int TrackPos)
{
    int64_t pos = position_;
    switch (Code) {
    case scLineUp: pos -= smallChange_; break;
    case scLineDown: pos += smallChange_; break;
    case scPageUp: pos -= largeChange_; break;
    case scPageDown: pos += largeChange_; break;
    case scPosition:
    case scTrack: pos = TrackPos; break;
    case scTop: pos = min_; break;
    case scBottom: pos = max_; break;
    case scEndScroll: break;
    }
    int scrollPos = ClampToInt(pos, min_, max_);
    Scroll(Code, scrollPos);
    SetPosition(scrollPos);
}

void TScrollBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
        int code = LOWORD(Message.WParam);
        // The cast maps SB_ codes onto TScrollCode by value. Codes above SB_ENDSCROLL are ignored,
        // but the message is still marked as handled.
        if (code <= SB_ENDSCROLL) {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            // The track position is read for every code, but DoScroll uses it only for scPosition
            // and scTrack.
            GetScrollInfo(WindowHandle(), SB_CTL, &si);
            DoScroll(static_cast<TScrollCode>(code), si.nTrackPos);
        }
        Message.Result = 0;
        return;
    }
    TWinControl::Dispatch(Message);
}

void TScrollBar::Publish(TPublisher<TScrollBar>& p)
{
    PublishWinControl(p, {clBtnFace, false, false, true});
    p.Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, sbHorizontal);
    p.Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin, 0);
    p.Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax, 100);
    p.Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition, 0);
    p.Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize, 0);
    p.Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, 1);
    p.Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, 1);
    p.Event("OnChange", &TScrollBar::OnChange);
    p.Event("OnScroll", &TScrollBar::OnScroll);
}

// ---- TControlScrollBar -------------------------------------------------------------------------------------
TControlScrollBar::TControlScrollBar(TScrollBox* Control, TScrollBarKind Kind) : control_(Control), kind_(Kind) {}

void TControlScrollBar::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TControlScrollBar*>(Source)) {
        increment_ = s->increment_;
        visible_ = s->visible_;
        // Range is set before Position so that the copied position is clamped against the copied
        // range. Both go through setters so the box rescrolls its children.
        SetRange(s->range_);
        SetPosition(s->position_);
        return;
    }
    TPersistent::Assign(Source);
}

int TControlScrollBar::ClientSize() const
{
    TRect r = control_->ClientRect();
    return kind_ == sbHorizontal ? r.Width() : r.Height();
}

// A Range of 0 means automatic: the extent of the box's children.
int TControlScrollBar::ScrollRange() const { return range_ > 0 ? range_ : control_->ChildExtent(kind_); }

// Example: range 500 with a client height of 200 gives 300. A range smaller than the client gives
// 0.
int TControlScrollBar::MaxPosition() const { return std::max(0, ScrollRange() - ClientSize()); }

bool TControlScrollBar::IsScrollBarVisible() const { return visible_ && ScrollRange() > ClientSize(); }

void TControlScrollBar::SetRange(int Value)
{
    Value = std::max(Value, 0);
    if (range_ == Value)
        return;
    range_ = Value;
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value)
{
    // Moving from 0 to 40 gives delta -40, which shifts the children 40 pixels up or left. The
    // scroll bars are then updated.
    Value = std::clamp(Value, 0, MaxPosition());
    if (Value == position_)
        return;
    int delta = position_ - Value;
    position_ = Value;
    if (kind_ == sbHorizontal)
        control_->ScrollBy(delta, 0);
    else
        control_->ScrollBy(0, delta);
    control_->UpdateScrollBars();
}

void TControlScrollBar::Publish(TPublisher<TControlScrollBar>& p)
{
    p.Integer("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8);
    p.Integer("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0);
    p.Integer("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0);
    p.Boolean("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
}

// ---- TScrollBox --------------------------------------------------------------------------------------------
TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner), horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical))
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    width_ = 185;
    height_ = 41;
    SetColor(clBtnFace);
}

TScrollBox::~TScrollBox() { Destroying(); }

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    if (borderStyle_ == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollBox::SetBorderStyle(TBorderStyle Value)
{
    if (Value != bsNone)
        Value = bsSingle;
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

// Returns the farthest right or bottom edge of visible unaligned children, in unscrolled
// coordinates. Adding position_ undoes the current shift. Example: a child at Left -40 (unscrolled
// 10), Width 300, scrolled by 50 gives 310.
int TScrollBox::ChildExtent(TScrollBarKind Kind) const
{
    int extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != alNone)
            continue;
        if (Kind == sbHorizontal)
            extent = std::max(extent, c->Left() + c->Width() + horz_->position_);
        else
            extent = std::max(extent, c->Top() + c->Height() + vert_->position_);
    }
    return extent;
}

void TScrollBox::ScrollBy(int DeltaX, int DeltaY)
{
    if (DeltaX == 0 && DeltaY == 0)
        return;
    // Only unaligned children move; aligned ones keep their place. Alignment is held off while
    // they are moved.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == alNone)
            c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    EnableAlign();
    Invalidate();
}

void TScrollBox::ScrollInView(TControl* AControl)
{
    if (!AControl || !ContainsControl(AControl))
        return;
    TRect client = ClientRect();
    // A child before the start scrolls back by its offset. A child past the far edge scrolls
    // forward by the overshoot, but no more than its start, so an oversized child shows its
    // leading edge. Example: client 200, Top 150, Height 100 moves 50 (Top becomes 100); with
    // Height 300 it moves 150 (Top becomes 0).
    auto bring = [](TControlScrollBar* bar, int start, int size, int visible) {
        if (start < 0)
            bar->SetPosition(bar->Position() + start);
        else if (start + size > visible)
            bar->SetPosition(bar->Position() + std::min(start, start + size - visible));
    };
    bring(horz_.get(), AControl->Left(), AControl->Width(), client.Width());
    bring(vert_.get(), AControl->Top(), AControl->Height(), client.Height());
}

void TScrollBox::UpdateScrollBars()
{
    // Calls that come back here while this method runs return at once; for example ScrollBy can
    // move children and trigger AlignControls. The method also does nothing once csDestroying is
    // in the component state.
    if (updating_ || ComponentState().Contains(csDestroying))
        return;
    updating_ = true;
    {
        // Resets the flag even if a call below throws.
        TScopeGuard restore([&] { updating_ = false; });
        // Showing one bar narrows the other's visible size: two rounds settle it.
        for (int round = 0; round < 2; ++round)
            for (TControlScrollBar* bar : {horz_.get(), vert_.get()}) {
                // Keeps the position valid after content shrinks or the client grows. Example:
                // position 300 with a new maximum of 250 stores 250 directly and moves the
                // children 50 back down or right.
                if (bar->position_ > bar->MaxPosition()) {
                    int target = bar->MaxPosition();
                    int delta = bar->position_ - target;
                    bar->position_ = target;
                    ScrollBy(bar->kind_ == sbHorizontal ? delta : 0, bar->kind_ == sbVertical ? delta : 0);
                }
                // Without a window only the clamping is done.
                if (!HandleAllocated())
                    continue;
                bool show = bar->IsScrollBarVisible();
                SCROLLINFO si{};
                si.cbSize = sizeof si;
                si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
                si.nMin = 0;
                // A shown bar gets range 0 to ScrollRange-1 and a page of one client size, so the
                // thumb is proportional. Range 500 with client 200 gives nMax 499 and nPage 200,
                // so the top position is 300, equal to MaxPosition. A hidden bar gets all zeros.
                si.nMax = show ? bar->ScrollRange() - 1 : 0;
                si.nPage = show ? static_cast<UINT>(bar->ClientSize()) : 0;
                si.nPos = bar->position_;
                int which = bar->kind_ == sbHorizontal ? SB_HORZ : SB_VERT;
                SetScrollInfo(WindowHandle(), which, &si, TRUE);
                ShowScrollBar(WindowHandle(), which, show);
            }
    }
}

void TScrollBox::AlignControls(TControl* AControl)
{
    TWinControl::AlignControls(AControl);
    // Aligning changed the children's layout, so the extents and bars are recomputed.
    UpdateScrollBars();
}

void TScrollBox::ScrollMessage(TControlScrollBar* Bar, WPARAM WParam)
{
    // A page step is one client size and a line step is Increment. The thumb codes read the
    // tracking position. Other codes, such as SB_ENDSCROLL, return without scrolling.
    int page = Bar->ClientSize();
    int64_t pos = Bar->position_;
    switch (LOWORD(WParam)) {
    case SB_LINEUP: pos -= Bar->increment_; break;
    case SB_LINEDOWN: pos += Bar->increment_; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(WindowHandle(), Bar->kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si);
        pos = si.nTrackPos;
        break;
    }
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = Bar->MaxPosition(); break;
    default: return;
    }
    Bar->SetPosition(ClampToInt(pos, 0, Bar->MaxPosition()));
}

void TScrollBox::Dispatch(TMessage& Message)
{
    // An LParam of 0 marks a message from the box's own window scroll bars. A scroll bar control
    // child sends its handle in LParam instead, and such messages go on to the default dispatch.
    if ((Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) && Message.LParam == 0) {
        ScrollMessage(Message.Msg == WM_HSCROLL ? horz_.get() : vert_.get(), Message.WParam);
        Message.Result = 0;
        return;
    }
    TWinControl::Dispatch(Message);
}

void TScrollBox::Publish(TPublisher<TScrollBox>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingle);
    // Both bars are published as nested objects, so their Increment, Range, Position and Visible
    // are kept within the box's form data.
    p.Object("HorzScrollBar", &TScrollBox::HorzScrollBar);
    p.Object("VertScrollBar", &TScrollBox::VertScrollBar);
}
