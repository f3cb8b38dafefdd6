// TLxTrayIcon: the notification-area icon with its mouse events, popup menu and animation.
#include "controls/lx/lx_tray_icon.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/window_proc.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TLxTrayIcon)

namespace {

// The id of the one window timer on the hidden window; its WM_TIMER messages advance the animation
// frames.
constexpr UINT_PTR kAnimationTimer = 1;

// A negative GetKeyState result means the key is down. The state is read when the callback is
// handled, because the shell's message carries no modifier keys.
TShiftState KeyShiftState()
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}

// Adds a button or double-click flag for one event. s is a copy, so the caller's keyboard-only
// shift state stays as it was.
TShiftState With(TShiftState s, TShiftStateItem item)
{
    return s.Include(item);
}

} // namespace

TLxTrayIcon::TLxTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), icon_(std::make_unique<TIcon>()), icons_(std::make_unique<TIconList>())
{
    // A top-level hidden window: it hears the shell's "TaskbarCreated" broadcast.
    window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    notify_ = std::make_unique<TNotifyIcon>(window_, 0, CallbackMessage);
    // Edits of either the single icon or the frame list go through IconChanged, which refreshes,
    // shows or hides the shell icon.
    icon_->OnChange = TNotifyEvent(this, &TLxTrayIcon::IconChanged);
    icons_->OnChange = TNotifyEvent(this, &TLxTrayIcon::IconChanged);
}

TLxTrayIcon::~TLxTrayIcon()
{
    // destroying_ is set first, so IconChanged and AnimationTick return at once. Clearing
    // animated_ lets UpdateTimer kill the frame timer before the shell icon is removed and the
    // hidden window is freed.
    destroying_ = true;
    enabled_ = false;
    icon_->OnChange = {};
    icons_->OnChange = {};
    animated_ = false;
    UpdateTimer();
    notify_->Hide();
    notify_.reset();
    DeallocateHWnd(window_);
}

void TLxTrayIcon::Publish(TPublisher<TLxTrayIcon>& p)
{
    using C = TLxTrayIcon;
    p.Boolean("Active", &C::Active, &C::SetActive, true);
    p.Boolean("Enabled", &C::Enabled, &C::SetEnabled, true);
    p.String("Hint", &C::Hint, &C::SetHint);
    p.Object("Icon", &C::Icon);
    p.Object("Icons", &C::Icons);
    p.Boolean("Animated", &C::Animated, &C::SetAnimated, false);
    p.Integer("Interval", &C::Interval, &C::SetInterval, 150);
    p.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    p.Boolean("ShowDesign", &C::ShowDesign, &C::SetShowDesign, false);
    p.Event("OnClick", &C::OnClick);
    p.Event("OnMouseDown", &C::OnMouseDown);
    p.Event("OnMouseUp", &C::OnMouseUp);
    p.Event("OnMouseMove", &C::OnMouseMove);
    p.Event("OnDblClick", &C::OnDblClick);
}

void TLxTrayIcon::Loaded()
{
    TComponent::Loaded();
    // While loading, SetAnimated only records the wish. It is applied here, once Icons has been
    // read, so an empty list keeps animation off; then the icon is shown unless at design time.
    if (animatedWanted_)
        SetAnimated(true);
    if (active_ && !ComponentState().Contains(csDesigning))
        ActivateIcon();
}

void TLxTrayIcon::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The popup menu is only referred to, not owned. When it is freed, the pointer is cleared so
    // ShowPopup and DblClick do not touch it.
    if (Operation == opRemove && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

void TLxTrayIcon::SetActive(bool Value)
{
    if (active_ == Value)
        return;
    active_ = Value;
    // While loading, the value is only stored, and Loaded shows the icon. At design time,
    // IconChanged follows ShowDesign instead of Active.
    if (Loading() || ComponentState().Contains(csDesigning))
        return;
    if (Value)
        ActivateIcon();
    else
        DeactivateIcon();
}

void TLxTrayIcon::SetHint(const std::string& Value)
{
    if (hint_ == Value)
        return;
    hint_ = Value;
    IconChanged();
}

void TLxTrayIcon::SetInterval(unsigned Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    // SetTimer with the same id replaces the running period. An interval of 0 becomes 1 ms.
    if (timer_)
        SetTimer(window_, kAnimationTimer, std::max(interval_, 1u), nullptr);
}

void TLxTrayIcon::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_ == Value)
        return;
    if (popupMenu_)
        RemoveFreeNotification(popupMenu_);
    popupMenu_ = Value;
    if (popupMenu_)
        FreeNotification(popupMenu_);
}

