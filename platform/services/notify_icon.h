// One icon in the taskbar's notification area, kept through the shell service: added, changed and removed, with its
// mouse messages sent to a window, and added again when Explorer re-creates the taskbar ("TaskbarCreated").
#pragma once

#include "platform/rtl/winapi.h"

#include <mutex>
#include <string>

class TNotifyIcon {
public:
    // Wnd receives CallbackMessage with the icon's Id in wParam and the mouse message in lParam.
    TNotifyIcon(HWND Wnd, UINT Id, UINT CallbackMessage);
    ~TNotifyIcon(); // removes the icon when it is shown
    TNotifyIcon(const TNotifyIcon&) = delete;
    TNotifyIcon& operator=(const TNotifyIcon&) = delete;

    // Shows the icon (NIM_ADD); false when the shell refused (no taskbar yet: it comes with "TaskbarCreated").
    bool Show();
    void Hide(); // NIM_DELETE
    bool Visible() const;
    // The icon and the tip (at most 127 characters); a shown icon is changed at once (NIM_MODIFY).
    // The icon handle stays the caller's. Safe from a worker thread (an animation changes the icon).
    void SetIcon(HICON Icon);
    void SetTip(const std::string& Tip);

    // For the window procedure: when Msg is "TaskbarCreated" and the icon should be shown, adds it again.
    // True when Msg was that message.
    bool HandleTaskbarCreated(UINT Msg);
    static UINT TaskbarCreatedMessage();

private:
    NOTIFYICONDATAW Data(UINT Flags) const;

    mutable std::mutex lock_;
    HWND wnd_;
    UINT id_;
    UINT callback_;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool wanted_ = false; // Show was asked and Hide was not
    bool added_ = false; // the shell holds it
};
