// TCustomEditAndBtn: a single-line edit with a speed button at its right edge, showing both controls' properties
// and events as its own; TEditAndDial: the button asks the telephony service to dial the edit's number.
#pragma once

#include <string>

#include "platform/controls/buttons.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"

// Any program that includes this header links the control, so form data can name it.
extern const char kEditAndDialLinked;
[[gnu::used]] static const char* const kEditAndDialLink = &kEditAndDialLinked;

// The control's layout for a size: at least 24 high; the edit from the left edge, 30 narrower than the
// control; the button 24 wide at the right edge, 6 pixels from the edit.
struct TEditAndBtnLayout {
    int Height = 0;
    TRect Edit;
    TRect Button;
};
TEditAndBtnLayout LayoutEditAndBtn(int Width, int Height);

class TCustomEditAndBtn : public TWinControl {
    DECLARE_CLASS(TCustomEditAndBtn, TWinControl)
public:
    explicit TCustomEditAndBtn(TComponent* AOwner);
    ~TCustomEditAndBtn() override;

    TEdit* Edit() const { return edit_; }
    TSpeedButton* Button() const { return button_; }

    // The edit's properties.
    std::string Text() const { return edit_->Text(); }
    void SetText(const std::string& Value) { edit_->SetText(Value); }
    bool AutoSelect() const { return edit_->AutoSelect(); }
    void SetAutoSelect(bool Value) { edit_->SetAutoSelect(Value); }
    TEditCharCase CharCase() const { return edit_->CharCase(); }
    void SetCharCase(TEditCharCase Value) { edit_->SetCharCase(Value); }
    TColor EditColor() const { return edit_->Color(); }
    void SetEditColor(TColor Value) { edit_->SetColor(Value); }
    bool Ctl3D() const { return edit_->Ctl3D(); }
    void SetCtl3D(bool Value) { edit_->SetCtl3D(Value); }
    TCursor EditDragCursor() const { return edit_->DragCursor(); }
    void SetEditDragCursor(TCursor Value) { edit_->SetDragCursor(Value); }
    TDragMode EditDragMode() const { return edit_->DragMode(); }
    void SetEditDragMode(TDragMode Value) { edit_->SetDragMode(Value); }
    TFont* EditFont() const { return edit_->Font(); }
    bool HideSelection() const { return edit_->HideSelection(); }
    void SetHideSelection(bool Value) { edit_->SetHideSelection(Value); }
    int MaxLength() const { return edit_->MaxLength(); }
    void SetMaxLength(int Value) { edit_->SetMaxLength(Value); }
    bool EditParentColor() const { return edit_->ParentColor(); }
    void SetEditParentColor(bool Value) { edit_->SetParentColor(Value); }
    bool EditParentFont() const { return edit_->ParentFont(); }
    void SetEditParentFont(bool Value) { edit_->SetParentFont(Value); }
    bool EditParentShowHint() const { return edit_->ParentShowHint(); }
    void SetEditParentShowHint(bool Value) { edit_->SetParentShowHint(Value); }
    bool ReadOnly() const { return edit_->ReadOnly(); }
    void SetReadOnly(bool Value) { edit_->SetReadOnly(Value); }
    bool EditShowHint() const { return edit_->ShowHint(); }
    void SetEditShowHint(bool Value) { edit_->SetShowHint(Value); }
    bool EditTabStop() const { return edit_->TabStop(); }
    void SetEditTabStop(bool Value) { edit_->SetTabStop(Value); }

    // The button's properties.
    TBitmap* ButtonGlyph() const { return button_->Glyph(); }
    virtual void SetButtonGlyph(const TBitmap* Value) { button_->SetGlyph(Value); }
    int ButtonNumGlyphs() const { return button_->NumGlyphs(); }
    void SetButtonNumGlyphs(int Value) { button_->SetNumGlyphs(Value); }
    const std::string& ButtonHint() const { return button_->Hint(); }
    void SetButtonHint(const std::string& Value) { button_->SetHint(Value); }
    bool ButtonVisible() const { return button_->Visible(); }
    void SetButtonVisible(bool Value) { button_->SetVisible(Value); }
    bool ButtonEnabled() const { return buttonEnabled_; }
    void SetButtonEnabled(bool Value);
    // A key with its shift state in the edit that works as a press of the button.
    TShortCut ButtonShortCut() const { return buttonShortCut_; }
    void SetButtonShortCut(TShortCut Value) { buttonShortCut_ = Value; }

    // The button's and the edit's events, each fired with this control as Sender (OnEnter, OnExit, OnClick,
    // OnDblClick, the key, mouse and drag events are this control's own fields).
    TMouseEvent OnButtonMouseDown;
    TMouseMoveEvent OnButtonMouseMove;
    TMouseEvent OnButtonMouseUp;
    TNotifyEvent OnChange;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetName(const std::string& NewName) override;

protected:
    // A press of the button: fires the unpublished button-click event.
    virtual void ButtonClick(TObject* Sender);
    virtual void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void EditChange(TObject* Sender);
    virtual void EditClick(TObject* Sender);
    virtual void EditDblClick(TObject* Sender);
    virtual void EditDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    virtual void EditDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void EditEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    virtual void EditEnter(TObject* Sender);
    virtual void EditExit(TObject* Sender);
    // The button's shortcut presses the button, unless it is one of the edit's own editing keys (paste, copy,
    // cut, undo): those stay with the edit. Then the key goes on and OnKeyDown fires.
    virtual void EditKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void EditKeyPress(TObject* Sender, wchar_t& Key);
    virtual void EditKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void EditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void EditMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void EditMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void EditStartDrag(TObject* Sender, TDragObject*& DragObject);

    TNotifyEvent onButtonClick_;

private:
    void LayOut();

    bool buttonEnabled_ = true;
    TSpeedButton* button_ = nullptr; // owned
    TEdit* edit_ = nullptr; // owned
    TShortCut buttonShortCut_ = scNone;
};

enum TEditAndDialBtnKind { dkCustom, dkStandard };
DECLARE_ENUM_NAMES(TEditAndDialBtnKind, "dkCustom", "dkStandard")

// Asked before dialling; may set the called party (a name the telephony service shows).
using TBeforeDialEvent = TEvent<void(TObject* Sender, std::string& CalledParty)>;

class TEditAndDial : public TCustomEditAndBtn {
    DECLARE_CLASS(TEditAndDial, TCustomEditAndBtn)
public:
    explicit TEditAndDial(TComponent* AOwner);
    static void Publish(TPublisher<TEditAndDial>& p);

    TEditAndDialBtnKind ButtonKind() const { return buttonKind_; }
    // dkStandard loads the standard glyph (bitmap "DIAL", normal and disabled image side by side).
    void SetButtonKind(TEditAndDialBtnKind Value);
    // Assigning a glyph of one's own makes the kind dkCustom.
    void SetButtonGlyph(const TBitmap* Value) override;

    TBeforeDialEvent BeforeDial;
    // Told after the telephony service took the request, so the window can say that it went off.
    TNotifyEvent AfterDial;

    // Asks the telephony service to dial the edit's text as typed (the dialler reads the number), with the called party
    // from BeforeDial. A missing or refusing service raises ETelephonyError, which the application shows.
    void Dial();

protected:
    void ButtonClick(TObject* Sender) override;
    virtual void LoadStandardGlyph();
    virtual std::string CalledParty();

private:
    TEditAndDialBtnKind buttonKind_ = dkStandard;
};
