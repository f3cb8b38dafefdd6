// TZKVCheckbox and TZKVRadiobutton: painted check boxes and radio buttons in three looks.
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/custom_control.h"
#include "controls/zkv/paint_objects.h"
#include "platform/controls/stdctrls.h"

enum TZKVButtonTypeB { bPascal, bNormal, bButton };
DECLARE_ENUM_NAMES(TZKVButtonTypeB, "bPascal", "bNormal", "bButton")

// What the check box and the radio button share: box, caption, colours, the pressed look and focus.
class TZKVCheckControl : public TZKVCustomControl {
    DECLARE_CLASS(TZKVCheckControl, TZKVCustomControl)
public:
    explicit TZKVCheckControl(TComponent* AOwner);
    ~TZKVCheckControl() override;

    TColor CheckMarkColor() const { return checkMarkColor_; }
    void SetCheckMarkColor(TColor Value);
    TColor CheckBoxColor() const { return checkBoxColor_; }
    void SetCheckBoxColor(TColor Value);
    bool TransparentCheckbox() const { return transparentCheckbox_; }
    void SetTransparentCheckbox(bool Value);
    TZKVButtonTypeB ButtonType() const { return buttonType_; }
    virtual void SetButtonType(TZKVButtonTypeB Value);
    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value) { font3D_->Assign(Value); }
    TZKVFrame* Frame() const { return frame_.get(); }
    // The pressed look while the mouse or Space holds the control.
    bool Down() const { return down_; }
    virtual void SetDown(bool Value) { down_ = Value; }
    bool HasFocusMark() const { return focused_; }

protected:
    // The box, its frame and the caption; returns the box for the mark.
    TRect PaintBoxAndCaption(bool Checked);
    // The box's fill and frame.
    virtual void PaintBox(TRect Box, bool Checked);
    void PaintFocus();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void SetTextBuf(const std::string& Value) override;
    void Dispatch(TMessage& Message) override;
    // The control was released over itself (mouse inside, or Space).
    virtual void Released() = 0;
    // Alt and the caption's underlined letter: the check box toggles, the radio button is checked.
    virtual void Accelerated() { Released(); }

    bool focused_ = false;

private:
    bool Inside(int X, int Y) const { return X >= 0 && X <= Width() && Y >= 0 && Y <= Height(); }

    std::unique_ptr<TZKVFont3D> font3D_;
    std::unique_ptr<TZKVFrame> frame_;
    TColor checkMarkColor_ = clBlack;
    TColor checkBoxColor_ = clWhite;
    bool transparentCheckbox_ = false;
    TZKVButtonTypeB buttonType_ = bPascal;
    bool down_ = false;
    bool tracking_ = false;
};

class TZKVCheckbox : public TZKVCheckControl {
    DECLARE_CLASS(TZKVCheckbox, TZKVCheckControl)
public:
    explicit TZKVCheckbox(TComponent* AOwner) : TZKVCheckControl(AOwner) {}
    static void Publish(TPublisher<TZKVCheckbox>& p);

    TCheckBoxState State() const { return state_; }
    // A change repaints and fires OnClick.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    // Ignored while grayed.
    void SetChecked(bool Value);
    void SetButtonType(TZKVButtonTypeB Value) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Released() override { SetChecked(!Checked()); }

private:
    TCheckBoxState state_ = cbUnchecked;
};

class TZKVRadiobutton : public TZKVCheckControl {
    DECLARE_CLASS(TZKVRadiobutton, TZKVCheckControl)
public:
    explicit TZKVRadiobutton(TComponent* AOwner) : TZKVCheckControl(AOwner) {}
    static void Publish(TPublisher<TZKVRadiobutton>& p);

    bool Checked() const { return checked_; }
    // Checking unchecks the other radio buttons of the same parent and GroupIndex, then fires OnClick.
    void SetChecked(bool Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value) { groupIndex_ = static_cast<unsigned char>(Value); }
    void SetDown(bool Value) override;

protected:
    void Paint() override;
    void PaintBox(TRect Box, bool Checked) override;
    void DoEnter() override;
    void Released() override
    {
        if (!checked_)
            SetChecked(true);
    }

private:
    bool checked_ = false;
    unsigned char groupIndex_ = 0;
};
