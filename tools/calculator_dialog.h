// TdlgCalculator: the calculator dialog over the expression evaluator.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TEdit;
class TZKVLabel;
class TIniFile;

// The options of "VazeRuzi.INI", section "Calculator Options", as the dialog uses them.
struct TCalculatorOptions {
    static constexpr int MaxWidth = 40;
    static constexpr int MaxDecimals = 18;

    bool FormatResult = true;
    int Width = 1; // 0 .. MaxWidth
    int Decimals = 2; // 0 .. MaxDecimals

    // Reads the section; values out of range are brought within it.
    static TCalculatorOptions Read(const TIniFile& Ini);
    // The value as the result label shows it: fixed-point with a point, or the general form of the locale.
    std::string Format(double Value) const;
};

class TdlgCalculator : public TForm {
    DECLARE_CLASS(TdlgCalculator, TForm)
public:
    static constexpr const char* OptionsFile = "VazeRuzi.INI";
    static constexpr const char* OptionsSection = "Calculator Options";

    explicit TdlgCalculator(TComponent* AOwner);
    static void Publish(TPublisher<TdlgCalculator>& p);

    TEdit* edtExpression = nullptr;
    TZKVLabel* lblResult = nullptr;

    void FormCreate(TObject* Sender);
    // Digit, point, operator and bracket buttons: their caption goes to the end of the expression.
    void AppendClick(TObject* Sender);
    // "=", "Enter", Enter in the edit and the menu's "Výsledek".
    void EvaluateExp(TObject* Sender);
    void ClearClick(TObject* Sender);
    void BackClick(TObject* Sender);
    void ClipboardClick(TObject* Sender);
    void CloseClick(TObject* Sender);
    void edtExpressionChange(TObject* Sender);

    const TCalculatorOptions& Options() const { return options_; }
    // Whether the result label holds a value (and not an error or nothing).
    bool HasResult() const { return hasResult_; }

    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

protected:
    void Loaded() override;

private:
    void edtExpressionKeyPress(TObject* Sender, wchar_t& Key);
    void KeepTyping();

    TCalculatorOptions options_;
    bool hasResult_ = false;
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};
