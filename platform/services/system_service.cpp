// The real system behind TSystemService.
#include "platform/services/system_service.h"

#include <cstddef>

namespace {

class TSystemSettings : public TSystemService {
public:
    bool ScreenSaverActive() override
    {
        BOOL active = FALSE;
        // The call's result is not checked: if the call fails, the answer stays false.
        SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
        return active != FALSE;
    }
    void SetScreenSaverActive(bool Value) override
    {
        // SPIF_SENDCHANGE broadcasts the change to running windows.
        SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, Value ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE);
    }
    int ScreenSaverTimeout() override
    {
        int seconds = 0;
        SystemParametersInfoW(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
        return seconds;
    }
    void SetScreenSaverTimeout(int Seconds) override
    {
        SystemParametersInfoW(SPI_SETSCREENSAVETIMEOUT, static_cast<UINT>(Seconds), nullptr, SPIF_SENDCHANGE);
    }
    // Works only if the window passes WM_SYSCOMMAND on to its default processing.
    void StartScreenSaver(HWND Wnd) override { SendMessageW(Wnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0); }
    bool GradientCaptions() override
    {
        BOOL on = FALSE;
        SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &on, 0);
        return on != FALSE;
    }
    NONCLIENTMETRICSW NonClientMetrics() override
    {
        NONCLIENTMETRICSW m{};
        m.cbSize = sizeof(m);
        // On failure, the call is tried again with the shorter record size, and the last field
        // stays zero.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)) {
            // Systems before Vista know the record without its last field.
            m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0);
        }
        return m;
    }
    DWORD ExitSession(UINT Flags) override
    {
        HANDLE token = nullptr;
        // The shutdown privilege is enabled on the process token only for the ExitWindowsEx call
        // and is disabled again afterwards.
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return GetLastError();
        TOKEN_PRIVILEGES p{};
        p.PrivilegeCount = 1;
        if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &p.Privileges[0].Luid)) {
            const DWORD e = GetLastError();
            CloseHandle(token);
            return e;
        }
        p.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // The adjustment's result is not checked; if enabling fails, ExitWindowsEx reports the
        // refusal.
        AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr);
        const BOOL ok = ExitWindowsEx(Flags, 0);
        DWORD error = ok ? 0 : GetLastError();
        if (!ok && error == 0)
            error = ERROR_GEN_FAILURE; // a refusal never reads as success
        // Turns the privilege back off on the same token before it is closed.
        p.Privileges[0].Attributes = 0;
        AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr);
        CloseHandle(token);
        return error;
    }
    // The low bit of GetKeyState is the toggle state, for example Caps Lock being on.
    bool KeyToggled(int VirtualKey) override { return (GetKeyState(VirtualKey) & 1) != 0; }
    void Beep(UINT Type) override { MessageBeep(Type); }
};

} // namespace

TSystemService& TSystemService::System()
{
    static TSystemSettings system;
    return system;
}
