// TCustomNumEdit and TCurrencyEdit: edits holding a floating-point value. Focused they show the raw number
// for editing; unfocused they paint it through a display picture (the currency edit's from the locale).
// Typing and pasting let in only text that reads as a number within the decimal places.
#pragma once

#include <string>

#include "platform/controls/stdctrls.h"

// Form data makes the edits by class name: a source that includes this header links them.
extern const char kLxNumEditLinked;
[[gnu::used]] static const char* const kLxNumEditLink = &kLxNumEditLinked;

// Cleans a number's text before conversion: outer blanks, thousands separators and the other separator
// mark ("." or ",") dealt with; empty becomes "0" and a lone "-" becomes "-0".
std::string CleanNumberText(const std::string& Text);
// The currency picture from the locale, the currency string quoted as a whole: ",0.00 'Kč';-,0.00 'Kč'".
std::string CurrencyDisplayFormat();

class TCustomNumEdit : public TCustomEdit {
    DECLARE_CLASS(TCustomNumEdit, TCustomEdit)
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
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool ZeroEmpty() const { return zeroEmpty_; }
    void SetZeroEmpty(bool Value);
    bool FormatOnEditing() const { return formatOnEditing_; }
    void SetFormatOnEditing(bool Value);
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool Value) { beepOnError_ = Value; }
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

    void Dispatch(TMessage& Message) override;

protected:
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
    using TCustomNumEdit::TCustomNumEdit;
    std::string StandardDisplayFormat() const override { return CurrencyDisplayFormat(); }
    static void Publish(TPublisher<TCurrencyEdit>& p);
};
