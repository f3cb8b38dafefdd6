// TCalcEngine: the calculator's state machine.
#include "controls/lx/lx_calc_engine.h"

#include <cmath>
#include <cwctype>

#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

const char* const kErrorText = "Error";

bool IsDecimalKey(wchar_t Key)
{
    const std::string& sep = FormatSettings.DecimalSeparator;
    // A multi-byte separator is never matched here, but "." and "," still reach the separator
    // branch of HandleKey.
    return Key == L'.' || Key == L',' || (sep.size() == 1 && Key == static_cast<unsigned char>(sep[0]));
}

} // namespace

void TCalcEngine::SetText(std::string Value)
{
    // An unchanged text raises no OnTextChange, so repaints follow only real changes.
    if (Value == text_)
        return;
    text_ = std::move(Value);
    if (OnTextChange)
        OnTextChange();
}

void TCalcEngine::Beep()
{
    if (beepOnError_ && OnBeep)
        OnBeep();
}

void TCalcEngine::DisplayValue(double Value)
{
    if (!std::isfinite(Value)) {
        Error();
        return;
    }
    if (Value == 0)
        Value = 0; // no "-0"
    // Digits() is at least 2; with the default precision 15, 1/3 shows "0.333333333333333".
    SetText(FloatToStrF(Value, ffGeneral, Digits(), 0));
    if (OnDisplayChange)
        OnDisplayChange();
}

double TCalcEngine::DisplayAsNumber() const
{
    if (status_ == csError)
        return 0;
    double v = 0;
    // Text that does not parse, after trimming, counts as 0.
    return TryStrToFloat(Trim(text_), v) ? v : 0;
}

void TCalcEngine::Error()
{
    status_ = csError;
    SetText(kErrorText);
    Beep();
    if (OnError)
        OnError();
}

void TCalcEngine::Clear()
{
    // csFirst makes the next digit start a new number, and "=" as the pending operator keeps the
    // next Operate from applying a stale operand.
    status_ = csFirst;
    DisplayValue(0);
    operator_ = L'=';
}

void TCalcEngine::StartNumber()
{
    // The first edit after a result replaces the shown value with "0" and marks the display as
    // typed, so digits append to a fresh number.
    if (status_ == csFirst) {
        status_ = csValid;
        SetText("0");
    }
}

void TCalcEngine::CheckFinite(double Value)
{
    if (std::isfinite(Value))
        DisplayValue(Value);
    else
        Error();
}

void TCalcEngine::PasteText(const std::string& Value)
{
    std::string s = Value;
    const std::string& cur = FormatSettings.CurrencyString;
    if (!cur.empty())
        for (size_t p; (p = s.find(cur)) != std::string::npos;)
            s.erase(p, cur.size());
    double v = 0;
    // Unreadable text shows "0" but leaves the status and the pending operator as they were.
    if (TryStrToFloat(Trim(s), v) && std::isfinite(v))
        DisplayValue(v);
    else
        SetText("0");
}

void TCalcEngine::Operate(wchar_t Key)
{
    // A pending operation is computed only when a number was entered since the last operator;
    // pressing operators in a row just replaces the operator. For "5 + * 3 =", "*" stores operand
    // 5 and "=" gives 15.
    if (status_ == csValid) {
        status_ = csFirst;
        double r = DisplayAsNumber();
        // With "+" or "-" pending, the percentage is taken of the operand: 200 + 10 % gives r = 20
        // and 220. With "*" or "/" it is r / 100: 50 * 10 % gives 5.
        if (Key == L'%') {
            if (operator_ == L'+' || operator_ == L'-')
                r = operand_ * r * 0.01;
            else if (operator_ == L'*' || operator_ == L'/')
                r = r * 0.01;
        }
        switch (operator_) {
            case L'+':
                CheckFinite(operand_ + r);
                break;
            case L'-':
                CheckFinite(operand_ - r);
                break;
            case L'*':
                CheckFinite(operand_ * r);
                break;
            case L'/':
                if (r == 0)
                    Error();
                else
                    CheckFinite(operand_ / r);
                break;
            default:
                break;
        }
        // On an error the operator and operand stay untouched and OnResult is not raised.
        if (status_ == csError)
            return;
    }
    operator_ = Key;
    // The operand is read back from the display after the result is shown, so "2 + 3 +" shows 5
    // and continues from 5.
    operand_ = DisplayAsNumber();
    if ((Key == L'=' || Key == L'%' || Key == kEnter) && OnResult)
        OnResult();
}

