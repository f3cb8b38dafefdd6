// TIniFile: reads through GetPrivateProfileStringA, writes by replacing the whole file, cp1250 bytes.
#include "platform/classes/inifile.h"

#include <algorithm>
#include <vector>

#include "platform/classes/classes_texts.h"
#include "platform/classes/ini_text.h"
#include "platform/classes/string_list.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"

IMPLEMENT_CLASS(TIniFile)

namespace {

constexpr DWORD FirstBuffer = 1024;
constexpr DWORD LargestBuffer = 16 * 1024 * 1024;

// The A functions read their file name in the ANSI code page.
std::string AnsiFileName(const std::string& utf8)
{
    // The name goes from UTF-8 to UTF-16 and then to the ANSI code page; the first
    // WideCharToMultiByte call only measures, and the second fills a string of exactly that
    // length.
    std::wstring wide = Utf8ToUtf16(utf8);
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// GetPrivateProfileStringA into a buffer that grows until the answer fits (a value longer than the first
// buffer is not cut). List answers (null section or key) end in two zeros.
std::string ProfileString(const char* section, const char* key, const char* def, const std::string& file)
{
    bool list = section == nullptr || key == nullptr;
    for (DWORD size = FirstBuffer;; size *= 2) {
        std::vector<char> buffer(size);
        DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
        // A truncated answer fills the buffer except for its terminator (size - 1 for a value,
        // size - 2 for a list), so reaching that count counts as cut and the doubled size is
        // tried; an answer of exactly that length is read again too, and at the largest size a cut
        // answer is returned as it is.
        bool cut = n >= size - (list ? 2 : 1);
        if (!cut || size >= LargestBuffer)
            return std::string(buffer.data(), n);
    }
}

bool Storable(const std::string& s)
{
    // The length 3 keeps the zero character in the set; a plain "\r\n\0" literal would end at the
    // zero and search only CR and LF.
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// The file's bytes; a missing file reads as empty. A file that exists but cannot be read is never replaced
// (its content would be lost), so that raises.
std::string ReadWholeFile(const std::wstring& Path)
{
    // Sharing read, write and delete lets the file be read while another program holds it open;
    // only ERROR_FILE_NOT_FOUND means an empty file, and any other failure (a missing folder,
    // access denied) raises.
    HANDLE h = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND)
            return {};
        throw EInOutError(FileErrorReason(e));
    }
    TScopeGuard close([h] { CloseHandle(h); });
    std::string bytes;
    char buffer[16384];
    for (DWORD n = 0;;) {
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr))
            throw EInOutError(FileErrorReason(GetLastError()));
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
        // The size is checked after each 16 KiB chunk, so a file over 16 MiB raises the "too
        // large" reason and is never edited.
        if (bytes.size() > LargestBuffer)
            throw EInOutError(FileErrorReason(ERROR_FILE_TOO_LARGE));
    }
}

} // namespace

std::string ReadFileWhole(const std::string& FileName)
{
    return ReadWholeFile(Utf8ToUtf16(FileName));
}

std::string FileErrorReason(unsigned long Code)
{
    switch (Code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "disk je plný";
        case ERROR_ACCESS_DENIED:
            return "přístup odepřen";
        case ERROR_WRITE_PROTECT:
            return "disk je chráněn proti zápisu";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "soubor má otevřen jiný program";
        case ERROR_PATH_NOT_FOUND:
            return "složka neexistuje";
        case ERROR_FILE_TOO_LARGE:
            return "soubor je příliš velký";
        default:
            // A code without a Czech text gives its number, e.g. code 87 gives "chyba systému 87".
            return "chyba systému " + std::to_string(Code);
    }
}

std::string ProfileFilePath(const std::string& FileName)
{
    // Any slash or backslash counts as a folder, and the name is then used as given; otherwise it
    // is joined to the Windows folder, e.g. "VazeRuzi.INI" becomes "<Windows
    // folder>\VazeRuzi.INI", and the bare name is returned when that folder cannot be had.
    if (FileName.find_first_of("\\/") != std::string::npos)
        return FileName;
    wchar_t folder[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return FileName;
    return Utf16ToUtf8(std::wstring(folder, n)) + "\\" + FileName;
}

std::string ReplaceFileLeftovers(const std::string& FileName)
{
    // The wildcard takes the place of the "<process>-<n>" part of the names ReplaceFileWhole
    // builds.
    return FileName + ".*.tmp";
}

void ReplaceFileWhole(const std::string& FileName, std::string_view Bytes)
{
    // The counter is shared by all calls in the process, so each call starts from the next number
    // and does not reuse a name from an earlier call.
    static unsigned counter = 0;
    const std::wstring target = Utf8ToUtf16(FileName);
    WIN32_FILE_ATTRIBUTE_DATA old{};
    // The old file's attributes give both the read-only check and its time of last write, used
    // below for the new stamp; a missing file skips both.
    const bool existed = GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &old) != 0;
    if (existed && (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        throw EInOutError("soubor je jen pro čtení");
    // A name of this process's own; one a killed process of the same number left is passed over.
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails on an existing name, so a leftover with the same name moves the counter on;
    // after 101 tries, or on any other error, the call raises, and GetLastError is read at once so
    // no later call changes it.
    for (int attempt = 0; h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD e = GetLastError();
        if (h == INVALID_HANDLE_VALUE && (attempt == 100 || (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS)))
            throw EInOutError(FileErrorReason(e));
    }
    bool moved = false;
    // Until the move succeeds, leaving by an exception closes the handle and deletes the temporary
    // file, so a failed write never touches the target.
    TScopeGuard cleanUp([&] {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!moved)
            DeleteFileW(temp.c_str());
    });
    for (size_t done = 0; done < Bytes.size();) {
        // Chunks of at most 1 MiB keep each count within a DWORD; a write that reports zero bytes
        // raises instead of looping.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(Bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, Bytes.data() + done, chunk, &written, nullptr) || written == 0)
            throw EInOutError(FileErrorReason(GetLastError()));
        done += written;
    }
    // The data is flushed before the move, so the target name is never given to bytes still held
    // in a cache.
    if (!FlushFileBuffers(h))
        throw EInOutError(FileErrorReason(GetLastError()));
    // A reader that keeps the file's text while its time of last write stays (Wine's profile functions do)
    // must see a change even within one tick of the file system's clock.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{}, previous{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    previous.LowPart = old.ftLastWriteTime.dwLowDateTime;
    previous.HighPart = old.ftLastWriteTime.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so when the clock reads no later than the old stamp
    // the new one becomes old + 10, strictly later than the old file's.
    if (existed && t.QuadPart <= previous.QuadPart)
        t.QuadPart = previous.QuadPart + 10; // one microsecond
    FILETIME stamp{t.LowPart, t.HighPart};
    SetFileTime(h, nullptr, nullptr, &stamp);
    // The handle is closed before the move, which needs the temporary file free, and h is reset so
    // the guard does not close it a second time.
    CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    // A virus scanner or an indexer may hold the old file for a moment.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const DWORD e = GetLastError();
        // Only sharing violations and access denied are retried, 20 times 50 ms apart (about one
        // second in all); any other error raises at once and the guard deletes the temporary file.
        if (attempt == 20 || (e != ERROR_SHARING_VIOLATION && e != ERROR_ACCESS_DENIED))
            throw EInOutError(FileErrorReason(e));
        Sleep(50);
    }
    // This is set only after the move, so the guard leaves the renamed file alone.
    moved = true;
}

