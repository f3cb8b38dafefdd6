// The file helpers on Windows: the wide file functions of kernel32.
#include "platform/rtl/file_utils.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

// Owns the FindFirstFileW handle. ::FindClose is the Windows call; it runs when FindHandle is
// reset, either by the runtime's FindClose(TSearchRec&) or by the record's destructor.
struct TFindState {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~TFindState()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::FindClose(handle);
    }
};

// Defaulted here, where TFindState is complete, so the unique_ptr member can destroy it.
TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

namespace {

std::wstring Wide(const std::string& path)
{
    return Utf8ToUtf16(path);
}

DWORD Attributes(const std::string& path)
{
    return GetFileAttributesW(Wide(path).c_str());
}

// The UTC file time goes to local time, then through TryEncodeDate and TryEncodeTime. Any failed
// step gives 0, that is 30.12.1899 00:00, instead of an exception.
TDateTime LocalTime(const FILETIME& ft)
{
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st))
        return 0;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(st.wYear, st.wMonth, st.wDay, date) ||
        !TryEncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, time))
        return 0;
    return ComposeDateTime(date, time);
}

void Fill(TSearchRec& F, const WIN32_FIND_DATAW& d)
{
    F.Name = Utf16ToUtf8(d.cFileName);
    // Only the six fa... bits are kept. The size joins two 32-bit halves, so high 1 and low 0 make
    // 4294967296 bytes.
    F.Attr = static_cast<int>(d.dwFileAttributes & faAnyFile);
    F.Size = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? 0
                 : static_cast<int64_t>((static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow);
    F.Time = LocalTime(d.ftLastWriteTime);
}

// Moves on from the entry in d to the first one the search takes.
int Skip(TSearchRec& F, WIN32_FIND_DATAW& d)
{
    // Steps past entries that carry an excluded bit. At the end GetLastError gives
    // ERROR_NO_MORE_FILES, which FindFirst turns into ERROR_FILE_NOT_FOUND.
    while (static_cast<int>(d.dwFileAttributes) & F.ExcludeAttr) {
        if (!FindNextFileW(F.FindHandle->handle, &d))
            return static_cast<int>(GetLastError());
    }
    Fill(F, d);
    return 0;
}

} // namespace

bool FileExists(const std::string& FileName)
{
    // INVALID_FILE_ATTRIBUTES means the lookup failed, so a missing or unreachable path is neither
    // a file nor a folder.
    const DWORD a = Attributes(FileName);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& Directory)
{
    const DWORD a = Attributes(Directory);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& Directory)
{
    return CreateDirectoryW(Wide(Directory).c_str(), nullptr) != 0;
}

bool RemoveDir(const std::string& Directory)
{
    return RemoveDirectoryW(Wide(Directory).c_str()) != 0;
}

bool ForceDirectories(const std::string& Directory)
{
    if (Directory.empty())
        throw EInOutError("Složka není zadána.");
    // "C:\a\b" recurses to "C:\a" and then to "C:\", whose ExtractFileDir is itself. On a missing
    // drive CreateDir therefore fails and false comes back.
    const std::string dir = ExcludeTrailingBackslash(Directory);
    if (DirectoryExists(dir))
        return true;
    const std::string parent = ExtractFileDir(dir);
    // A drive or a root that does not exist cannot be made.
    if (parent == dir || parent.empty() || (parent.size() == 2 && parent[1] == ':'))
        return CreateDir(dir) || DirectoryExists(dir);
    return ForceDirectories(parent) && (CreateDir(dir) || DirectoryExists(dir));
}

bool DeleteFile(const std::string& FileName)
{
    return DeleteFileW(Wide(FileName).c_str()) != 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName)
{
    // MoveFileW without flags refuses an existing target, which gives false just as the POSIX
    // version does.
    return MoveFileW(Wide(OldName).c_str(), Wide(NewName).c_str()) != 0;
}

int64_t FileSize(const std::string& FileName)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(Wide(FileName).c_str(), GetFileExInfoStandard, &d) ||
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow);
}

int FindFirst(const std::string& Path, int Attr, TSearchRec& F)
{
    FindClose(F);
    // Attr = faAnyFile excludes nothing. Attr = 0 excludes hidden, system, volume and folder
    // entries, so plain files still come back.
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(Wide(Path).c_str(), &d);
    // FindFirstFileW's own codes, such as 2 for no match and 3 for a missing folder, are returned
    // as they are.
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    F.FindHandle = std::make_unique<TFindState>();
    F.FindHandle->handle = h;
    const int result = Skip(F, d);
    if (result != 0)
        FindClose(F);
    return result == ERROR_NO_MORE_FILES ? ERROR_FILE_NOT_FOUND : result;
}

int FindNext(TSearchRec& F)
{
    if (!F.FindHandle)
        return ERROR_NO_MORE_FILES;
    WIN32_FIND_DATAW d;
    if (!FindNextFileW(F.FindHandle->handle, &d))
        return static_cast<int>(GetLastError());
    return Skip(F, d);
}

void FindClose(TSearchRec& F)
{
    F.FindHandle.reset();
}
