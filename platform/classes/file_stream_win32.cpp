// THandleStream and TFileStream over Win32 file handles.
#include <algorithm>
#include <limits>

#include "platform/classes/classes_texts.h"
#include "platform/classes/stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

namespace {

// Caps each ReadFile or WriteFile request so the remaining count always fits in the DWORD those
// calls take.
constexpr std::int64_t MaxChunk = 0x40000000; // one ReadFile/WriteFile moves at most 1 GiB

HANDLE AsHandle(THandleStream::THandle h)
{
    // THandle stores the HANDLE's bits; this reinterprets them back for the Win32 calls.
    return reinterpret_cast<HANDLE>(h);
}

// The system's text for an error code, without the trailing line break.
std::string Reason(DWORD error)
{
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, which is why the address
    // of text is passed and the buffer is freed with LocalFree.
    wchar_t* text = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // n is 0 when FormatMessageW fails, which gives an empty message.
    std::wstring message(text ? text : L"", n);
    if (text)
        LocalFree(text);
    // System texts end with a line break, so trailing CR, LF and spaces are trimmed.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    // With no text, the code is shown as a number: error 1234 gives "System error 1234.".
    if (message.empty())
        return "System error " + std::to_string(error) + ".";
    return Utf16ToUtf8(message);
}

} // namespace

std::int64_t THandleStream::Read(void* Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    while (Count > done) {
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(std::min(Count - done, MaxChunk));
        // A failed call or zero bytes read (end of file) stops the loop, and the partial count is
        // returned.
        if (!ReadFile(AsHandle(handle_), static_cast<char*>(Buffer) + done, want, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Write(const void* Buffer, std::int64_t Count)
{
    std::int64_t done = 0;
    while (Count > done) {
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(std::min(Count - done, MaxChunk));
        // Same as Read: a failed or empty write ends the loop with the count so far.
        if (!WriteFile(AsHandle(handle_), static_cast<const char*>(Buffer) + done, want, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    // Origins other than current and end count from the beginning; the new absolute position comes
    // back through result.
    DWORD method = Origin == soFromCurrent ? FILE_CURRENT : Origin == soFromEnd ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER distance, result;
    distance.QuadPart = Offset;
    if (!SetFilePointerEx(AsHandle(handle_), distance, &result, method))
        throw EStreamError(ClassesText::BadFilePosition(Reason(GetLastError())));
    return result.QuadPart;
}

void THandleStream::SetSize(std::int64_t NewSize)
{
    std::int64_t pos = Position();
    // A negative size is refused before the file pointer moves.
    if (NewSize < 0)
        throw EStreamError(ClassesText::CannotResizeFile(std::string()));
    // SetEndOfFile cuts or extends the file at the current pointer, so the pointer is moved to
    // NewSize first.
    Seek(NewSize, soFromBeginning);
    if (!SetEndOfFile(AsHandle(handle_))) {
        DWORD error = GetLastError();
        // The error code is saved before Seek can change the last error, and the old position is
        // restored before throwing.
        Seek(pos, soFromBeginning);
        throw EStreamError(ClassesText::CannotResizeFile(Reason(error)));
    }
    // The pointer goes back to the old position, or to the new end when it was beyond it: position
    // 500 with NewSize 200 ends at 200.
    Seek(std::min(pos, NewSize), soFromBeginning);
}

TFileStream::TFileStream(const std::string& FileName, std::uint16_t Mode)
    : THandleStream(reinterpret_cast<THandle>(INVALID_HANDLE_VALUE)), fileName_(FileName)
{
    static const DWORD shareModes[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    // Bits 4 to 7 choose the share mode: Mode 0x20 gives index 2, FILE_SHARE_READ. Indices 0, 1
    // and 5 to 15 share nothing.
    unsigned shareIndex = (Mode & 0xF0) >> 4;
    DWORD share = shareIndex < 5 ? shareModes[shareIndex] : 0;
    std::wstring name = Utf8ToUtf16(FileName);
    HANDLE h;
    if ((Mode & 0xFF00) == fmCreate) {
        // CREATE_ALWAYS truncates an existing file or makes a new one, opened for both reading and
        // writing.
        h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw EFCreateError(ClassesText::CannotCreateFile(FileName, Reason(GetLastError())));
    } else {
        static const DWORD accessModes[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
        unsigned access = Mode & 0x3;
        // Access value 3 has no entry in accessModes and is refused.
        if (access > 2)
            throw EFOpenError(ClassesText::CannotOpenFile(FileName, Reason(ERROR_INVALID_PARAMETER)));
        h = CreateFileW(name.c_str(), accessModes[access], share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw EFOpenError(ClassesText::CannotOpenFile(FileName, Reason(GetLastError())));
    }
    handle_ = reinterpret_cast<THandle>(h);
}

TFileStream::~TFileStream()
{
    if (AsHandle(handle_) != INVALID_HANDLE_VALUE)
        CloseHandle(AsHandle(handle_));
}

void CommitAndReplaceFile(const std::string& Temp, const std::string& Target)
{
    std::wstring temp = Utf8ToUtf16(Temp);
    // FlushFileBuffers needs write access, so the temporary file is reopened for writing. Share
    // mode 0 makes this open fail while the file is open elsewhere.
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool synced = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    // The last error is read before CloseHandle can change it; when synced is false it describes
    // the open or flush failure.
    DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!synced ||
        !MoveFileExW(temp.c_str(), Utf8ToUtf16(Target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // After a successful flush, the reported error is the move's.
        if (synced)
            error = GetLastError();
        throw EFCreateError(ClassesText::CannotCreateFile(Target, Reason(error)));
    }
}

void RemoveFileQuietly(const std::string& FileName)
{
    // The result of DeleteFileW is ignored, so a missing or locked file raises nothing.
    DeleteFileW(Utf8ToUtf16(FileName).c_str());
}