std::string TIniFile::Read(const char* Section, const char* Key, const char* Default) const
{
    // Reads give the profile functions the bare name, which applies the Windows-folder rule
    // itself; Modify resolves the same name with ProfileFilePath so that it edits the same file.
    return ProfileString(Section, Key, Default, AnsiFileName(fileName_));
}

template <class TEdit>
void TIniFile::Modify(TEdit&& Edit)
{
    try {
        // Reading, editing and replacing all use this resolved path; an EInOutError from any step
        // becomes an EIniFileException naming the file, while other exceptions pass through
        // unchanged.
        const std::string path = ProfileFilePath(fileName_);
        const std::string before = ReadWholeFile(Utf8ToUtf16(path));
        const std::string after = Edit(before);
        // An edit that changes nothing leaves the file, and its time of last write, as they were.
        if (after != before)
            ReplaceFileWhole(path, after);
    } catch (const EInOutError& e) {
        throw EIniFileException(ClassesText::UnableToWriteBecause(fileName_, e.what()));
    }
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const
{
    // The names and the default are converted to cp1250, the file's bytes, and the answer is
    // converted back to UTF-8.
    std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident), def = Utf8ToCp1250(Default);
    return Cp1250ToUtf8(Read(section.c_str(), key.c_str(), def.c_str()));
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // The UTF-8 text is checked before conversion, so a line break or zero in any of the three
    // raises before the file is read.
    if (!Storable(Section) || !Storable(Ident) || !Storable(Value))
        throw EIniFileException(ClassesText::UnableToWriteLineBreak(fileName_));
    const std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident), value = Utf8ToCp1250(Value);
    Modify([&](const std::string& Text) { return IniTextSetValue(Text, section, key, value); });
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const
{
    // The value is read with an empty default, so both a missing key and an unparsable value reach
    // StrToIntDef and give Default.
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
    // Default is passed on as 1 or 0, so a missing or unparsable value reads back as Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

namespace {

// A list answer (names separated by zeros) into Strings.
void FillNames(const std::string& list, TStrings* Strings)
{
    TUpdateGuard update(Strings);
    // The list is cleared first so that it is replaced; reading stops at the first empty name (the
    // double zero that ends a list answer) or at the end of the text.
    Strings->Clear();
    size_t pos = 0;
    while (pos < list.size() && list[pos] != '\0') {
        size_t end = list.find('\0', pos);
        if (end == std::string::npos)
            end = list.size();
        Strings->Add(Cp1250ToUtf8(list.substr(pos, end - pos)));
        pos = end + 1;
    }
}

} // namespace

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) const
{
    std::string section = Utf8ToCp1250(Section);
    // A null key asks for the key names of the section; in ReadSections, a null section and key
    // ask for the section names.
    FillNames(Read(section.c_str(), nullptr, nullptr), Strings);
}

void TIniFile::ReadSections(TStrings* Strings) const
{
    FillNames(Read(nullptr, nullptr, nullptr), Strings);
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    TUpdateGuard update(Strings);
    Strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
        Strings->Add(keys[i] + "=" + ReadString(Section, keys[i], ""));
}

bool TIniFile::SectionExists(const std::string& Section) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    // A section with a header but no keys reads as absent, since only its key names are counted.
    return keys.Count() > 0;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Ident) >= 0;
}

void TIniFile::EraseSection(const std::string& Section)
{
    const std::string section = Utf8ToCp1250(Section);
    Modify([&](const std::string& Text) { return IniTextEraseSection(Text, section); });
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    const std::string section = Utf8ToCp1250(Section), key = Utf8ToCp1250(Ident);
    Modify([&](const std::string& Text) { return IniTextDeleteKey(Text, section, key); });
}

void TIniFile::UpdateFile()
{
    // Null arguments for section, key and value make the profile functions flush their cached copy
    // of the file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, AnsiFileName(fileName_).c_str());
}
