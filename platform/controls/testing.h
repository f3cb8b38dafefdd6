// Test support for forms: a scripted user that answers modal windows and message boxes while the real
// loops run, and a pump that waits for a condition. Compiled into the library so every test can use it.
#pragma once

#include "platform/controls/forms.h"

#include <functional>
#include <string>
#include <vector>

// Pumps messages until Condition holds or TimeoutMs has passed; true when it holds.
bool PumpUntil(const std::function<bool()>& Condition, int TimeoutMs = 5000);

// What a test's user does. Steps run in order: each waits until its window is the modal window on top
// (a form shown with ShowModal whose caption or class name is Window) or a message box whose caption
// or text contains Window, and then acts. While a script is installed, a modal window or message box
// that no step expects is recorded in Unexpected() and cancelled, so a test fails instead of hanging.
class TScriptedUser {
public:
    TScriptedUser();
    ~TScriptedUser();
    TScriptedUser(const TScriptedUser&) = delete;
    TScriptedUser& operator=(const TScriptedUser&) = delete;

    // Clicks the control captioned Caption ("&" ignored) on the form.
    TScriptedUser& ClickButton(const std::string& Window, const std::string& Caption);
    // Types Text into the form's focused control (WM_CHAR per character, through the form's key handling).
    TScriptedUser& TypeText(const std::string& Window, const std::string& Text);
    // Ends the modal form with this result.
    TScriptedUser& SetModalResult(const std::string& Window, TModalResult Result);
    // Runs any action on the form.
    TScriptedUser& Act(const std::string& Window, std::function<void(TCustomForm*)> Action);
    // Answers a message box (IDYES for "Ano", IDNO, IDOK, IDCANCEL ...).
    TScriptedUser& AnswerMessageBox(const std::string& CaptionOrText, int Answer);
    // Acts on a system dialog (a common dialog, or a box one shows) whose caption contains Window, while
    // the system's own loop runs it inside a TSystemDialogScope. Actions should post, not send.
    TScriptedUser& ActOnSystemDialog(const std::string& Window, std::function<void(HWND)> Action);
    // Types FileName into a file dialog's name box and presses its OK button.
    TScriptedUser& AnswerFileDialog(const std::string& Window, const std::string& FileName);
    // Presses a button of a system dialog by its ID (IDOK, IDCANCEL, IDYES ...).
    TScriptedUser& PressSystemButton(const std::string& Window, int ButtonId);

    bool Done() const { return next_ >= steps_.size(); }
    size_t StepsLeft() const { return steps_.size() - next_; }
    const std::vector<std::string>& Unexpected() const { return unexpected_; }
    // Every message box shown while installed: caption and text.
    const std::vector<std::pair<std::string, std::string>>& MessageBoxes() const { return boxes_; }

    // Called by the modal loop and the message-box function.
    bool ModalIdle(TCustomForm* Form);
    bool MessageBox(const std::string& Caption, const std::string& Text, UINT Flags, int& Answer);
    // Called while a system dialog runs: acts when its step's window is up; cancels one nobody expects.
    void SystemDialogIdle();

private:
    struct Step {
        std::string window;
        bool messageBox = false;
        int answer = 0;
        std::function<void(TCustomForm*)> action;
        std::function<void(HWND)> systemAction; // set: a step for a system dialog
    };
    TScriptedUser& Add(Step s);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<std::string> unexpected_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    TScriptedUser* previous_ = nullptr;
    DWORD systemSince_ = 0;
    bool inSystemIdle_ = false;
    friend class TSystemDialogScope;
};

// The script a test has installed, if any.
TScriptedUser* ActiveScriptedUser();

// Used by the modal loop: true when a script is installed (the loop then polls instead of waiting).
bool RunScriptedUser(TCustomForm* Form);

// Marks a modal loop while it runs (the top one is the window scripted steps act on).
class TModalLoopScope {
public:
    explicit TModalLoopScope(TCustomForm* Form);
    ~TModalLoopScope();
    static TCustomForm* Top();
};

// Wraps a call into a system dialog (GetOpenFileName, ChooseColor, a real MessageBox ...): while it runs and
// a script is installed, a thread timer lets the script act on the dialog from inside the system's loop.
class TSystemDialogScope {
public:
    TSystemDialogScope();
    ~TSystemDialogScope();
    TSystemDialogScope(const TSystemDialogScope&) = delete;
    TSystemDialogScope& operator=(const TSystemDialogScope&) = delete;

private:
    UINT_PTR timer_ = 0;
};

// Key input as the user would give it: the keyboard state says which modifiers are down while the key's
// messages pass through the message loop to the focused control.
void SimulateKey(TWinControl* Target, WORD Key, TShiftState Shift = {});
