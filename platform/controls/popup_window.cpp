// TNoActivatePopup.
#include "platform/controls/popup_window.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/forms.h"

// Keeps a pop-up from taking the activation. CreateParams makes it a top-most tool window owned by
// its owner's form. ShowAt and HidePopup move it with SWP_NOACTIVATE, and WM_MOUSEACTIVATE is
// answered with MA_NOACTIVATE.
IMPLEMENT_CLASS(TNoActivatePopup)

TNoActivatePopup::TNoActivatePopup(TComponent* AOwner) : TCustomControl(AOwner)
{
    visible_ = false; // shown only through ShowAt: a plain show would activate it
    SetTabStop(false);
}

void TNoActivatePopup::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
    // With no form that has a handle, the window stays unowned.
    Params.WndParent = nullptr;
    // Owned by the form it serves, so it goes with it and never gets its own taskbar button.
    if (auto* control = dynamic_cast<TControl*>(Owner()))
        if (TCustomForm* form = GetParentForm(control); form && form->HandleAllocated())
            Params.WndParent = form->WindowHandle();
}

void TNoActivatePopup::ShowAt(int X, int Y)
{
    // SetBounds keeps the control's bounds in step with the window that SetWindowPos then shows.
    SetBounds(X, Y, Width(), Height());
    SetWindowPos(Handle(), HWND_TOPMOST, X, Y, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    visible_ = true;
}

void TNoActivatePopup::HidePopup()
{
    visible_ = false;
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

bool TNoActivatePopup::PoppedUp() const
{
    // Reads the window's real visibility, not visible_.
    return HandleAllocated() && IsWindowVisible(WindowHandle());
}

void TNoActivatePopup::Dispatch(TMessage& Message)
{
    // Answered here and not passed on, so a click leaves the active window as it was.
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    TCustomControl::Dispatch(Message);
}
