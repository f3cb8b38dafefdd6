// TdlgCalculator: the calculator dialog over the expression evaluator.
#include "tools/calculator_dialog.h"

#include <algorithm>
#include <cstdio>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_placement.h"
#include "controls/zkv/button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "platform/classes/inifile.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/clipboard.h"
#include "tools/expression_evaluator.h"
#include "tools/tools_texts.h"

// Builds an arithmetic expression in an edit from buttons and typing, evaluates it with
// TExpressionEvaluator, and shows the result or the error in a label. TCalculatorOptions is read
// once from the profile file at creation and decides how a value is printed. The button handlers
// change the text and then call KeepTyping, which returns focus and puts the caret at the end.
// edtExpressionChange turns commas into points. Enter or "=" runs EvaluateExp, which sets
// hasResult_, the flag ClipboardClick checks.
IMPLEMENT_CLASS(TdlgCalculator)

namespace {

// An edit counts its caret in UTF-16 units; the texts here are UTF-8.
int EditLength(std::string_view Text)
{
    // For example, "2×3" is 4 bytes of UTF-8 but 3 units, and 3 is the caret position at its end.
    return static_cast<int>(Utf8ToUtf16(Text).size());
}

} // namespace

TCalculatorOptions TCalculatorOptions::Read(const TIniFile& Ini)
{
    const char* section = TdlgCalculator::OptionsSection;
    TCalculatorOptions o;
    // Missing keys give the defaults: formatted, width 1 and two decimals. A stored Width of 100
    // becomes 40, and a Decimals of -1 becomes 0.
    o.FormatResult = Ini.ReadBool(section, "Format Result", true);
    o.Width = std::clamp(Ini.ReadInteger(section, "Width", 1), 0, MaxWidth);
    o.Decimals = std::clamp(Ini.ReadInteger(section, "Number Of Decimals", 2), 0, MaxDecimals);
    return o;
}

std::string TCalculatorOptions::Format(double Value) const
{
    if (Value == 0)
        Value = 0; // no "-0.00"
    if (!FormatResult)
        return FloatToStr(Value);
    char buffer[96];
    // Width is the minimal field width, padded on the left. For example, with width 1 and two
    // decimals, 58.5 gives "58.50".
    std::snprintf(buffer, sizeof buffer, "%*.*f", Width, Decimals, Value);
    // The system's decimal separator, as the general form has it ("58,50" in Czech).
    std::string text = buffer;
    if (const size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, FormatSettings.DecimalSeparator);
    return text;
}

TdlgCalculator::TdlgCalculator(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the dialog.
    RegisterClasses({TZKVLabel::StaticClass(), TEdit::StaticClass(), TZKVButton::StaticClass(),
                     TPopupMenu::StaticClass(), TMenuItem::StaticClass(), TLxGradientCaption::StaticClass(),
                     TFormPlacement::StaticClass()});
}

void TdlgCalculator::Publish(TPublisher<TdlgCalculator>& p)
{
    p.Method("FormCreate", &TdlgCalculator::FormCreate);
    p.Method("AppendClick", &TdlgCalculator::AppendClick);
    p.Method("EvaluateExp", &TdlgCalculator::EvaluateExp);
    p.Method("ClearClick", &TdlgCalculator::ClearClick);
    p.Method("BackClick", &TdlgCalculator::BackClick);
    p.Method("ClipboardClick", &TdlgCalculator::ClipboardClick);
    p.Method("CloseClick", &TdlgCalculator::CloseClick);
    p.Method("edtExpressionChange", &TdlgCalculator::edtExpressionChange);
}

void TdlgCalculator::Loaded()
{
    TForm::Loaded();
    edtExpression = dynamic_cast<TEdit*>(FindComponent("edtExpression"));
    lblResult = dynamic_cast<TZKVLabel*>(FindComponent("lblResult"));
    if (!edtExpression || !lblResult)
        throw EComponentError("TdlgCalculator: broken form data");
    // edtExpressionKeyPress is not published, so it is attached here in code once the edit is
    // found.
    edtExpression->OnKeyPress = {this, &TdlgCalculator::edtExpressionKeyPress};
}

