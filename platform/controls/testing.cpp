// Test support for forms: the scripted user, the modal-loop hook, the message-box hook and the pump.
#include "platform/controls/testing.h"

#include "platform/classes/thread.h"
#include "platform/controls/application.h"
#include "platform/rtl/strings.h"

#include <dlgs.h>

#include <algorithm>
#include <map>

namespace {

// The installed script, or null. The TScriptedUser constructor makes itself the active script and
// keeps the one it replaced in previous_. The destructor puts that one back, so nested scripts
// behave as a stack.
TScriptedUser* activeScript = nullptr;
// Forms whose modal loops are running, innermost last. TModalLoopScope pushes and pops them.
std::vector<TCustomForm*> modalStack;
// For each running modal form, the tick count when its loop began or when a step last acted on it.
// ModalIdle measures its timeout from this value.
std::map<TCustomForm*, DWORD> modalSince;
// How long a modal form or system dialog may stay up with no step acting on it before it is
// recorded and cancelled.
constexpr DWORD kUnexpectedAfterMs = 5000;

// Drops every '&', so "&Save" compares equal to "Save".
std::string StripHotkey(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '&')
            out += c;
    return out;
}

// Depth-first search. Each control's own caption is checked before its children are searched, and
// the first match wins; nullptr when nothing matches.
TControl* FindCaptioned(TWinControl* parent, const std::string& caption)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (StripHotkey(c->Caption()) == caption)
            return c;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* found = FindCaptioned(w, caption))
                return found;
    }
    return nullptr;
}

// A step's window name matches the form's caption, class name or component name exactly.
bool FormMatches(TCustomForm* form, const std::string& window)
{
    return form->Caption() == window || form->ClassName() == window || form->Name() == window;
}

} // namespace

// The condition is tested both before and after each round of message processing and Synchronize
// calls. A condition that already holds returns at once without pumping.
bool PumpUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (Condition())
            return true;
        Application()->ProcessMessages();
        CheckSynchronize();
        if (Condition())
            return true;
        // The unsigned subtraction gives the right elapsed time even when the tick count wraps.
        // With TimeoutMs 0, one round is pumped before this returns false.
        if (static_cast<int>(GetTickCount() - start) > TimeoutMs)
            return false;
        // Waits at most 10 ms and wakes early when input arrives, so the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

TScriptedUser::TScriptedUser() : previous_(activeScript)
{
    activeScript = this;
}

TScriptedUser::~TScriptedUser()
{
    activeScript = previous_;
}

TScriptedUser* ActiveScriptedUser()
{
    return activeScript;
}

TScriptedUser& TScriptedUser::Add(Step s)
{
    steps_.push_back(std::move(s));
    return *this;
}

TScriptedUser& TScriptedUser::ClickButton(const std::string& Window, const std::string& Caption)
{
    // Caption is captured by value because the action runs later, inside the modal loop. A missing
    // control is recorded, and the step still counts as done.
    return Act(Window, [Caption, this](TCustomForm* f) {
        if (TControl* c = FindCaptioned(f, StripHotkey(Caption)))
            c->Click();
        else
            unexpected_.push_back("no control \"" + Caption + "\" on \"" + f->Caption() + "\"");
    });
}

TScriptedUser& TScriptedUser::TypeText(const std::string& Window, const std::string& Text)
{
    return Act(Window, [Text](TCustomForm* f) {
        // When no control has focus, the characters go to the form itself.
        TWinControl* target = f->ActiveControl() ? f->ActiveControl() : f;
        // One WM_CHAR is posted per UTF-16 unit, so a character outside the BMP arrives as two
        // surrogate messages. lParam 1 is a repeat count of one.
        for (wchar_t ch : Utf8ToUtf16(Text))
            PostMessageW(target->Handle(), WM_CHAR, ch, 1);
        // Handles the posted characters before the next step can run.
        Application()->ProcessMessages();
    });
}

TScriptedUser& TScriptedUser::SetModalResult(const std::string& Window, TModalResult Result)
{
    return Act(Window, [Result](TCustomForm* f) { f->SetModalResult(Result); });
}

TScriptedUser& TScriptedUser::Act(const std::string& Window, std::function<void(TCustomForm*)> Action)
{
    return Add(Step{Window, false, 0, std::move(Action), nullptr});
}

TScriptedUser& TScriptedUser::ActOnSystemDialog(const std::string& Window, std::function<void(HWND)> Action)
{
    return Add(Step{Window, false, 0, nullptr, std::move(Action)});
}

