// The calculator panel (TCalculatorPanel with its key buttons TCalcButton), the panel that takes clicks but
// never the focus (TLocCalculator) and the drop-down window that shows it (TPopupCalculator).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_calc_engine.h"
#include "controls/lx/lx_popup_window.h"
#include "controls/lx/lx_speed_button.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"

// Key kinds: 1-10 digits 0-9, 11 sign, 12 decimal separator, 13 "/", 14 "*", 15 "-", 16 "+", 17 sqrt, 18 "%",
// 19 1/x, 20 "=", 21 backspace, 22 clear; 23-26 memory and 27/28 confirm/cancel of the dialog layout.
constexpr int kCalcKindCount = 28;

// The font colour of a key of the given kind (operators purple, functions navy, editing keys maroon).
TColor CalcButtonColor(int Kind);
// The key character a key kind feeds (0 for the memory and dialog keys).
wchar_t CalcKindKey(int Kind);

// A key of the calculator: its Tag is kind - 1 for kinds 1 to 22 and -1 for the others.
class TCalcButton : public TLxSpeedButton {
    DECLARE_CLASS(TCalcButton, TLxSpeedButton)
public:
    TCalcButton(TComponent* AOwner, int AKind);
    int Kind() const { return kind_; }
    // Sets the font colour by kind, keeping the parent's font.
    void ApplyKindColor();
    void Dispatch(TMessage& Message) override;

private:
    int kind_;
    bool fontChanging_ = false;
};

// The two arrangements of the keys: the compact drop-down one (98 x 124, 21 x 21 keys) and the dialog one
// (240 x 129, 36 x 22 keys) with the memory keys, confirm and cancel, and the memory indicator.
enum TCalcLayout { calcPopup, calcDialog };

// The six 14 x 14 pictures of the dialog layout's keys, side by side on the transparent magenta: cancel,
// confirm, sign, multiply, subtract, add.
std::unique_ptr<TBitmap> CalcButtonsBitmap();

// A four-function calculator drawn as a panel of keys.
class TCalculatorPanel : public TCustomPanel {
    DECLARE_CLASS(TCalculatorPanel, TCustomPanel)
public:
    explicit TCalculatorPanel(TComponent* AOwner, TCalcLayout Layout = calcPopup);
    TCalcLayout Layout() const { return layout_; }

    TCalcEngine& Engine() { return engine_; }
    const std::string& DisplayText() const { return engine_.Text(); }
    int Precision() const { return engine_.Precision(); }
    void SetPrecision(int Value) { engine_.SetPrecision(Value); }
    bool BeepOnError() const { return engine_.BeepOnError(); }
    void SetBeepOnError(bool Value) { engine_.SetBeepOnError(Value); }
    // A label that shows the display text (optional; not owned).
    TLabel* DisplayLabel() const { return displayLabel_; }
    void SetDisplayLabel(TLabel* Value);

    // One key into the calculator, as the engine takes it; Ctrl+C and Ctrl+V use the system clipboard.
    void CalcKey(wchar_t Key);
    // The key button that a typed key presses (null when none has it).
    TCalcButton* ButtonForKey(wchar_t Key) const;
    const std::vector<TCalcButton*>& Buttons() const { return buttons_; }
    // The key button of a kind (null when the layout has none).
    TCalcButton* ButtonOfKind(int Kind) const;
    // The dialog layout's memory indicator: "M" while the memory is not 0 (null in the popup layout).
    TPanel* MemoryPanel() const { return memoryPanel_; }
    TLabel* MemoryLabel() const { return memoryLabel_; }
    // Sets the key buttons' style from the 3D look.
    void SetCtl3DLook(bool Value);

    TNotifyEvent OnResult;
    TNotifyEvent OnError;
    TNotifyEvent OnTextChange;
    TNotifyEvent OnDisplayChange;
    // The dialog layout's confirm key (not while in error) and cancel key.
    TNotifyEvent OnConfirm;
    TNotifyEvent OnCancel;
    std::function<void(TObject*, wchar_t&)> OnCalcKey;

    void KeyPress(wchar_t& Key) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ButtonClick(TObject* Sender);
    void TextChanged();
    void UpdateMemoryLabel();

    TCalcEngine engine_;
    TCalcLayout layout_;
    std::vector<TCalcButton*> buttons_;
    TLabel* displayLabel_ = nullptr;
    TPanel* memoryPanel_ = nullptr;
    TLabel* memoryLabel_ = nullptr;
};

// The calculator inside a popup: clickable, yet never a tab stop and never focused.
class TLocCalculator : public TCalculatorPanel {
    DECLARE_CLASS(TLocCalculator, TCalculatorPanel)
public:
    explicit TLocCalculator(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& Params) override;
};

// The drop-down calculator of a calculator edit: a window that never takes activation, holding a TLocCalculator.
// Its value exchange: SetValue shows a number (0 for text that is empty or unreadable) and GetValue gives it back
// (0 in error). A result ("=", "%", Enter) closes it with accept through OnCloseUp.
class TPopupCalculator : public TPopupWindow {
    DECLARE_CLASS(TPopupCalculator, TPopupWindow)
public:
    explicit TPopupCalculator(TComponent* AOwner);

    TLocCalculator* Calculator() const { return calc_; }
    // Null, empty or unreadable values show 0.
    void SetValue(const TPopupValue& Value) override;
    // The number shown (0 in error, after a beep).
    TPopupValue GetValue() override { return GetNumber(); }
    double GetNumber() { return calc_->Engine().GetValue(); }
    std::string GetPopupText() const override { return calc_->DisplayText(); }

    // The owner's repaint when the display text changes.
    TNotifyEvent OnTextChange;

    void KeyPress(wchar_t& Key) override;

private:
    TLocCalculator* calc_;
};

// Sets the precision (at least 2) and the beep of a popup calculator.
void SetupPopupCalculator(TPopupCalculator* Popup, int Precision, bool BeepOnError);
// The calculator font: the system's message font when it can be read, else "MS Sans Serif" 8; bold.
void AssignCalculatorFont(TFont* Font);