void TLxTrayIcon::SetAnimated(bool Value)
{
    if (Loading()) {
        animatedWanted_ = Value;
        return;
    }
    // Animation turns on only when Icons has frames: SetAnimated(true) with an empty list leaves
    // animated_ false. Either way, frame 0 is shown next.
    bool want = Value && icons_->Count() > 0;
    if (want != animated_) {
        animated_ = want;
        UpdateTimer();
    }
    frame_ = 0;
    IconChanged();
}

TIcon* TLxTrayIcon::CurrentIcon() const
{
    if (animated_ && icons_->Count() > 0)
        return icons_->Get(std::clamp(frame_, 0, icons_->Count() - 1));
    return icon_.get();
}

std::string TLxTrayIcon::TipText() const
{
    std::wstring tip = Utf8ToUtf16(GetShortHint(hint_));
    // The length is counted in UTF-16 units. Example: a 70-unit hint whose 63rd unit opens a
    // surrogate pair is cut to 62 units; otherwise it is cut to 63.
    if (tip.size() > MaxTipLength) {
        size_t n = MaxTipLength;
        if (IS_HIGH_SURROGATE(tip[n - 1]))
            --n; // never half a character
        tip.resize(n);
    }
    return Utf16ToUtf8(tip);
}

void TLxTrayIcon::UpdateNotifyData()
{
    TIcon* icon = CurrentIcon();
    // An empty icon reaches the shell as a null handle.
    notify_->SetIcon(icon && !icon->Empty() ? icon->Handle() : nullptr);
    notify_->SetTip(TipText());
}

void TLxTrayIcon::ActivateIcon()
{
    // Hiding first makes a second call re-add the icon from scratch. The press flags are cleared
    // so that a button-up from before cannot become a click.
    DeactivateIcon();
    TIcon* icon = CurrentIcon();
    if (!icon || icon->Empty())
        return; // an empty icon is never shown
    leftPressed_ = rightPressed_ = false;
    UpdateNotifyData();
    notify_->Show();
    // The timer is evaluated only after Show, because UpdateTimer starts frames only while the
    // shell holds the icon.
    UpdateTimer();
}

void TLxTrayIcon::DeactivateIcon()
{
    notify_->Hide();
    leftPressed_ = rightPressed_ = false;
    UpdateTimer();
}

void TLxTrayIcon::IconChanged(TObject*)
{
    // Emptying Icons stops the animation even while loading or destroying, so no tick runs on an
    // empty list.
    if (icons_->Count() == 0 && animated_) {
        animated_ = false;
        UpdateTimer();
    }
    if (destroying_ || Loading())
        return;
    // A visible icon is refreshed, or hidden when the current icon has become empty. A hidden one
    // is shown when it should be: at design time if ShowDesign is set, otherwise if Active is set.
    if (notify_->Visible()) {
        TIcon* icon = CurrentIcon();
        if (!icon || icon->Empty())
            DeactivateIcon();
        else
            UpdateNotifyData();
    } else if (ComponentState().Contains(csDesigning) ? showDesign_ : active_) {
        ActivateIcon();
    }
}

void TLxTrayIcon::UpdateTimer()
{
    // Frames advance only while there is an icon to show them on.
    bool want = animated_ && !destroying_ && notify_ && notify_->Visible();
    if (want && !timer_)
        timer_ = SetTimer(window_, kAnimationTimer, std::max(interval_, 1u), nullptr) != 0;
    else if (!want && timer_) {
        KillTimer(window_, kAnimationTimer);
        timer_ = false;
    }
}

void TLxTrayIcon::AnimationTick()
{
    if (destroying_ || !animated_)
        return;
    ++frame_;
    // The frames wrap round. With 3 icons and frame 0 set by SetAnimated, the ticks show 1, 2, 0,
    // 1.
    if (frame_ >= icons_->Count())
        frame_ = 0;
    IconChanged();
}

void TLxTrayIcon::WndProc(TMessage& Message)
{
    try {
        // When HandleTaskbarCreated claims the message, the frame timer is re-evaluated against
        // the icon's visibility.
        if (notify_ && notify_->HandleTaskbarCreated(Message.Msg)) {
            UpdateTimer();
            Message.Result = 0;
            return;
        }
        if (Message.Msg == WM_TIMER && Message.WParam == kAnimationTimer) {
            AnimationTick();
            return;
        }
        // Mouse callbacks are dropped while Enabled is false and fall through to the default
        // handling below.
        if (Message.Msg == CallbackMessage && enabled_) {
            Callback(static_cast<UINT>(Message.LParam));
            return;
        }
    } catch (...) {
        // An exception from a user handler goes to the application's handler and does not leave
        // the window procedure.
        Application()->HandleException(this);
        return;
    }
    DefaultUtilityHandler(window_, Message);
}