TScriptedUser& TScriptedUser::AnswerFileDialog(const std::string& Window, const std::string& FileName)
{
    // The OK command is posted rather than sent, so the dialog's own loop handles it after this
    // timer callback has returned.
    return ActOnSystemDialog(Window, [FileName](HWND dlg) {
        // The name box is a combo box in the explorer-style dialog and an edit in older ones.
        HWND box = GetDlgItem(dlg, cmb13);
        // GetDlgItem returns null when the dialog has no such control.
        if (!box)
            box = GetDlgItem(dlg, edt1);
        SetWindowTextW(box, Utf8ToUtf16(FileName).c_str());
        // lParam carries the OK button's handle, as a BN_CLICKED notification from the real button
        // would.
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    });
}

TScriptedUser& TScriptedUser::PressSystemButton(const std::string& Window, int ButtonId)
{
    return ActOnSystemDialog(Window, [ButtonId](HWND dlg) {
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(ButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, ButtonId)));
    });
}

TScriptedUser& TScriptedUser::AnswerMessageBox(const std::string& CaptionOrText, int Answer)
{
    // A message-box step has no action. MessageBox hands back its answer.
    return Add(Step{CaptionOrText, true, Answer, nullptr, nullptr});
}

// Acts only on the top modal form. Consecutive form steps for this window run in one call,
// stopping at a message-box or system step, a step for another window, or once a step sets a modal
// result. For example, TypeText then ClickButton for "Find" both run here, unless the typing
// already closed the form.
bool TScriptedUser::ModalIdle(TCustomForm* Form)
{
    if (Form != TModalLoopScope::Top())
        return false;
    bool acted = false;
    while (next_ < steps_.size() && !steps_[next_].messageBox && !steps_[next_].systemAction &&
           FormMatches(Form, steps_[next_].window) && Form->ModalResult() == mrNone) {
        Step& s = steps_[next_++];
        s.action(Form);
        acted = true;
    }
    if (acted) {
        // Restarts the quiet period, so the form's own reaction gets the full wait.
        modalSince[Form] = GetTickCount();
        return true;
    }
    // After 5000 ms with no step acting, the form is recorded and closed with mrCancel, so the
    // test fails instead of hanging. The step position does not move.
    if (GetTickCount() - modalSince[Form] > kUnexpectedAfterMs) {
        unexpected_.push_back("modal window \"" + Form->Caption() + "\" was not expected");
        Form->SetModalResult(mrCancel);
    }
    return false;
}

// Every box is recorded in boxes_. A box is answered from the script only when the next step is a
// message-box step whose window text appears in the caption or the text. This always returns true,
// so SystemMessageBox never shows a real box while a script is installed.
bool TScriptedUser::MessageBox(const std::string& Caption, const std::string& Text, UINT Flags, int& Answer)
{
    boxes_.emplace_back(Caption, Text);
    if (next_ < steps_.size() && steps_[next_].messageBox) {
        const std::string& w = steps_[next_].window;
        if (Caption.find(w) != std::string::npos || Text.find(w) != std::string::npos) {
            Answer = steps_[next_++].answer;
            return true;
        }
    }
    unexpected_.push_back("message box \"" + Caption + "\": " + Text);
    UINT kind = Flags & MB_TYPEMASK;
    // Default answer for an unexpected box: IDOK for MB_OK, IDNO for MB_YESNO, and IDCANCEL for
    // every other button set.
    Answer = kind == MB_OK ? IDOK : kind == MB_YESNO ? IDNO : IDCANCEL;
    return true;
}

