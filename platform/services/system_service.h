// System settings and actions that reach beyond the program: the screen saver's switch and timeout, starting the
// screen saver, the caption and non-client metrics settings, logging off and shutting down, the lock keys' toggle
// state and the message beep. SystemService() is the real system unless a test installed a recording fake.
#pragma once

#include "platform/rtl/winapi.h"
#include "platform/services/service_slot.h"

class TSystemService {
public:
    virtual ~TSystemService() = default;
    // The screen saver's switch and timeout (seconds). Setting them broadcasts the change for this logon without
    // writing the user's profile.
    virtual bool ScreenSaverActive() = 0;
    virtual void SetScreenSaverActive(bool Value) = 0;
    virtual int ScreenSaverTimeout() = 0;
    virtual void SetScreenSaverTimeout(int Seconds) = 0;
    // Sends Wnd the system command that starts the screen saver.
    virtual void StartScreenSaver(HWND Wnd) = 0;
    // Whether title bars are drawn with colour gradients.
    virtual bool GradientCaptions() = 0;
    virtual NONCLIENTMETRICSW NonClientMetrics() = 0;
    // ExitWindowsEx(Flags) with the process's shutdown privilege enabled around the call (and disabled again).
    // 0 when Windows accepted the request, else the system error code.
    virtual DWORD ExitSession(UINT Flags) = 0;
    // The toggle state of a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL).
    virtual bool KeyToggled(int VirtualKey) = 0;
    // MessageBeep: 0, MB_ICONASTERISK, MB_ICONEXCLAMATION, MB_ICONQUESTION, MB_ICONHAND or 0xFFFFFFFF.
    virtual void Beep(UINT Type) = 0;

    static TSystemService& System();
};

inline TSystemService& SystemService()
{
    return TServiceSlot<TSystemService>::Current();
}
using TScopedSystemService = TScopedService<TSystemService>;