void TCalcEngine::HandleKey(wchar_t Key)
{
    // Uppercasing lets "r", "q" and "c" work as "R", "Q" and "C".
    Key = static_cast<wchar_t>(std::towupper(Key));
    if (status_ == csError && Key != L'C' && Key != kEscape)
        return;
    if (OnKey) {
        OnKey(Key);
        // The error check is repeated because OnKey may have turned the key into another one.
        if (Key == 0)
            return;
        if (status_ == csError && Key != L'C' && Key != kEscape)
            return;
    }
    if (IsDecimalKey(Key)) {
        StartNumber();
        // A number shown with an exponent takes no separator, as it takes no digit: "1E-5," reads as no number.
        if (text_.find('E') != std::string::npos) {
            Beep();
            return;
        }
        const std::string& sep = FormatSettings.DecimalSeparator;
        // A second separator is ignored, so "1.2." stays "1.2".
        if (text_.find(sep) == std::string::npos)
            SetText(text_ + sep);
        return;
    }
    switch (Key) {
        case L'R': {
            // Both functions end the number, so the next digit starts a new one; 1/0 is an error.
            status_ = csFirst;
            double v = DisplayAsNumber();
            if (v == 0)
                Error();
            else
                CheckFinite(1.0 / v);
            return;
        }
        case L'Q': {
            status_ = csFirst;
            double v = DisplayAsNumber();
            // Only negatives are an error; sqrt(0) shows 0.
            if (v < 0)
                Error();
            else
                DisplayValue(std::sqrt(v));
            return;
        }
        case L'_':
            // The sign change keeps the status, but the text is reformatted: "1.50" becomes
            // "-1.5", and 0 stays "0".
            DisplayValue(-DisplayAsNumber());
            return;
        case L'C':
        case kEscape:
            Clear();
            return;
        case kBackspace:
            StartNumber();
            // Nor is one shown with an exponent edited digit by digit: "1E-" reads as no number.
            if (text_.find('E') != std::string::npos) {
                Beep();
                return;
            }
            // Removing the last digit, including "-7", leaves "0" rather than an empty or lone "-"
            // display.
            if (text_.size() == 1 || (text_.size() == 2 && text_[0] == '-'))
                SetText("0");
            else
                SetText(text_.substr(0, text_.size() - 1));
            return;
        case kCopy:
            if (OnCopy)
                OnCopy(text_);
            return;
        case kPaste: {
            std::string s;
            // PasteText runs only when OnPaste reports text, so an empty clipboard leaves the
            // display as it was.
            if (OnPaste && OnPaste(s))
                PasteText(s);
            return;
        }
        case L'+':
        case L'-':
        case L'*':
        case L'/':
        case L'=':
        case L'%':
        case kEnter:
            Operate(Key);
            return;
        default:
            break;
    }
    if (Key >= L'0' && Key <= L'9') {
        StartNumber();
        // A lone "0" is dropped so "0" then 7 gives "7". The limit counts the separator and allows
        // one more character for a minus sign: at precision 15, "-" plus 15 characters.
        std::string t = text_ == "0" ? std::string() : text_;
        const size_t limit = static_cast<size_t>(Digits()) + (t.find('-') != std::string::npos ? 1 : 0);
        if (t.find('E') == std::string::npos && t.size() < limit)
            SetText(t + static_cast<char>(Key));
        else
            Beep();
    }
}

void TCalcEngine::MemoryAdd()
{
    if (status_ == csError)
        return;
    // Each memory key ends the number being typed, so the next digit starts a new one.
    status_ = csFirst;
    memory_ += DisplayAsNumber();
}

void TCalcEngine::MemoryStore()
{
    if (status_ == csError)
        return;
    status_ = csFirst;
    memory_ = DisplayAsNumber();
}

void TCalcEngine::MemoryRecall()
{
    if (status_ == csError)
        return;
    status_ = csFirst;
    // StartNumber after csFirst marks the recalled value as entered, so a following operator
    // applies the pending operation to it.
    StartNumber();
    DisplayValue(memory_);
}

void TCalcEngine::MemoryClear()
{
    // Clearing the memory works even in error status.
    memory_ = 0;
}

double TCalcEngine::GetValue()
{
    if (status_ == csError) {
        Beep();
        return 0;
    }
    // The display is rewritten from its own number, so typed text like "12." shows as "12" and the
    // value returned is exactly the one shown, rounded to the display precision.
    double v = DisplayAsNumber();
    DisplayValue(v);
    return DisplayAsNumber();
}

void TCalcEngine::SetValue(double Value)
{
    // Opening on a value drops any pending operation, and the first digit typed replaces the
    // value.
    status_ = csFirst;
    DisplayValue(std::isfinite(Value) ? Value : 0);
    operator_ = L'=';
}
