// Keys as the keyboard gives them: through SendInput to the focused window of the foreground window, translated
// and dispatched by the program's own message loop, so the test sees what a user at the keyboard would.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

namespace real_keys_detail {

inline void Add(std::vector<INPUT>& In, WORD Vk, bool Up)
{
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = Vk;
    i.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    In.push_back(i);
}

// Lets the program take every key sent so far: pumps until no input waits, then a little longer for what the
// keys posted in turn.
inline void Settle()
{
    PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; }, 3000);
    PumpUntil([] { return false; }, 60);
}

} // namespace real_keys_detail

// Presses the keys in order and lets them go in the reverse order ({VK_CONTROL, VK_TAB} is Ctrl+Tab), then lets
// the program handle them.
inline void PressKeys(std::initializer_list<WORD> Keys)
{
    std::vector<INPUT> in;
    for (WORD k : Keys)
        real_keys_detail::Add(in, k, false);
    for (auto it = Keys.end(); it != Keys.begin();)
        real_keys_detail::Add(in, *--it, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    real_keys_detail::Settle();
}

// Types the text key by key with the keyboard layout's keys (Shift where the layout needs it); a character the
// layout has no key for comes as the keyboard's Unicode packet.
inline void TypeKeys(const std::string& Text)
{
    std::vector<INPUT> in;
    for (wchar_t c : Utf8ToUtf16(Text)) {
        const SHORT scan = VkKeyScanW(c);
        if (scan == -1 || (HIBYTE(scan) & 6) != 0) {
            for (bool up : {false, true}) {
                INPUT i{};
                i.type = INPUT_KEYBOARD;
                i.ki.wScan = c;
                i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                in.push_back(i);
            }
            continue;
        }
        const bool shift = (HIBYTE(scan) & 1) != 0;
        if (shift)
            real_keys_detail::Add(in, VK_SHIFT, false);
        real_keys_detail::Add(in, LOBYTE(scan), false);
        real_keys_detail::Add(in, LOBYTE(scan), true);
        if (shift)
            real_keys_detail::Add(in, VK_SHIFT, true);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    real_keys_detail::Settle();
}

// Makes the window the foreground window, as a click on its caption would, and waits until it is.
inline bool BringForward(HWND Window)
{
    SetForegroundWindow(Window);
    return PumpUntil([Window] { return GetForegroundWindow() == Window; }, 3000);
}
