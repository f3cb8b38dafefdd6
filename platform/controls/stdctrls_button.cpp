// Push, check and radio buttons over the system's button window.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/rtl/strings.h"

#include <functional>

// ---- TButtonControl ----------------------------------------------------------------------------------------
TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // Clicks come from the window's BN_CLICKED, not from the mouse messages.
    controlStyle_.Exclude(csClickEvents);
    color_ = clBtnFace;
    parentColor_ = false;
    SetTabStop(true);
}

// Two cases are handled before the base class sees the message. A double-click is rewritten as a
// plain press, so each quick click counts as a click. The color notifications set the text color
// from Font and the background from Color, and return a brush of that color; these do not reach
// TWinControl.
void TButtonControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONDBLCLK:
            // A quick second click is a click, not a double click, for a button.
            Message.Msg = WM_LBUTTONDOWN;
            break;
        case CN_CTLCOLORBTN:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            // The stock DC_BRUSH paints with the color SetDCBrushColor gave it just above, so the
            // window's background takes Color without a brush of our own to keep or free.
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

// ---- TButton -----------------------------------------------------------------------------------------------
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 75;
    height_ = 25;
}

void TButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    Params.Style |= BS_PUSHBUTTON;
}

void TButton::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    // The new window was made with BS_PUSHBUTTON, so the cache is reset to match it. Without this,
    // a recreated window could keep a stale true, SetButtonStyle would send nothing, and the
    // default frame would be lost.
    shownDefault_ = false;
    SetButtonStyle(IsActive());
}

// A focused button on the form decides alone: only it is active. With no focused button, Default
// decides. Example: the default OK with Cancel focused gives false for OK and true for Cancel.
bool TButton::IsActive() const
{
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (auto* b = dynamic_cast<TButton*>(focused); b && b->Focused())
        return b == this;
    return default_;
}

void TButton::SetDefault(bool Value)
{
    if (default_ == Value)
        return;
    default_ = Value;
    // Without a window the frame is set later, by InitializeHandle.
    if (HandleAllocated())
        SetButtonStyle(IsActive());
}

void TButton::SetButtonStyle(bool ADefault)
{
    // shownDefault_ caches the frame on screen, so repeated calls with the same value send
    // nothing.
    if (!HandleAllocated() || shownDefault_ == ADefault)
        return;
    shownDefault_ = ADefault;
    SendMessageW(WindowHandle(), BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

// If Focus belongs to a TButton, only that button shows the frame; otherwise, including a null
// Focus, each button shows its own Default. The walk descends into every TWinControl child, so
// buttons on nested panels are reached too.
void UpdateDefaultButtons(TWinControl* Root, HWND Focus)
{
    TWinControl* focusControl = Focus ? TWinControl::FindOwnControl(Focus) : nullptr;
    auto* focusButton = dynamic_cast<TButton*>(focusControl);
    // A std::function lets the lambda call itself.
    std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            if (auto* b = dynamic_cast<TButton*>(w->Controls(i)))
                b->SetButtonStyle(focusButton ? b == focusButton : b->Default());
            if (auto* inner = dynamic_cast<TWinControl*>(w->Controls(i)))
                walk(inner);
        }
    };
    walk(Root);
}

void TButton::Click()
{
    // The form gets this button's ModalResult before the click event runs.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            // Notifications other than BN_CLICKED are dropped here and never reach the base class.
            if (HIWORD(Message.WParam) == BN_CLICKED)
                Click();
            return;
        case CM_DIALOGKEY: {
            WORD key = static_cast<WORD>(Message.WParam);
            // GetKeyState is negative while a key is down, so all three being non-negative means
            // no Shift, Ctrl or Alt is held.
            bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
            // Enter clicks only the active button and Escape only a Cancel button; CanFocus leaves
            // out buttons that cannot take the focus. Result 1 marks the key as used, while 0 lets
            // it go on to others.
            if (plain && ((key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && cancel_)) && CanFocus()) {
                Click();
                Message.Result = 1;
                return;
            }
            Message.Result = 0;
            return;
        }
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                Click();
                Message.Result = 1;
            }
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // The base runs first. Then the window now holding the focus is worked out: this one
            // on WM_SETFOCUS, or the one named in WParam on WM_KILLFOCUS, which may be null or
            // outside the form. The form's frames are redrawn for it.
            TButtonControl::Dispatch(Message);
            HWND focus = Message.Msg == WM_SETFOCUS ? WindowHandle() : reinterpret_cast<HWND>(Message.WParam);
            if (TCustomForm* form = GetParentForm(this))
                UpdateDefaultButtons(form, focus);
            return;
        }
    }
    TButtonControl::Dispatch(Message);
}

