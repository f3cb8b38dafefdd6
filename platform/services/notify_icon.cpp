// TNotifyIcon: the notification-area icon over the shell service.
#include "platform/services/notify_icon.h"

#include "platform/rtl/strings.h"
#include "platform/services/shell_service.h"

#include <algorithm>

TNotifyIcon::TNotifyIcon(HWND Wnd, UINT Id, UINT CallbackMessage) : wnd_(Wnd), id_(Id), callback_(CallbackMessage) {}

TNotifyIcon::~TNotifyIcon()
{
    Hide();
}

UINT TNotifyIcon::TaskbarCreatedMessage()
{
    // Registered on first call; the name gives the same number in every program, and the shell
    // sends it to top-level windows when the taskbar is created anew.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

NOTIFYICONDATAW TNotifyIcon::Data(UINT Flags) const
{
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = wnd_;
    d.uID = id_;
    d.uFlags = Flags;
    d.uCallbackMessage = callback_;
    d.hIcon = icon_;
    // Copying at most szTip's size less one leaves the last element as the zero from d{}.
    const size_t n = std::min(tip_.size(), std::size(d.szTip) - 1);
    std::copy_n(tip_.begin(), n, d.szTip);
    return d;
}

bool TNotifyIcon::Show()
{
    std::lock_guard guard(lock_);
    wanted_ = true;
    // A failed add leaves added_ false, so a later Show tries again.
    if (!added_)
        added_ = ShellService().NotifyIcon(NIM_ADD, Data(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    return added_;
}

void TNotifyIcon::Hide()
{
    std::lock_guard guard(lock_);
    // Cleared first so a taskbar restart does not bring a hidden icon back.
    wanted_ = false;
    if (added_)
        ShellService().NotifyIcon(NIM_DELETE, Data(0));
    added_ = false;
}

bool TNotifyIcon::Visible() const
{
    std::lock_guard guard(lock_);
    return added_;
}

void TNotifyIcon::SetIcon(HICON Icon)
{
    std::lock_guard guard(lock_);
    if (Icon == icon_)
        return;
    icon_ = Icon;
    // While not shown, the icon is only stored and goes in with the next add.
    if (added_)
        ShellService().NotifyIcon(NIM_MODIFY, Data(NIF_ICON));
}

void TNotifyIcon::SetTip(const std::string& Tip)
{
    std::lock_guard guard(lock_);
    std::wstring tip = Utf8ToUtf16(Tip);
    // Cut before the comparison, so a long tip set twice matches the stored 127 characters and
    // sends nothing.
    if (tip.size() > 127)
        tip.resize(127);
    if (tip == tip_)
        return;
    tip_ = std::move(tip);
    if (added_)
        ShellService().NotifyIcon(NIM_MODIFY, Data(NIF_TIP));
}

bool TNotifyIcon::HandleTaskbarCreated(UINT Msg)
{
    if (Msg != TaskbarCreatedMessage())
        return false;
    std::lock_guard guard(lock_);
    // The new taskbar knows nothing of the icons of the old one.
    if (wanted_)
        added_ = ShellService().NotifyIcon(NIM_ADD, Data(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    return true;
}
