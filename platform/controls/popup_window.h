// TNoActivatePopup: a pop-up window that never takes the activation from the form it serves (a drop-down list, a
// picker). It lies above all other windows, is shown and hidden without activation changes, and a click on it
// leaves the active window and the focus where they were.
#pragma once

#include "platform/controls/controls.h"

class TNoActivatePopup : public TCustomControl {
    DECLARE_CLASS(TNoActivatePopup, TCustomControl)
public:
    explicit TNoActivatePopup(TComponent* AOwner);

    // Shows the window with its top-left corner at the screen point (X, Y), top-most, without activating it.
    void ShowAt(int X, int Y);
    // Hides it, again without activation changes.
    void HidePopup();
    bool PoppedUp() const;

protected:
    // A top-most tool window with a thin border, owned by the form of the popup's owner.
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
};
