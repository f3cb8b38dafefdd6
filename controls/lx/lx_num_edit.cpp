// TCustomNumEdit and TCurrencyEdit.
#include "controls/lx/lx_num_edit.h"

#include <cmath>

#include "controls/lx/lx_edits_texts.h"
#include "platform/controls/controls_publish.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

// A numeric edit on a combo edit: the number lives in value_, limited by MinValue and MaxValue.
// While the edit has the focus it shows a plain editing picture; otherwise a custom WM_PAINT shows
// the display format. Typed keys and pastes are tested by building the text they would leave and
// running AcceptsText, and CleanNumberText normalises separators before every parse. DoEnter and
// DoExit switch between the two forms; DoExit refuses to give up the focus on bad input.
// formatting_ marks text written by the code itself so that Change neither reformats nor notifies
// for it. The pop-up takes keys while open and returns values through TakePopupValue.
IMPLEMENT_CLASS(TCustomNumEdit)
IMPLEMENT_CLASS(TCurrencyEdit)
const char kLxNumEditLinked = 1;

namespace {

// An empty pattern returns at once, since it would match everywhere. Each search resumes after the
// inserted text, so a replacement that contains the pattern is not scanned again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

} // namespace

// Example with decimal "," and thousands "." : " 1.234,5 " trims to "1.234,5" and loses the "." to
// give "1234,5"; both later steps are skipped. With thousands " " instead, "12.5" becomes "12,5".
// Empty text turns into "0" and a lone "-" into "-0", so text still being typed parses.
std::string CleanNumberText(const std::string& Text)
{
    const std::string& dec = FormatSettings.DecimalSeparator;
    const std::string& thou = FormatSettings.ThousandSeparator;
    std::string s = Trim(Text);
    if (dec != thou)
        ReplaceAll(s, thou, "");
    if (dec != "." && thou != ".")
        ReplaceAll(s, ".", dec);
    if (dec != "," && thou != ",")
        ReplaceAll(s, ",", dec);
    if (s.empty())
        return "0";
    if (s == "-")
        return "-0";
    return s;
}

std::string CurrencyDisplayFormat()
{
    // The number part is ",0." followed by one "0" per currency decimal.
    std::string p = ",0." + std::string(FormatSettings.CurrencyDecimals, '0');
    // The symbol is literal text as a whole, so no character of it can act as a picture character.
    const std::string& cs = FormatSettings.CurrencyString;
    std::string c;
    // The symbol is quoted with whichever quote it lacks. When it holds both kinds, each character
    // is quoted alone, a single quote inside double quotes.
    if (cs.find('\'') == std::string::npos)
        c = "'" + cs + "'";
    else if (cs.find('"') == std::string::npos)
        c = "\"" + cs + "\"";
    else
        for (char ch : cs)
            c += ch == '\'' ? std::string("\"'\"") : std::string("'") + ch + "'";
    std::string picture = p;
    if (!cs.empty()) {
        // CurrencyFormat 0 to 3 put the symbol before, after, before with a space, or after with a
        // space. Example: symbol "EUR", 2 decimals and format 3 return ",0.00 'EUR';-,0.00 'EUR'".
        // An empty symbol leaves just the number part.
        switch (FormatSettings.CurrencyFormat) {
            case 0:
                picture = c + p;
                break;
            case 1:
                picture = p + c;
                break;
            case 2:
                picture = c + " " + p;
                break;
            default:
                picture = p + " " + c;
                break;
        }
    }
    return picture + ";-" + picture;
}

// ---- TCustomNumEdit ------------------------------------------------------------------------------------------
TCustomNumEdit::TCustomNumEdit(TComponent* AOwner) : TCustomComboEdit(AOwner)
{
    // value_ starts at zero, so the edit opens with the editing form of zero.
    controlStyle_.Exclude(csSetCaption);
    SetGlyphKind(gkDefault);
    SetButtonWidth(20);
    SetMaxLength(0);
    ApplyEditAlignment();
    ShowValueForEditing();
}

