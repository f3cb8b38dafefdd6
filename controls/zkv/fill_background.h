// TZKVFillBackground: a windowless control that paints a TZKVBackground over its bounds.
#pragma once

#include "controls/zkv/zkv_controls.h"

class TZKVBackground;

class TZKVFillBackground : public TZKVGraphicControl {
    DECLARE_CLASS(TZKVFillBackground, TZKVGraphicControl)
public:
    explicit TZKVFillBackground(TComponent* AOwner);
    ~TZKVFillBackground() override;
    static void Publish(TPublisher<TZKVFillBackground>& p);

    // The background painted; none paints nothing. The control joins the background's client list.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZKVBackground* background_ = nullptr;
    bool autoSize_ = false;
};
