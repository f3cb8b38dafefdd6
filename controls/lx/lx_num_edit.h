// TCustomNumEdit and TCurrencyEdit: combo edits holding a floating-point value. Focused they show the raw
// number for editing; unfocused they paint it through a display picture (the currency edit's from the locale).
// Typing, pasting and values taken from a pop-up let in only text that reads as a number within the decimal
// places.
#pragma once

#include <memory>
#include <string>

#include "controls/lx/lx_combo_edit.h"

// Form data makes the edits by class name: a source that includes this header links them.
extern const char kLxNumEditLinked;
[[gnu::used]] static const char* const kLxNumEditLink = &kLxNumEditLinked;

// Cleans a number's text before conversion: outer blanks, thousands separators and the other separator
// mark ("." or ",") dealt with; empty becomes "0" and a lone "-" becomes "-0".
std::string CleanNumberText(const std::string& Text);
// The currency picture from the locale, the currency string quoted as a whole: ",0.00 'Kč';-,0.00 'Kč'".
std::string CurrencyDisplayFormat();

class TCustomNumEdit : public TCustomComboEdit {
    DECLARE_CLASS(TCustomNumEdit, TCustomComboEdit)
public:
    explicit TCustomNumEdit(TComponent* AOwner);

    // Re-read from the text; never raises (an unreadable text gives MinValue).
    double Value();
    void SetValue(double Value);
    int AsInteger() { return static_cast<int>(Value()); }
    double MinValue() const { return minValue_; }
    void SetMinValue(double Value);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double Value);
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int Value);
    std::string DisplayFormat() const { return displayFormatSet_ ? displayFormat_ : StandardDisplayFormat(); }
    void SetDisplayFormat(const std::string& Value);
    // The alignment of the text, focused or not.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool ZeroEmpty() const { return zeroEmpty_; }
    void SetZeroEmpty(bool Value);
    bool FormatOnEditing() const { return formatOnEditing_; }
    void SetFormatOnEditing(bool Value);
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool Value)
    {
        beepOnError_ = Value;
        ConfigurePopupCalculator();
    }
    bool CheckOnExit() const { return checkOnExit_; }
    void SetCheckOnExit(bool Value) { checkOnExit_ = Value; }

    // The value after the range rule; with Raise a changed value raises ERangeError.
    double CheckValue(double Value, bool Raise);
    // The text shown while the edit is not focused.
    virtual std::string DisplayText();
    virtual std::string StandardDisplayFormat() const { return ",0.##"; }
    // True when the key typed over the selection still leaves a number the edit takes.
    virtual bool AcceptsKey(wchar_t Key);
    bool HasFocusLook() const { return focused_; }
    bool DisplayFormatStored() const { return displayFormatSet_ && displayFormat_ != StandardDisplayFormat(); }
    // The editing text again from the value, all selected.
    void Reset() override;

    void Dispatch(TMessage& Message) override;

protected:
    std::unique_ptr<TBitmap> DefaultGlyph() override;
    int DefaultNumGlyphs() const override { return 2; }
    // Passes the edit's settings to a pop-up calculator (none here).
    virtual void ConfigurePopupCalculator() {}
    // A value from the pop-up becomes the value (within the limits and decimal places), with a change notice.
    void TakePopupValue(const TPopupValue& Value) override;
    void PopupValueChanged() override { Invalidate(); }
    void SetTextBuf(const std::string& Value) override;
    void KeyPress(wchar_t& Key) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void Loaded() override;
    virtual void ShowValueForEditing();
    virtual void ReformatWhileEditing();
    // The value of the current text; raises when it is no number.
    double ReadValue();
    // The edit's rules for a whole text: a number with at most DecimalPlaces decimals, not negative when the
    // limits forbid it.
    bool AcceptsText(const std::string& Text);
    void SetRawText(const std::string& Text);
    void Refuse();

private:
    void PaintDisplay();
    void ApplyEditAlignment();

    double value_ = 0;
    double minValue_ = 0, maxValue_ = 0;
    int decimalPlaces_ = 2;
    std::string displayFormat_;
    bool displayFormatSet_ = false;
    TAlignment alignment_ = taRightJustify;
    bool zeroEmpty_ = true;
    bool formatOnEditing_ = false;
    bool beepOnError_ = true;
    bool checkOnExit_ = false;
    bool focused_ = false;
    bool formatting_ = false;
};

// A number edit whose display picture is the locale's currency.
class TCurrencyEdit : public TCustomNumEdit {
    DECLARE_CLASS(TCurrencyEdit, TCustomNumEdit)
public:
    explicit TCurrencyEdit(TComponent* AOwner);
    std::string StandardDisplayFormat() const override { return CurrencyDisplayFormat(); }
    static void Publish(TPublisher<TCurrencyEdit>& p);
};

// The published properties of the number edits. Button: the combo edit's button properties too.
template <class C>
void PublishNumEdit(TPublisher<C>& p, bool Button)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Float("MinValue", &C::MinValue, &C::SetMinValue, 0);
    p.Float("MaxValue", &C::MaxValue, &C::SetMaxValue, 0);
    p.Integer("DecimalPlaces", &C::DecimalPlaces, &C::SetDecimalPlaces, 2);
    p.String(
         "DisplayFormat", [](const C* e) { return e->DisplayFormat(); },
         [](C* e, const std::string& v) { e->SetDisplayFormat(v); })
        .stored = [](const TObject* obj) { return static_cast<const C*>(obj)->DisplayFormatStored(); };
    p.Float(
        "Value", [](const C* e) { return const_cast<C*>(e)->Value(); }, &C::SetValue, 0);
    p.Enum("Alignment", &C::Alignment, &C::SetAlignment, taRightJustify);
    p.Boolean("ZeroEmpty", &C::ZeroEmpty, &C::SetZeroEmpty, true);
    p.Boolean("FormatOnEditing", &C::FormatOnEditing, &C::SetFormatOnEditing, false);
    p.Boolean("BeepOnError", &C::BeepOnError, &C::SetBeepOnError, true);
    p.Boolean("CheckOnExit", &C::CheckOnExit, &C::SetCheckOnExit, false);
    p.Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    p.Boolean("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true);
    p.Boolean("AutoSize", &C::AutoSize, &C::SetAutoSize, false);
    p.Enum("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSingle);
    p.Boolean("Ctl3D", &C::Ctl3D, &C::SetCtl3D, true);
    if (Button) {
        p.String(
            "ButtonHint", [](const C* e) { return e->ButtonHint(); },
            [](C* e, const std::string& v) { e->SetButtonHint(v); });
        p.Integer("ClickKey", &C::ClickKey, &C::SetClickKey, 32808);
        p.Boolean("DirectInput", &C::DirectInput, &C::SetDirectInput, true);
        p.Object("Glyph", &C::Glyph);
        p.Enum("GlyphKind", &C::GlyphKind, &C::SetGlyphKind, gkDefault);
        p.Integer("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth, 20);
        p.Integer("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs, 2);
        p.Enum("PopupAlign", &C::PopupAlign, &C::SetPopupAlign, epaRight);
        p.Event(
            "OnButtonClick", [](const C* e) -> const TNotifyEvent& { return e->OnButtonClick; },
            [](C* e, const TNotifyEvent& v) { e->OnButtonClick = v; });
    }
    PUBLISH_CONTROL_EVENT(C, OnChange);
}
