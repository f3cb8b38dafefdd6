// TPopupWindow.
#include "controls/lx/lx_popup_window.h"

#include "platform/classes/typinfo.h"

// Implements the drop-down window's close: it tells OnCloseUp whether the value was accepted, then
// hides itself.
IMPLEMENT_CLASS(TPopupWindow)

TPopupWindow::TPopupWindow(TComponent* AOwner) : TNoActivatePopup(AOwner) {}

void TPopupWindow::CloseUp(bool Accept)
{
    if (OnCloseUp)
        OnCloseUp(Accept);
    HidePopup();
}
