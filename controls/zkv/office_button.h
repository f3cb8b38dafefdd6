// TZKVOfficeButton: a windowless rounded button with a small lamp that shows whether the mouse is over it and
// whether it is pressed.
#pragma once

#include <memory>

#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_controls.h"

class TZKVBackground;

class TZKVOfficeButton : public TZKVGraphicControl {
    DECLARE_CLASS(TZKVOfficeButton, TZKVGraphicControl)
public:
    explicit TZKVOfficeButton(TComponent* AOwner);
    ~TZKVOfficeButton() override;
    static void Publish(TPublisher<TZKVOfficeButton>& p);

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { SetColorField(borderColor_, Value); }
    // The lamp while the mouse is not over the button, while pressed over it, and while only over it.
    TColor LedNormal() const { return ledNormal_; }
    void SetLedNormal(TColor Value) { SetColorField(ledNormal_, Value); }
    TColor LedIn() const { return ledIn_; }
    void SetLedIn(TColor Value) { SetColorField(ledIn_, Value); }
    TColor LedOut() const { return ledOut_; }
    void SetLedOut(TColor Value) { SetColorField(ledOut_, Value); }
    // The width and height of the ellipse that rounds the corners; negative values are ignored.
    int RoundSize() const { return roundSize_; }
    void SetRoundSize(int Value);
    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value) { font3D_->Assign(Value); }
    // Painted inside the outline: forward, reversed while pressed over the button.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);

    bool MouseOver() const { return over_; }
    bool Pressed() const { return pressed_; }
    bool PressedOver() const { return pressedOver_; }
    // The lamp's 11 x 11 square in the control, and the colour it shows now.
    TRect LampRect() const;
    TColor LampColor() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SetColorField(TColor& Field, TColor Value);
    void SetFlags(bool Over, bool Pressed, bool PressedOver);
    void MouseEntered() { SetFlags(true, pressed_, pressed_); }
    void MouseLeft() { SetFlags(false, pressed_, false); }
    void DrawLamp(TCanvas* Canvas);

    TColor borderColor_ = 0x808080;
    TColor ledNormal_ = 0x800000;
    TColor ledIn_ = 0xFFFF00;
    TColor ledOut_ = 0x808000;
    int roundSize_ = 20;
    std::unique_ptr<TZKVFont3D> font3D_;
    TZKVBackground* background_ = nullptr;
    bool over_ = false;
    bool pressed_ = false;
    bool pressedOver_ = false;
};