TCurrencyEdit::TCurrencyEdit(TComponent* AOwner) : TCustomNumEdit(AOwner)
{
    SetButtonWidth(0);
}

std::unique_ptr<TBitmap> TCustomNumEdit::DefaultGlyph()
{
    // Two 12 x 12 pictures of a pocket calculator, normal and disabled, on the transparent magenta (its bottom
    // row stays magenta: the transparent colour is read from the bottom-left pixel).
    auto b = std::make_unique<TBitmap>();
    b->SetSize(24, 12);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 24, 12));
    for (int i = 0; i < 2; ++i) {
        const int x = i * 12;
        const TColor ink = i ? clGray : clBlack;
        c->Brush()->SetColor(i ? clSilver : clWhite);
        c->Pen()->SetColor(ink);
        c->Rectangle(x + 2, 0, x + 10, 11);
        c->Brush()->SetColor(i ? clGray : clTeal);
        c->FillRect(Rect(x + 3, 1, x + 9, 4));
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                c->SetPixel(x + 4 + k * 2, 5 + r * 2, ink);
    }
    return b;
}

void TCustomNumEdit::Reset()
{
    ShowValueForEditing();
    SelectAll();
}

void TCustomNumEdit::TakePopupValue(const TPopupValue& Value)
{
    double v = 0;
    // The pop-up may return a number or text. Text that does not parse, and any non-finite value,
    // become 0.
    if (const double* d = std::get_if<double>(&Value))
        v = *d;
    else if (const std::string* text = std::get_if<std::string>(&Value);
             text && !TryStrToFloat(CleanNumberText(*text), v))
        v = 0;
    if (!std::isfinite(v))
        v = 0;
    const std::string old = Text();
    SetValue(v);
    // SetValue writes through SetRawText, which raises no change, so Modified and Change are set
    // here and only when the shown text really differs.
    if (Text() != old) {
        SetModified(true);
        TCustomComboEdit::Change();
    }
}

double TCustomNumEdit::CheckValue(double Value, bool Raise)
{
    double v = Value;
    // With MinValue below MaxValue both bounds clamp. With MinValue above MaxValue, a MaxValue of
    // 0 leaves only a lower bound and a MinValue of 0 only an upper one. Example: min 10 and max 0
    // turn 5 into 10 but keep 50. Equal bounds, such as both 0, impose no limit.
    if (minValue_ < maxValue_) {
        v = std::min(std::max(Value, minValue_), maxValue_);
    } else if (minValue_ > maxValue_) {
        if (maxValue_ == 0 && Value < minValue_)
            v = minValue_;
        else if (minValue_ == 0 && Value > maxValue_)
            v = maxValue_;
    }
    if (Raise && v != Value) {
        // The two "%d" markers of the text are replaced in turn by the bounds written with
        // DecimalPlaces digits.
        std::string message = LxEditTexts::OutOfRange;
        std::string lo = FloatToStrF(minValue_, ffFixed, 15, decimalPlaces_);
        std::string hi = FloatToStrF(maxValue_, ffFixed, 15, decimalPlaces_);
        size_t at = message.find("%d");
        message.replace(at, 2, lo);
        at = message.find("%d", at + lo.size());
        message.replace(at, 2, hi);
        throw ERangeError(message);
    }
    return v;
}

double TCustomNumEdit::ReadValue()
{
    double v = StrToFloat(CleanNumberText(Text()));
    return CheckValue(v, false);
}

double TCustomNumEdit::Value()
{
    // At run time every call parses the text again and stores the result in value_, falling back
    // to MinValue when parsing fails. At design time the stored value is returned unchanged.
    if (!ComponentState().Contains(csDesigning)) {
        try {
            value_ = ReadValue();
        } catch (const Exception&) {
            value_ = minValue_;
        }
    }
    return value_;
}

void TCustomNumEdit::SetValue(double Value)
{
    value_ = CheckValue(Value, false);
    ShowValueForEditing();
    Invalidate();
}

