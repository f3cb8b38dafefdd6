// The start-up benchmark's baseline: one maximised window that signals its first paint the way the program
// does (the file named in KASOMAT_READY_FILE) and closes on WM_CLOSE.
#include "platform/rtl/winapi.h"

namespace {

void SignalReady()
{
    wchar_t path[MAX_PATH];
    // GetEnvironmentVariableW returns 0 when the variable is unset, and a value of at least
    // MAX_PATH when the path does not fit. In both cases nothing is signalled.
    const DWORD n = GetEnvironmentVariableW(L"KASOMAT_READY_FILE", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    // CREATE_ALWAYS creates or truncates the file. Its existence is the signal, so it is closed at
    // once with nothing written.
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    // The static flag means only the first WM_PAINT signals; later repaints just draw.
    static bool painted = false;
    switch (Msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Wnd, &ps);
            // 7 is the length of L"Kasomat" in characters.
            TextOutW(dc, 10, 10, L"Kasomat", 7);
            EndPaint(Wnd, &ps);
            if (!painted) {
                painted = true;
                SignalReady();
            }
            return 0;
        }
        case WM_DESTROY:
            // Posting quit ends the GetMessageW loop in wWinMain.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(Wnd, Msg, W, L);
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = Instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // COLOR_WINDOW + 1 is the Win32 way of giving a system colour as the class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"StartupBaseline";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance, nullptr);
    ShowWindow(wnd, SW_SHOWMAXIMIZED);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, so the "> 0" test stops on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
