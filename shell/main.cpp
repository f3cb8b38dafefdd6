// Program entry: runs the program block in the current folder.
#include <string>

#include "platform/controls/application.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup_trace.h"

namespace {

// Tests name a file in KASOMAT_READY_FILE; it appears once the main window's first paint is over.
void SignalFirstPaint(TObject*, bool&)
{
    static bool signalled = false;
    if (signalled || !Hlavni_Formular || !Hlavni_Formular->FirstPaintDone())
        return;
    signalled = true;
    StartupMark("ready");
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"KASOMAT_READY_FILE", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    StartupMark("wWinMain");
    Application()->OnIdle = TIdleEvent(&SignalFirstPaint);
    return RunKasomat();
}
