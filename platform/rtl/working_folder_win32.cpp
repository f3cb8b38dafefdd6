// The current folder on Windows: the wide functions of kernel32, asked for the whole path.
#include "platform/rtl/working_folder_system.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

std::string SystemCurrentFolder()
{
    std::wstring buffer;
    // The size asked for first may grow before the second call when another thread moves the folder.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD needed = GetCurrentDirectoryW(0, nullptr); // with its terminating zero
        if (needed == 0)
            return {};
        buffer.assign(needed, L'\0');
        const DWORD n = GetCurrentDirectoryW(needed, buffer.data());
        if (n == 0)
            return {};
        if (n < needed)
            return Utf16ToUtf8(std::wstring_view(buffer.data(), n));
    }
    return {};
}

bool SetSystemCurrentFolder(const std::string& Folder)
{
    return !Folder.empty() && SetCurrentDirectoryW(Utf8ToUtf16(Folder).c_str()) != FALSE;
}