void TButton::Publish(TPublisher<TButton>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    PublishCaption(p);
    p.Boolean("Default", &TButton::Default, &TButton::SetDefault, false);
    p.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
    p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
}

// ---- TCustomCheckBox ---------------------------------------------------------------------------------------
TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 97;
    height_ = 17;
}

void TCustomCheckBox::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    // The state is ours: the window only shows it.
    Params.Style |= BS_3STATE | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

void TCustomCheckBox::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    // The three TCheckBoxState values go in order as unchecked, checked and grayed, the same as
    // BM_SETCHECK's 0, 1 and 2, so state_ is passed through as it is.
    SendMessageW(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    // BS_LEFTTEXT is set only when the window is made, so the window is rebuilt.
    RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value)
        return;
    state_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
    // A state change made by the program clicks too, but not while clicksDisabled_ is above zero
    // or while form data is being read.
    if (clicksDisabled_ == 0 && !ComponentState().Contains(csLoading))
        Click();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, unchecked and
// checked alternate.
void TCustomCheckBox::Toggle()
{
    switch (state_) {
        case cbUnchecked:
            SetState(allowGrayed_ ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCustomCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            if (HIWORD(Message.WParam) == BN_CLICKED)
                Toggle();
            return;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                // The toggle needs the focus to have actually arrived.
                if (Focused())
                    Toggle();
                Message.Result = 1;
            }
            return;
    }
    TButtonControl::Dispatch(Message);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    PublishCaption(p);
    p.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, taRightJustify);
    p.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
    // Checked is not stored, because State, stored below, holds the same value.
    p.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false).Stored(false);
    p.Enum("State", &TCheckBox::State, &TCheckBox::SetState, cbUnchecked);
}

// ---- TRadioButton ------------------------------------------------------------------------------------------
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 113;
    height_ = 17;
    // A radio button takes a tab stop only while checked, see SetChecked, so Tab reaches only the
    // checked one among its neighbours.
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    // BS_RADIOBUTTON does not check itself; the check comes only from SetChecked.
    Params.Style |= BS_RADIOBUTTON | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

void TRadioButton::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    SendMessageW(WindowHandle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value)
        return;
    // The siblings' SetChecked(false) returns before this loop and before Click, so it does not
    // recurse. Only radio buttons with the same parent are affected.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(parent->Controls(i)); r && r != this)
                r->SetChecked(false);
    // Only checking clicks; unchecking, here or in a sibling, is silent.
    if (clicksDisabled_ == 0 && !ComponentState().Contains(csLoading))
        Click();
}

void TRadioButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            if (HIWORD(Message.WParam) == BN_CLICKED)
                SetChecked(true);
            else if (HIWORD(Message.WParam) == BN_DOUBLECLICKED)
                DblClick();
            return;
        case WM_SETFOCUS:
            // A radio button reached with the keyboard (arrows, Tab) is checked, as Windows' own buttons do it;
            // one being clicked gets its check from the click.
            TButtonControl::Dispatch(Message);
            // Mouse capture or a held left button means a click is under way, and that click will
            // do the checking itself.
            if (!checked_ && GetCapture() != WindowHandle() && GetKeyState(VK_LBUTTON) >= 0)
                SetChecked(true);
            return;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                // The check needs the focus to have actually arrived.
                if (Focused())
                    SetChecked(true);
                Message.Result = 1;
            }
            return;
    }
    TButtonControl::Dispatch(Message);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p)
{
    // The published tabStop default is false, as the constructor sets it.
    PublishWinControl(p, {.color = clBtnFace, .tabStop = false});
    PublishCaption(p);
    p.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify);
    p.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
}
