// TRunningCopy: one copy of the program per working folder; a second start hands over to the first.
#include "shell/single_instance.h"

#include <cstdint>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/strings.h"
#include "shell/main_window.h"

namespace {

// 64-bit FNV-1a over the upper-cased UTF-16 path: kernel object names are short and take no backslash.
uint64_t FolderHash(const std::string& Folder)
{
    std::wstring w = Utf8ToUtf16(Folder);
    while (w.size() > 1 && (w.back() == L'\\' || w.back() == L'/'))
        w.pop_back();
    for (wchar_t& c : w)
        if (c == L'/')
            c = L'\\';
    if (!w.empty())
        CharUpperBuffW(w.data(), static_cast<DWORD>(w.size()));
    uint64_t h = 14695981039346656037ull;
    for (wchar_t c : w) {
        h ^= static_cast<uint16_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::wstring FullFolder(const std::string& Folder)
{
    wchar_t buffer[MAX_PATH * 2];
    const std::wstring w = Utf8ToUtf16(Folder);
    const DWORD n = GetFullPathNameW(w.c_str(), MAX_PATH * 2, buffer, nullptr);
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(buffer, n) : w;
}

} // namespace

std::wstring TRunningCopy::MutexName(const std::string& Folder)
{
    uint64_t h = FolderHash(Utf16ToUtf8(FullFolder(Folder)));
    std::wstring name = L"Kasomat-0000000000000000";
    for (size_t i = name.size(); h != 0; h >>= 4)
        name[--i] = L"0123456789ABCDEF"[h & 15];
    return name;
}

UINT TRunningCopy::WakeUpMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Kasomat.WakeUp");
    return message;
}

TRunningCopy::TRunningCopy(const std::string& Folder)
{
    const std::wstring name = MutexName(Folder);
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
    // Where the first copy leaves its window for the later ones.
    mapping_ =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), (name + L"-Okno").c_str());
    if (mapping_)
        shared_ = static_cast<volatile LONG*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)));
}

TRunningCopy::~TRunningCopy()
{
    if (first_)
        Publish(nullptr);
    if (shared_)
        UnmapViewOfFile(const_cast<LONG*>(shared_));
    if (mapping_)
        CloseHandle(mapping_);
    if (mutex_)
        CloseHandle(mutex_);
}

void TRunningCopy::Publish(HWND Window)
{
    if (shared_)
        InterlockedExchange(shared_, static_cast<LONG>(reinterpret_cast<uintptr_t>(Window)));
}

bool TRunningCopy::WakeRunningCopy(int TimeoutMs) const
{
    if (!shared_)
        return false;
    const DWORD start = GetTickCount();
    for (;;) {
        const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(*shared_)));
        if (window && IsWindow(window)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // This copy was started by the user, so it may hand the foreground to the running one.
            AllowSetForegroundWindow(process);
            PostMessageW(window, WakeUpMessage(), 0, 0);
            return true;
        }
        if (static_cast<int>(GetTickCount() - start) >= TimeoutMs)
            return false;
        Sleep(100);
    }
}

void BringProgramToFront()
{
    THlavni_Formular* main = Hlavni_Formular;
    if (!main)
        return;
    if (!main->Visible())
        main->ZobrazeniClick(nullptr); // out of the tray, as its menu item brings it
    else if (main->HandleAllocated() && IsIconic(main->WindowHandle()))
        Application()->Restore();
    if (!main->HandleAllocated())
        return;
    // A modal window over the main window (a ledger, a question) is the one to come forward.
    HWND front = GetLastActivePopup(main->WindowHandle());
    if (!front || !IsWindowVisible(front))
        front = main->WindowHandle();
    SetForegroundWindow(front);
    BringWindowToTop(front);
}
