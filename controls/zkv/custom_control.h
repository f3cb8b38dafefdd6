// TZKVCustomControl: the base of the control set's windowed painted controls (button, check box, radio button).
#pragma once

#include "platform/controls/controls.h"

class TZKVBackground;

class TZKVCustomControl : public TCustomControl {
    DECLARE_CLASS(TZKVCustomControl, TCustomControl)
public:
    explicit TZKVCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {}
    ~TZKVCustomControl() override;

    // Painted under the content; none: clBtnFace. The control joins the background's client list.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);

protected:
    // The background (or clBtnFace) over the whole client area; descendants paint on top.
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZKVBackground* background_ = nullptr;
};
