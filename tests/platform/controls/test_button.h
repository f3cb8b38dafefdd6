// A small button for the control tests: a window control that sets its form's ModalResult when clicked.
#pragma once

#include "platform/controls/forms.h"

class TTestButton : public TCustomControl {
public:
    explicit TTestButton(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 75, 25); }
    TModalResult ModalResult = mrNone;
    void Click() override
    {
        TCustomControl::Click();
        if (ModalResult != mrNone)
            if (TCustomForm* f = GetParentForm(this))
                f->SetModalResult(ModalResult);
    }
};