void TdlgCalculator::FormCreate(TObject*)
{
    TCustomForm* main = Application()->MainForm();
    // Without a main form or its "INISet", the caption keeps the defaults: no gradient and color
    // 0.
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
    // A bare name: the system's folder for profile files.
    options_ = TCalculatorOptions::Read(TIniFile(OptionsFile));
}

void TdlgCalculator::AppendClick(TObject* Sender)
{
    // A sender that is not a button appends nothing, but focus still returns to the edit.
    if (auto* button = dynamic_cast<TZKVButton*>(Sender))
        edtExpression->SetText(edtExpression->Text() + button->Caption());
    KeepTyping();
}

void TdlgCalculator::EvaluateExp(TObject*)
{
    TExpressionEvaluator evaluator;
    double value = 0;
    int position = 0;
    // hasResult_ is set on every evaluation, so a failed one keeps ClipboardClick from copying the
    // previous value.
    hasResult_ = evaluator.EvaluateExpression(edtExpression->Text(), value, position);
    if (hasResult_) {
        lblResult->SetCaption(options_.Format(value));
        return;
    }
    // An error is shown as such, never as a number; the caret goes to where it was found.
    lblResult->SetCaption(::Format(ToolsTexts::ExpressionError, position, evaluator.ErrorMessage()));
    if (edtExpression->HandleAllocated()) {
        const std::string text = edtExpression->Text();
        // The first position-1 bytes are measured in UTF-16 units. For "2×+" with position 5, all
        // 4 bytes count and the caret goes after 3 characters.
        edtExpression->SetSelStart(EditLength(std::string_view(text).substr(0, position - 1)));
        edtExpression->SetSelLength(0);
    }
}

void TdlgCalculator::ClearClick(TObject*)
{
    edtExpression->SetText("");
    lblResult->SetCaption("");
    hasResult_ = false;
    KeepTyping();
}

void TdlgCalculator::BackClick(TObject*)
{
    std::string text = edtExpression->Text();
    if (!text.empty()) {
        // The last character, not the last byte of its UTF-8 form.
        size_t end = text.size() - 1;
        // This steps back over continuation bytes (10xxxxxx) to the lead byte. "2×" is 32 C3 97,
        // so end moves from 2 to 1 and the text becomes "2".
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.erase(end);
        edtExpression->SetText(text);
    }
    KeepTyping();
}

void TdlgCalculator::ClipboardClick(TObject*)
{
    // Only a value goes to the clipboard, with the decimal comma.
    if (!hasResult_)
        return;
    std::string text = lblResult->Caption();
    // The label is changed too, so it shows the same text that goes to the clipboard.
    std::replace(text.begin(), text.end(), '.', ',');
    lblResult->SetCaption(text);
    TClipboard clipboard;
    clipboard.SetAsText(text);
}

void TdlgCalculator::CloseClick(TObject*)
{
    Close();
}

void TdlgCalculator::edtExpressionChange(TObject*)
{
    std::string text = edtExpression->Text();
    if (text.find(',') != std::string::npos) {
        // Every comma becomes a point, so "3,5" becomes "3.5".
        std::replace(text.begin(), text.end(), ',', '.');
        edtExpression->SetText(text); // comes back here once, with nothing left to replace
        return;
    }
    if (edtExpression->HandleAllocated())
        edtExpression->SetSelStart(EditLength(text));
}

void TdlgCalculator::edtExpressionKeyPress(TObject*, wchar_t& Key)
{
    if (Key == L'\r') {
        // Zeroing the key keeps the edit from taking Enter as a character.
        Key = 0;
        EvaluateExp(edtExpression);
    }
}

void TdlgCalculator::KeepTyping()
{
    // A button click takes focus from the edit; this gives it back so typing continues after the
    // last character.
    if (edtExpression->CanFocus())
        edtExpression->SetFocus();
    if (edtExpression->HandleAllocated())
        edtExpression->SetSelStart(EditLength(edtExpression->Text()));
}