void TCustomNumEdit::SetMinValue(double Value)
{
    if (minValue_ == Value)
        return;
    minValue_ = Value;
    // Runs the current value through the new bounds and shows the result.
    SetValue(this->Value());
}

void TCustomNumEdit::SetMaxValue(double Value)
{
    if (maxValue_ == Value)
        return;
    maxValue_ = Value;
    SetValue(this->Value());
}

void TCustomNumEdit::SetDecimalPlaces(int Value)
{
    if (decimalPlaces_ == Value)
        return;
    // A negative count is stored as 0.
    decimalPlaces_ = std::max(Value, 0);
    ShowValueForEditing();
    Invalidate();
}

void TCustomNumEdit::SetDisplayFormat(const std::string& Value)
{
    displayFormat_ = Value;
    // Records that a display format was set explicitly.
    displayFormatSet_ = true;
    ShowValueForEditing();
    Invalidate();
}

void TCustomNumEdit::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    ApplyEditAlignment();
    Invalidate();
}

void TCustomNumEdit::ApplyEditAlignment()
{
    // The number stays on its side while it is edited too: otherwise it jumps across the edit whenever the edit
    // takes or loses the focus (the calculator giving it back, for one).
    TCustomComboEdit::SetAlignment(alignment_);
}

void TCustomNumEdit::SetZeroEmpty(bool Value)
{
    if (zeroEmpty_ == Value)
        return;
    zeroEmpty_ = Value;
    ShowValueForEditing();
}

void TCustomNumEdit::SetFormatOnEditing(bool Value)
{
    if (formatOnEditing_ == Value)
        return;
    formatOnEditing_ = Value;
    ApplyEditAlignment();
    // With the focus, turning grouping on groups the current text now. Turning it off calls
    // Value() to parse the grouped text into value_, then writes the plain form back.
    if (focused_) {
        if (Value) {
            ReformatWhileEditing();
        } else {
            this->Value();
            ShowValueForEditing();
        }
    }
}

void TCustomNumEdit::SetRawText(const std::string& Text)
{
    // formatting_ is held true while the base writes the text, so Change returns early and raises
    // no change for it.
    TRestoreOnExit formatting(formatting_, true);
    TCustomComboEdit::SetTextBuf(Text);
}

void TCustomNumEdit::ShowValueForEditing()
{
    // "0" plus one optional "#" per decimal place, with no grouping. Example: 2 places show 3.5 as
    // "3.5" and 3 as "3". Zero with ZeroEmpty gives empty text.
    std::string picture = "0";
    if (decimalPlaces_ > 0)
        picture += "." + std::string(decimalPlaces_, '#');
    SetRawText(value_ == 0 && zeroEmpty_ ? std::string() : FormatFloat(picture, value_));
    if (formatOnEditing_ && focused_)
        ReformatWhileEditing();
}

std::string TCustomNumEdit::DisplayText()
{
    std::string picture = DisplayFormat();
    double v = Value();
    // With no display format the value is shown by FloatToStr.
    return picture.empty() ? FloatToStr(v) : FormatFloat(picture, v);
}

void TCustomNumEdit::SetTextBuf(const std::string& Value)
{
    // While loading, text is stored as it is; Loaded parses it once all properties are in.
    if (ComponentState().Contains(csLoading)) {
        TCustomComboEdit::SetTextBuf(Value);
        return;
    }
    // Written text becomes a value first: junk raises and never reaches the edit.
    double v = StrToFloat(CleanNumberText(Value));
    SetValue(v);
}

void TCustomNumEdit::Loaded()
{
    TCustomComboEdit::Loaded();
    // Text read from form data goes through the value like any other.
    try {
        value_ = ReadValue();
    } catch (const Exception&) {
        value_ = minValue_;
    }
    ShowValueForEditing();
}