void TLxTrayIcon::Callback(UINT MouseMessage)
{
    // The shell passes only the mouse message, so X and Y are the cursor's screen position when
    // the message is handled.
    POINT pt{};
    GetCursorPos(&pt);
    const TShiftState shift = KeyShiftState();
    switch (MouseMessage) {
        case WM_MOUSEMOVE:
            MouseMove(shift, pt.x, pt.y);
            break;
        case WM_LBUTTONDOWN:
            MouseDown(mbLeft, With(shift, ssLeft), pt.x, pt.y);
            leftPressed_ = true;
            break;
        case WM_LBUTTONUP:
            // A click needs a button-down seen by this icon first. A button-up without one, for
            // example after ActivateIcon cleared the flags, raises only MouseUp.
            if (leftPressed_) {
                leftPressed_ = false;
                Click(mbLeft, With(shift, ssLeft), pt.x, pt.y);
            }
            MouseUp(mbLeft, With(shift, ssLeft), pt.x, pt.y);
            break;
        case WM_LBUTTONDBLCLK:
            // After a double-click, the button-up raises no click, because the previous button-up
            // already cleared leftPressed_.
            DblClick();
            MouseDown(mbLeft, With(shift, ssDouble), pt.x, pt.y);
            break;
        case WM_RBUTTONDOWN:
            MouseDown(mbRight, With(shift, ssRight), pt.x, pt.y);
            rightPressed_ = true;
            break;
        case WM_RBUTTONUP:
            if (rightPressed_) {
                rightPressed_ = false;
                Click(mbRight, With(shift, ssRight), pt.x, pt.y);
            }
            MouseUp(mbRight, With(shift, ssRight), pt.x, pt.y);
            break;
        case WM_RBUTTONDBLCLK:
            MouseDown(mbRight, With(shift, ssDouble), pt.x, pt.y);
            break;
        case WM_MBUTTONDOWN:
            MouseDown(mbMiddle, With(shift, ssMiddle), pt.x, pt.y);
            break;
        case WM_MBUTTONUP:
            MouseUp(mbMiddle, With(shift, ssMiddle), pt.x, pt.y);
            break;
        case WM_MBUTTONDBLCLK:
            MouseDown(mbMiddle, With(shift, ssDouble), pt.x, pt.y);
            break;
        default:
            break;
    }
}

void TLxTrayIcon::Click(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A right click opens the popup menu when ShowPopup can show it. Only otherwise does OnClick
    // fire.
    if (Button == mbRight && ShowPopup(X, Y))
        return;
    OnClick(this, Button, Shift, X, Y);
}

void TLxTrayIcon::DblClick()
{
    if (popupMenu_) {
        TMenuItem* items = popupMenu_->Items();
        for (int i = 0; items && i < items->Count(); ++i) {
            TMenuItem* item = items->Items(i);
            // Only the first default item counts. If it is enabled, it is clicked instead of
            // OnDblClick; if it is disabled, or there is none, OnDblClick fires.
            if (item->Default()) {
                if (item->Enabled()) {
                    item->Click();
                    return;
                }
                break;
            }
        }
    }
    OnDblClick(this);
}

void TLxTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}

void TLxTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}

void TLxTrayIcon::MouseMove(TShiftState Shift, int X, int Y)
{
    OnMouseMove(this, Shift, X, Y);
}

bool TLxTrayIcon::ShowPopup(int X, int Y)
{
    // No menu is shown at design time, while the icon is inactive, without a menu, or when the
    // menu's AutoPopup is off.
    if (ComponentState().Contains(csDesigning) || !active_ || !popupMenu_ || !popupMenu_->AutoPopup())
        return false;
    popupMenu_->SetPopupComponent(this);
    TCustomForm* form = Screen()->ActiveForm() ? Screen()->ActiveForm() : Application()->MainForm();
    // WM_CANCELMODE makes the active or main form drop any mouse capture or mode before the menu
    // takes over.
    if (form && form->HandleAllocated())
        SendMessageW(form->WindowHandle(), WM_CANCELMODE, 0, 0);
    // A menu of a window that is not in the foreground would not close when the user clicks elsewhere.
    if (IsWindowEnabled(window_))
        SetForegroundWindow(window_);
    // Messages already queued are handled before the menu opens.
    Application()->ProcessMessages();
    popupMenu_->Popup(X, Y);
    PostMessageW(window_, WM_NULL, 0, 0);
    return true;
}
