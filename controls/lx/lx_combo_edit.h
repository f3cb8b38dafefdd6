// The combo edit: a masked edit with a button glued inside its right edge that opens a drop-down window
// (TEditButton, TCustomComboEdit, TComboEdit), and where such a drop-down goes on the screen.
#pragma once

#include <memory>
#include <string>

#include "controls/lx/lx_popup_window.h"
#include "controls/lx/lx_speed_button.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/mask.h"
#include "platform/controls/menus.h"

// Form data makes the edits by class name: a source that includes this header links them.
extern const char kLxComboEditLinked;
[[gnu::used]] static const char* const kLxComboEditLink = &kLxComboEditLinked;

enum TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };
DECLARE_ENUM_NAMES(TGlyphKind, "gkCustom", "gkDefault", "gkDropDown", "gkEllipsis")
enum TPopupAlign { epaRight, epaLeft };
DECLARE_ENUM_NAMES(TPopupAlign, "epaRight", "epaLeft")

// The top-left screen point of a drop-down of PopupSize for an edit at EditRect (screen coordinates) on a
// screen of ScreenSize: below the edit, or above it when it would leave the bottom; its right edges lined up
// (epaRight) or its left edges (epaLeft), and always kept inside the screen's width.
TPoint ComboPopupPos(const TRect& EditRect, TSize PopupSize, TSize ScreenSize, TPopupAlign Align);

// The positions of the three 2 x 2 dots of the ellipsis glyph for a button of ButtonWidth.
struct TEllipsisDots {
    int Width; // of the glyph
    int First, Gap; // left of the first dot, and the space between dots
};
TEllipsisDots EllipsisDots(int ButtonWidth);

// Where an unfocused edit's aligned text starts: ClientWidth and ButtonWidth of the edit, the text's width,
// the edit's left margin; with the popup shown the text always starts at the margin.
int AlignedTextLeft(int ClientWidth, int ButtonWidth, int TextWidth, int Margin, TAlignment Alignment, bool ButtonShown,
                    bool PopupShown);

class TCustomComboEdit;

// The button of a combo edit; a press that closes the shown popup swallows the click that follows it.
class TEditButton : public TLxSpeedButton {
    DECLARE_CLASS(TEditButton, TLxSpeedButton)
public:
    TEditButton(TComponent* AOwner, TCustomComboEdit* Edit);
    void Click() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TCustomComboEdit* edit_;
    bool noAction_ = false;
};

class TCustomComboEdit : public TCustomMaskEdit {
    DECLARE_CLASS(TCustomComboEdit, TCustomMaskEdit)
public:
    explicit TCustomComboEdit(TComponent* AOwner);
    ~TCustomComboEdit() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int Value);
    TGlyphKind GlyphKind() const { return glyphKind_; }
    void SetGlyphKind(TGlyphKind Value);
    TBitmap* Glyph() const { return button_->Glyph(); }
    void SetGlyph(const TBitmap* Value);
    int NumGlyphs() const { return button_->NumGlyphs(); }
    void SetNumGlyphs(int Value) { button_->SetNumGlyphs(Value); }
    const std::string& ButtonHint() const { return button_->Hint(); }
    void SetButtonHint(const std::string& Value) { button_->SetHint(Value); }
    TShortCut ClickKey() const { return clickKey_; }
    void SetClickKey(TShortCut Value) { clickKey_ = Value; }
    bool DirectInput() const { return directInput_; }
    void SetDirectInput(bool Value);
    // Hides the edit's own read-only: this one also keeps the popup shut.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    TPopupAlign PopupAlign() const { return popupAlign_; }
    void SetPopupAlign(TPopupAlign Value) { popupAlign_ = Value; }
    TNotifyEvent OnButtonClick;

    TEditButton* Button() const { return button_; }
    TWinControl* ButtonHost() const { return host_; }
    TPopupWindow* Popup() const { return popup_; }
    bool PopupVisible() const { return popupVisible_; }
    // The lowest height the edit takes: a smaller one is raised to it.
    int MinHeight();

    // Opens the popup under the edit (DisableEdit: no typing while it is open), and closes it.
    void DropDown() { DropDownPopup(true); }
    void PopupCloseUp(bool Accept);
    // The button's action: OnButtonClick, then the popup opened or (when open) closed with accept.
    virtual void EditButtonPressed();

    void Dispatch(TMessage& Message) override;

