// TLxSpinEdit: a number edit with a diagonal up/down button (TLxSpinButton) that auto-repeats while held, or
// standard up-down arrows; the arrow keys and the mouse wheel step it too.
#pragma once

#include <memory>
#include <string>

// Form data makes the class by name: a source that includes this header links it.
extern const char kLxSpinEditLinked;
[[gnu::used]] static const char* const kLxSpinEditLink = &kLxSpinEditLinked;

#include "platform/controls/comctrls.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"

enum TSpinButtonState { sbNotDown, sbTopDown, sbBottomDown };
enum TValueType { vtInteger, vtFloat };
DECLARE_ENUM_NAMES(TValueType, "vtInteger", "vtFloat")
enum TSpinButtonKind { bkStandard, bkDiagonal };
DECLARE_ENUM_NAMES(TSpinButtonKind, "bkStandard", "bkDiagonal")

// A square cut by the bottom-left to top-right diagonal into an up (top) and a down (bottom) half.
class TLxSpinButton : public TGraphicControl {
    DECLARE_CLASS(TLxSpinButton, TGraphicControl)
public:
    explicit TLxSpinButton(TComponent* AOwner);
    ~TLxSpinButton() override;

    TBitmap* UpGlyph() const { return upGlyph_.get(); }
    // Null restores the drawn default.
    void SetUpGlyph(const TBitmap* Value);
    TBitmap* DownGlyph() const { return downGlyph_.get(); }
    void SetDownGlyph(const TBitmap* Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    TSpinButtonState State() const { return state_; }
    // Interval of the repeat timer; 0 while none runs.
    unsigned RepeatInterval() const;
    // True when the point lies on or above the diagonal (the up half).
    bool InTopHalf(int X, int Y) const;

    TNotifyEvent OnTopClick;
    TNotifyEvent OnBottomClick;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    // Fires the repeat timer's tick now (tests drive auto-repeat this way).
    void TimerTick(TObject* Sender);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SetState(TSpinButtonState Value);
    void FireClick(TSpinButtonState Half);
    void StopRepeat();
    void DrawFace(TCanvas* C, TSpinButtonState Pressed);

    std::unique_ptr<TBitmap> upGlyph_, downGlyph_;
    std::unique_ptr<TBitmap> faces_[3];
    TSize facesSize_{};
    bool facesEnabled_ = true;
    bool invalid_ = true;
    TSpinButtonState state_ = sbNotDown;
    TSpinButtonState firstDown_ = sbNotDown;
    bool dragging_ = false;
    TWinControl* focusControl_ = nullptr;
    TTimer* timer_ = nullptr;
};

// The system's up-down arrows reporting single steps: the position always goes back to 0.
class TLxUpDown : public TUpDown {
    DECLARE_CLASS(TLxUpDown, TUpDown)
public:
    explicit TLxUpDown(TComponent* AOwner);
    // The width of the arrows: the system's scroll-bar width, at most 15.
    static int SpinWidth();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Click(TUDBtnType Button) override;

private:
    bool clicking_ = false;
};

class TLxSpinEdit : public TCustomEdit {
    DECLARE_CLASS(TLxSpinEdit, TCustomEdit)
public:
    explicit TLxSpinEdit(TComponent* AOwner);
    ~TLxSpinEdit() override;

    double Value() const;
    void SetValue(double Value);
    int AsInteger() const;
    double MinValue() const { return minValue_; }
    void SetMinValue(double Value) { minValue_ = Value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double Value) { maxValue_ = Value; }
    double Increment() const { return increment_; }
    void SetIncrement(double Value) { increment_ = Value; }
    int Decimal() const { return decimal_; }
    void SetDecimal(int Value);
    TValueType ValueType() const { return valueType_; }
    void SetValueType(TValueType Value);
    TSpinButtonKind ButtonKind() const { return buttonKind_; }
    void SetButtonKind(TSpinButtonKind Value);
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool Value) { arrowKeys_ = Value; }
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The diagonal button, or null with the standard kind.
    TLxSpinButton* Button() const { return button_; }
    // The up-down arrows of the standard kind, or null.
    TLxUpDown* UpDown() const { return upDown_; }

    TNotifyEvent OnTopClick;
    TNotifyEvent OnBottomClick;

    virtual bool AcceptsSpinKey(wchar_t Key);
    virtual void StepUp();
    virtual void StepDown();
    // The value after the range rule (equal limits: no limit).
    double CheckValue(double Value) const;

    void Dispatch(TMessage& Message) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    static void Publish(TPublisher<TLxSpinEdit>& p);

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void DoExit() override;
    void Change() override;
    bool IsValidText(const std::string& Text) const;

private:
    void Step(double Delta, TNotifyEvent& Event);
    void PlaceButtons();
    void RecreateButtons();
    int MinHeight();

    double minValue_ = 0, maxValue_ = 0, increment_ = 1;
    int decimal_ = 2;
    TValueType valueType_ = vtInteger;
    TSpinButtonKind buttonKind_ = bkDiagonal;
    bool arrowKeys_ = true;
    bool editorEnabled_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool changing_ = false;
    int wheelDelta_ = 0; // wheel turning not yet a whole notch
    TCustomControl* host_ = nullptr;
    TLxSpinButton* button_ = nullptr;
    TLxUpDown* upDown_ = nullptr;
};
