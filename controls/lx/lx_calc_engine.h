// TCalcEngine: the four-function calculator behind the calculator panel: display text, status, pending operator,
// operand and memory, driven one key character at a time. Portable; beeps and notices go through events.
#pragma once

#include <functional>
#include <string>

enum TCalcState { csFirst, csValid, csError };

class TCalcEngine {
public:
    // Control characters the engine understands besides the printable keys.
    static constexpr wchar_t kBackspace = 8;
    static constexpr wchar_t kEnter = 13;
    static constexpr wchar_t kEscape = 27;
    static constexpr wchar_t kCopy = 3; // Ctrl+C
    static constexpr wchar_t kPaste = 22; // Ctrl+V

    TCalcEngine() = default;

    const std::string& Text() const { return text_; }
    TCalcState Status() const { return status_; }
    wchar_t Operator() const { return operator_; }
    double Operand() const { return operand_; }
    double Memory() const { return memory_; }
    int Precision() const { return precision_; }
    void SetPrecision(int Value) { precision_ = Value; }
    bool BeepOnError() const { return beepOnError_; }
    void SetBeepOnError(bool Value) { beepOnError_ = Value; }

    // Handles one key: digits, the decimal separator (also "." and ","), "_" (sign), "R" (1/x), "Q" (square
    // root), "C" or Escape (clear), backspace, "+", "-", "*", "/", "=", "%", Enter, Ctrl+C and Ctrl+V.
    // Letters are taken in either case; everything else is ignored.
    void HandleKey(wchar_t Key);
    // Shows a number in general format with the display's precision; a result out of the double range is an error.
    void DisplayValue(double Value);
    // The display as a number: 0 in error status.
    double DisplayAsNumber() const;
    // The error state: "Error" shown, a beep, the error event. Only a clear leaves it.
    void Error();
    void Clear();
    // Pasted text: the currency string is dropped and the rest read as a number; unreadable text shows "0".
    void PasteText(const std::string& Value);

    // Memory keys (dialog layout): add, store, recall, clear. All but clear are ignored in error status.
    void MemoryAdd();
    void MemoryStore();
    void MemoryRecall();
    void MemoryClear();

    // The value a popup hands back (0 in error status, after a beep) and the value it is opened with.
    double GetValue();
    void SetValue(double Value);

    std::function<void()> OnBeep;
    std::function<void()> OnError;
    std::function<void()> OnResult; // after "=", "%" or Enter
    std::function<void()> OnTextChange;
    std::function<void()> OnDisplayChange; // after a new value is shown
    std::function<void(wchar_t&)> OnKey; // may change the key, or swallow it by setting it to 0
    std::function<void(const std::string&)> OnCopy; // Ctrl+C: the text to put on the clipboard
    std::function<bool(std::string&)> OnPaste; // Ctrl+V: the clipboard's text, false when it has none

private:
    int Digits() const { return precision_ < 2 ? 2 : precision_; }
    void SetText(std::string Value);
    void StartNumber();
    void Beep();
    void CheckFinite(double Value);
    void Operate(wchar_t Key);

    std::string text_ = "0";
    TCalcState status_ = csFirst;
    wchar_t operator_ = L'=';
    double operand_ = 0;
    double memory_ = 0;
    int precision_ = 15;
    bool beepOnError_ = true;
};
