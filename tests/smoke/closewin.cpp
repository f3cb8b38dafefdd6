// closewin TITLE [SECONDS]: waits for a top-level window with this title, then posts WM_CLOSE to it.
// Exit code 0 when the window was found, 1 when it never appeared.
#include "rtl/winapi.h"

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    int seconds = argc > 2 ? _wtoi(argv[2]) : 30;
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND hwnd = FindWindowW(nullptr, argv[1])) {
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}