namespace {

BOOL CALLBACK CollectSystemDialog(HWND w, LPARAM p)
{
    // Keeps only windows that are shown, enabled and not found by TWinControl::FindOwnControl.
    // Returning TRUE continues the enumeration.
    if (IsWindowVisible(w) && IsWindowEnabled(w) && !TWinControl::FindOwnControl(w))
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

// The system's windows of this thread that the user could act on now (shown, enabled, not ours).
std::vector<HWND> SystemDialogs()
{
    std::vector<HWND> found;
    // EnumThreadWindows visits only this thread's top-level windows.
    EnumThreadWindows(GetCurrentThreadId(), CollectSystemDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string WindowCaption(HWND w)
{
    // Captions longer than 511 characters are cut. GetWindowTextW null-terminates the buffer.
    wchar_t buf[512]{};
    GetWindowTextW(w, buf, 512);
    return Utf16ToUtf8(buf);
}

} // namespace

// The guard stops a second timer tick from entering while an action or the enumeration pumps
// messages. The next step acts on the first listed dialog whose caption contains the step's window
// text.
void TScriptedUser::SystemDialogIdle()
{
    if (inSystemIdle_)
        return;
    inSystemIdle_ = true;
    std::vector<HWND> dialogs = SystemDialogs();
    if (next_ < steps_.size() && steps_[next_].systemAction) {
        for (HWND w : dialogs)
            if (WindowCaption(w).find(steps_[next_].window) != std::string::npos) {
                Step& s = steps_[next_++];
                s.systemAction(w);
                // Restarts the quiet period for the next dialog.
                systemSince_ = GetTickCount();
                inSystemIdle_ = false;
                return;
            }
    }
    // A dialog is cancelled only when one is up and 5000 ms have passed with no step acting on it.
    if (GetTickCount() - systemSince_ > kUnexpectedAfterMs && !dialogs.empty()) {
        // Enumeration runs from the top of the z-order: the first one is the dialog in front.
        unexpected_.push_back("system dialog \"" + WindowCaption(dialogs.front()) + "\" was not expected");
        // Both a Cancel command and WM_CLOSE are posted; whichever the dialog handles ends it.
        PostMessageW(dialogs.front(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        PostMessageW(dialogs.front(), WM_CLOSE, 0, 0);
        // Resets the clock so any further dialog gets its own full wait.
        systemSince_ = GetTickCount();
    }
    inSystemIdle_ = false;
}

namespace {
void CALLBACK SystemDialogTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // The script may already be gone when a tick arrives, so this checks first.
    if (activeScript)
        activeScript->SystemDialogIdle();
}
} // namespace

// With no script installed, no timer is made and timer_ stays 0. systemSince_ is reset so the wait
// is measured from this dialog's start. A thread timer (null window) fires every 30 ms through
// whatever loop this thread runs, including the system dialog's own.
TSystemDialogScope::TSystemDialogScope()
{
    if (activeScript) {
        activeScript->systemSince_ = GetTickCount();
        timer_ = SetTimer(nullptr, 0, 30, SystemDialogTimer);
    }
}

TSystemDialogScope::~TSystemDialogScope()
{
    if (timer_)
        KillTimer(nullptr, timer_);
}

// Returns false without waiting when no script is installed, so the caller waits in its usual way.
// Otherwise it runs one ModalIdle round and waits up to 10 ms for input.
bool RunScriptedUser(TCustomForm* Form)
{
    if (!activeScript)
        return false;
    activeScript->ModalIdle(Form);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    return true;
}

TModalLoopScope::TModalLoopScope(TCustomForm* Form)
{
    modalStack.push_back(Form);
    // Starting the clock here means a form that no step acts on is cancelled 5000 ms after it
    // appears.
    modalSince[Form] = GetTickCount();
}

TModalLoopScope::~TModalLoopScope()
{
    // Erases the last pushed form, which relies on scopes ending in reverse order of creation, as
    // automatic objects do.
    modalSince.erase(modalStack.back());
    modalStack.pop_back();
}

TCustomForm* TModalLoopScope::Top()
{
    return modalStack.empty() ? nullptr : modalStack.back();
}

int SystemMessageBox(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags)
{
    int answer = 0;
    // With a script installed, TScriptedUser::MessageBox always returns true, so MessageBoxW runs
    // only when no script is installed.
    if (activeScript && activeScript->MessageBox(Caption, Text, Flags, answer))
        return answer;
    return MessageBoxW(Owner, Utf8ToUtf16(Text).c_str(), Utf8ToUtf16(Caption).c_str(), Flags);
}

void SimulateKey(TWinControl* Target, WORD Key, TShiftState Shift)
{
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    std::copy(std::begin(saved), std::end(saved), std::begin(state));
    // 0x80 is the key-down bit in a keyboard state table. Only the three modifiers are changed;
    // every other key keeps its current state.
    auto set = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
    set(VK_SHIFT, Shift.Contains(ssShift));
    set(VK_CONTROL, Shift.Contains(ssCtrl));
    set(VK_MENU, Shift.Contains(ssAlt));
    SetKeyboardState(state);
    bool alt = Shift.Contains(ssAlt);
    HWND wnd = Target->Handle();
    // lParam holds a repeat count of 1. With Alt, bit 29 (the context code) is set, as for system
    // keys.
    PostMessageW(wnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, alt ? (1 | (1 << 29)) : 1);
    // On key up, bits 30 and 31 mark the key as previously down and now being released.
    PostMessageW(wnd, alt ? WM_SYSKEYUP : WM_KEYUP, Key, alt ? (1 | (1u << 29) | (3u << 30)) : (1 | (3u << 30)));
    // The posted messages are handled while the changed state is in place, so handlers that ask
    // GetKeyState see the modifiers. The saved state is restored only afterwards.
    Application()->ProcessMessages();
    SetKeyboardState(saved);
}
