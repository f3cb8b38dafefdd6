// Helpers of the backup and restore tests: paths, snapshots of folders, rows of a ledger, symbolic links, and a
// working folder named by its full Windows path.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paradox/paradox_table.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/file_bytes.h"

inline std::filesystem::path PathOf(const std::string& Utf8)
{
    return std::filesystem::path(Utf8ToUtf16(Utf8));
}

inline std::string Utf8Of(const std::filesystem::path& Path)
{
    return Utf16ToUtf8(Path.wstring());
}

inline std::string FullPathOf(const std::string& Path)
{
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetFullPathNameW(Utf8ToUtf16(Path).c_str(), MAX_PATH, buffer, nullptr);
    return Utf16ToUtf8(std::wstring_view(buffer, n));
}

// Every file below Folder by its path relative to it, with its bytes.
inline std::map<std::string, std::string> SnapshotOf(const std::string& Folder)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root = PathOf(Folder);
    if (!std::filesystem::exists(root))
        return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[Utf8Of(std::filesystem::relative(e.path(), root))] = ReadBytes(e.path());
    return files;
}

inline void AppendRows(const std::string& Table, int Count, const std::string& Text)
{
    TParadoxTable t(Table);
    for (int i = 0; i < Count; ++i) {
        TParadoxRecord r = t.NewRecord();
        r[static_cast<size_t>(t.FieldIndex("Text 80"))] = TParadoxValue::Text(Text + " " + std::to_string(i + 1));
        r[static_cast<size_t>(t.FieldIndex("Castka"))] = TParadoxValue::Float(100.0 + i);
        t.Append(r);
    }
}

inline int RowCount(const std::string& Table)
{
    TParadoxTable t(Table, TParadoxTable::TMode::ReadOnly);
    return t.RecordCount();
}

// Runs a Unix command under Wine (the system's ln or rm); false when there is no Wine.
inline bool RunUnix(const std::wstring& Command)
{
    std::wstring command = Command;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// The Unix name of an existing path under Wine; empty elsewhere.
inline std::wstring UnixNameOf(const std::string& Path)
{
    using TUnixName = char*(__cdecl*)(const wchar_t*);
    const auto unixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(Utf8ToUtf16(Path).c_str()) : nullptr;
    if (!name)
        return {};
    std::wstring out = Utf8ToUtf16(name);
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Symbolic links made for one test and removed (the links, never what they point to) when it ends. Under Wine a
// link is the Unix one (made by the system's ln), as a backup medium prepared on Linux holds it; on Windows a
// Windows one.
class TSymbolicLinks {
public:
    TSymbolicLinks() = default;
    TSymbolicLinks(const TSymbolicLinks&) = delete;
    TSymbolicLinks& operator=(const TSymbolicLinks&) = delete;
    ~TSymbolicLinks()
    {
        for (const TMade& m : made_) {
            RunUnix(L"Z:\\bin\\rm -f \"" + m.Unix + L"\"");
            for (int i = 0; i < 400 && LinkThere(m.Windows); ++i)
                Sleep(50);
        }
    }
    // A link at Link (in an existing folder) to Target; false when none can be made here.
    bool Make(const std::string& Target, const std::string& Link)
    {
        const std::wstring target = UnixNameOf(Target), folder = UnixNameOf(ExtractFileDir(Link));
        const std::wstring name = Utf8ToUtf16(ExtractFileName(Link));
        if (target.empty() || folder.empty()) {
            const DWORD flags = GetFileAttributesW(Utf8ToUtf16(Target).c_str()) & FILE_ATTRIBUTE_DIRECTORY
                                    ? SYMBOLIC_LINK_FLAG_DIRECTORY
                                    : 0;
            return CreateSymbolicLinkW(Utf8ToUtf16(Link).c_str(), Utf8ToUtf16(Target).c_str(), flags | 0x2) != 0;
        }
        if (!RunUnix(L"Z:\\bin\\ln -sfn \"" + target + L"\" \"" + folder + L"/" + name + L"\""))
            return false;
        made_.push_back({folder + L"/" + name, Link});
        // Wine does not wait for a Unix program it starts: the link is there when it is seen.
        for (int i = 0; i < 400; ++i, Sleep(50))
            if (std::filesystem::exists(PathOf(Link)))
                return true;
        return false;
    }

private:
    // Whether the link's name is still listed in its folder.
    static bool LinkThere(const std::string& Path)
    {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(Utf8ToUtf16(Path).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        FindClose(h);
        return true;
    }

    struct TMade {
        std::wstring Unix;
        std::string Windows;
    };
    std::vector<TMade> made_;
};

// A fresh working folder made by the installer, its full Windows path with "\" in W().
class TBackupWorkingFolder : public TWorkingFolder {
public:
    explicit TBackupWorkingFolder(const std::string& Name)
        : TWorkingFolder(Name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          w_(FullPathOf(Path()) + "\\")
    {}
    const std::string& W() const { return w_; }

private:
    std::string w_;
};