bool TCustomNumEdit::AcceptsText(const std::string& Text)
{
    const std::string& dec = FormatSettings.DecimalSeparator;
    std::string s = CleanNumberText(Text);
    size_t at = s.find(dec);
    // Counts the digits after the decimal separator up to any exponent. Example: 2 places with
    // separator "," refuse "1,234" (three digits) and accept "1,23".
    if (at != std::string::npos) {
        size_t end = s.find_first_of("eE", at);
        size_t digits = (end == std::string::npos ? s.size() : end) - at - dec.size();
        if (digits > static_cast<size_t>(decimalPlaces_))
            return false;
    }
    if (s.size() > 63)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        // Only digits, signs, exponent letters and the possibly multi-byte decimal separator may
        // appear.
        if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == 'e' || ch == 'E')
            continue;
        if (s.compare(i, dec.size(), dec) == 0) {
            i += dec.size() - 1;
            continue;
        }
        return false;
    }
    double v;
    if (!TextToFloat(s, v))
        return false;
    // With a non-negative range, a leading minus is refused even when the value is not below zero.
    // Example: "-" cleans to "-0", which parses to minus zero; s[0] catches it.
    if (minValue_ >= 0 && maxValue_ > 0 && (v < 0 || s[0] == '-'))
        return false;
    return true;
}

bool TCustomNumEdit::AcceptsKey(wchar_t Key)
{
    std::wstring text = Utf8ToUtf16(Text());
    // Without a window the key is treated as appended at the end. The selection is clamped to the
    // text, and positions are in UTF-16 units like the edit's selection.
    int start = HandleAllocated() ? SelStart() : static_cast<int>(text.size());
    int length = HandleAllocated() ? SelLength() : 0;
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    length = std::clamp(length, 0, static_cast<int>(text.size()) - start);
    text.replace(start, length, 1, Key);
    return AcceptsText(Utf16ToUtf8(text));
}

void TCustomNumEdit::Refuse()
{
    if (beepOnError_)
        MessageBeep(0);
}

void TCustomNumEdit::KeyPress(wchar_t& Key)
{
    const std::wstring dec = Utf8ToUtf16(FormatSettings.DecimalSeparator);
    // While the pop-up is open, digits, the listed operator keys, backspace, Enter and a
    // one-character decimal separator go to it and are swallowed here.
    if (PopupVisible() && Popup()) {
        // The calculator's keys go to the open pop-up.
        const wchar_t up = static_cast<wchar_t>(towupper(Key));
        if ((up >= L'0' && up <= L'9') || std::wstring(L"%*+,-./=CQR_").find(up) != std::wstring::npos || Key == 8 ||
            Key == L'\r' || (dec.size() == 1 && Key == dec[0])) {
            Popup()->PopupKeyPress(Key);
            Key = 0;
            return;
        }
    }
    // Either "." or "," types the locale's decimal separator when that separator is a single
    // character.
    if ((Key == L'.' || Key == L',') && dec.size() == 1)
        Key = dec[0];
    TCustomComboEdit::KeyPress(Key);
    // Every printable character must leave a number: also those beyond the 8-bit range.
    if (Key >= 32 && !AcceptsKey(Key)) {
        Key = 0;
        Refuse();
    } else if (Key == VK_ESCAPE) {
        ShowValueForEditing();
        SelectAll();
        Key = 0;
    }
}

void TCustomNumEdit::DoEnter()
{
    focused_ = true;
    Invalidate();
    // Calls Value() to parse the current text into value_ before the editing form is written.
    Value();
    ShowValueForEditing();
    TCustomComboEdit::DoEnter();
}

void TCustomNumEdit::DoExit()
{
    try {
        // With CheckOnExit an out-of-range entry raises; without it ReadValue quietly clamps. On
        // any failure the text is selected, the focus is taken back and the exception goes on, so
        // focused_ stays true and the editing text remains.
        if (checkOnExit_ && !ComponentState().Contains(csDesigning))
            CheckValue(StrToFloat(CleanNumberText(Text())), true);
        value_ = ReadValue();
    } catch (...) {
        SelectAll();
        if (CanFocus())
            SetFocus();
        throw;
    }
    // Clearing focused_ makes WM_PAINT show the display text from now on.
    focused_ = false;
    ShowValueForEditing();
    if (HandleAllocated())
        SetSelStart(0);
    Invalidate();
    TCustomComboEdit::DoExit();
}

