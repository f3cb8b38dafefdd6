// closewin TITLE [SECONDS] [whole]: waits for a top-level window with this title, then posts WM_CLOSE to it.
// With "whole", the window's client area must first lie entirely on the screen (nothing cut off).
// Exit code 0 when the window was found (and whole), 1 when it never appeared, 3 when it was cut off.
#include "platform/rtl/winapi.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    int seconds = argc > 2 ? _wtoi(argv[2]) : 30;
    const bool whole = argc > 3 && std::wcscmp(argv[3], L"whole") == 0;
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND hwnd = FindWindowW(nullptr, argv[1])) {
            int rc = 0;
            if (whole) {
                RECT client;
                GetClientRect(hwnd, &client);
                POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
                MapWindowPoints(hwnd, nullptr, corners, 2);
                const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
                if (corners[0].x < 0 || corners[0].y < 0 || corners[1].x > cx || corners[1].y > cy) {
                    std::fprintf(stderr, "closewin: client area (%ld,%ld)-(%ld,%ld) lies off the %dx%d screen\n",
                                 corners[0].x, corners[0].y, corners[1].x, corners[1].y, cx, cy);
                    rc = 3;
                }
            }
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return rc;
        }
        Sleep(100);
    }
    return 1;
}