protected:
    void SetPopup(TPopupWindow* Value);
    // The glyph of gkDefault (none here) and how many images it holds.
    virtual std::unique_ptr<TBitmap> DefaultGlyph() { return nullptr; }
    virtual int DefaultNumGlyphs() const { return 1; }
    virtual void DropDownPopup(bool DisableEdit);
    virtual bool ConfirmPopupValue(TPopupValue& Value) { return true; }
    virtual void TakePopupValue(const TPopupValue& Value);
    virtual void PutPopupValue();
    virtual TPopupValue FetchPopupValue() { return popup_ ? popup_->GetValue() : TPopupValue{}; }
    virtual void PopupValueChanged() {}
    // Paints an unfocused edit with Text in Alignment on DC. False (nothing painted) when StandardPaint asks
    // for the edit's own painting instead.
    bool PaintAlignedText(HDC DC, const std::string& Text, TAlignment Alignment, bool StandardPaint);
    // The left margin of such painted text.
    int AlignedTextMargin();

    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void Resize() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Change() override;
    void DoExit() override;

private:
    friend class TEditButton;
    void UpdateControlsPos();
    void RebuildGlyph();
    void ApplyReadOnly();

    TWinControl* host_;
    TEditButton* button_;
    TPopupWindow* popup_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    int buttonWidth_ = 21;
    TGlyphKind glyphKind_ = gkCustom;
    TShortCut clickKey_;
    bool directInput_ = true;
    bool readOnly_ = false;
    TPopupAlign popupAlign_ = epaRight;
    bool popupVisible_ = false;
    bool caretHidden_ = false;
};

class TComboEdit : public TCustomComboEdit {
    DECLARE_CLASS(TComboEdit, TCustomComboEdit)
public:
    using TCustomComboEdit::TCustomComboEdit;
    static void Publish(TPublisher<TComboEdit>& p);
};

// The published properties every combo edit shares.
// Masked: whether the edit mask is the form's to set (a date edit makes its own).
template <class C>
void PublishComboEdit(TPublisher<C>& p, bool Masked)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    if (Masked)
        p.String("EditMask", &C::EditMask, &C::SetEditMask);
    p.String(
        "Text", [](const C* e) { return e->Text(); }, [](C* e, const std::string& v) { e->SetText(v); });
    p.Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0);
    p.Enum("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify);
    p.Integer("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth, 21);
    p.Enum("GlyphKind", &C::GlyphKind, &C::SetGlyphKind);
    p.Object("Glyph", &C::Glyph);
    p.Integer("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs, 1);
    p.String(
        "ButtonHint", [](const C* e) { return e->ButtonHint(); },
        [](C* e, const std::string& v) { e->SetButtonHint(v); });
    p.Integer("ClickKey", &C::ClickKey, &C::SetClickKey, 32808);
    p.Boolean("DirectInput", &C::DirectInput, &C::SetDirectInput, true);
    p.Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    p.Enum("PopupAlign", &C::PopupAlign, &C::SetPopupAlign, epaRight);
    p.Boolean("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true);
    p.Enum("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSingle);
    p.Boolean("Ctl3D", &C::Ctl3D, &C::SetCtl3D, true);
    p.Event(
        "OnButtonClick", [](const C* e) -> const TNotifyEvent& { return e->OnButtonClick; },
        [](C* e, const TNotifyEvent& v) { e->OnButtonClick = v; });
    PUBLISH_CONTROL_EVENT(C, OnChange);
}