void TCustomNumEdit::Change()
{
    if (formatting_)
        return;
    // Typed changes are grouped first, then reported once through the base Change.
    if (formatOnEditing_ && focused_)
        ReformatWhileEditing();
    TCustomComboEdit::Change();
}

void TCustomNumEdit::ReformatWhileEditing()
{
    TRestoreOnExit formatting(formatting_, true);
    std::string s = Text();
    int oldLength = static_cast<int>(Utf8ToUtf16(s).size());
    int selStart = HandleAllocated() ? SelStart() : oldLength;
    if (!s.empty() && s != "-") {
        s = CleanNumberText(s);
        std::string sign;
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            sign = s.substr(0, 1);
            s.erase(0, 1);
        }
        // npos is the largest size_t, so std::min picks whichever comes first, the decimal
        // separator or the exponent, or npos when there is neither.
        size_t end = std::min(s.find(FormatSettings.DecimalSeparator), s.find_first_of("eE"));
        if (end == std::string::npos)
            end = s.size();
        std::string whole = s.substr(0, end), rest = s.substr(end);
        std::string displayPicture = DisplayFormat();
        // Groups of three are inserted from the right when the display format groups digits.
        // Example: "1234567.5" splits into "1234567" and ".5", and inserts at 4 then 1 to give
        // "1,234,567.5".
        if (displayPicture.find(',') != std::string::npos)
            for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
                whole.insert(static_cast<size_t>(i), FormatSettings.ThousandSeparator);
        s = sign + whole + rest;
    }
    TCustomComboEdit::SetTextBuf(s);
    // The caret moves by the change in length. Example: the caret at the end of "12345" (5) lands
    // at 6 in "12,345".
    if (Focused() && !ComponentState().Contains(csDesigning))
        SetSelStart(selStart + static_cast<int>(Utf8ToUtf16(s).size()) - oldLength);
}

void TCustomNumEdit::PaintDisplay()
{
    PAINTSTRUCT ps;
    // The edit is painted here between BeginPaint and EndPaint, so the base does not draw the
    // editing text.
    HDC dc = BeginPaint(WindowHandle(), &ps);
    // An open pop-up shows its own text (the calculator's display) in the edit.
    PaintAlignedText(dc, PopupVisible() && Popup() ? Popup()->GetPopupText() : DisplayText(), alignment_, false);
    EndPaint(WindowHandle(), &ps);
}

void TCustomNumEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PAINT:
            // Display painting is used while the edit does not have the focus or the pop-up is
            // open; otherwise the normal edit paints.
            if ((!focused_ || PopupVisible()) && HandleAllocated()) {
                PaintDisplay();
                return;
            }
            break;
        case WM_PASTE: {
            // No paste at all into a read-only edit or one without direct input.
            if (ReadOnly() || !DirectInput())
                return;
            std::string old = Text();
            {
                // The paste runs with formatting_ set, so text that is not yet checked is neither
                // reformatted nor reported.
                TRestoreOnExit formatting(formatting_, true);
                TCustomComboEdit::Dispatch(Message);
            }
            std::string now = Text();
            // A rejected paste puts back the old text and refuses. An accepted change is grouped
            // if needed, then reported once.
            if (!AcceptsText(now)) {
                SetRawText(old);
                SelectAll();
                if (CanFocus() && !Focused())
                    SetFocus();
                Refuse();
                return;
            }
            if (now != old) {
                if (formatOnEditing_ && focused_)
                    ReformatWhileEditing();
                TCustomComboEdit::Change();
            }
            return;
        }
        case CM_ENABLEDCHANGED:
        case CM_FONTCHANGED:
            // Custom display painting depends on these states, so a repaint follows the base
            // handling.
            TCustomComboEdit::Dispatch(Message);
            Invalidate();
            return;
    }
    TCustomComboEdit::Dispatch(Message);
}

void TCurrencyEdit::Publish(TPublisher<TCurrencyEdit>& p)
{
    PublishNumEdit(p, false);
}
