// THandleStream and TFileStream over POSIX descriptors (the native build). Share modes have no POSIX
// counterpart and are not enforced here.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/classes/classes_texts.h"
#include "platform/classes/stream.h"
#include "platform/rtl/exceptions.h"

namespace {

// Bounds the size passed to each read or write call, so a larger Count is split: 3 GiB moves in
// three calls of 1 GiB when each call moves everything it is asked for.
constexpr std::int64_t MaxChunk = 0x40000000; // one read or write call moves at most 1 GiB

std::string Reason(int error)
{
    // Turns an errno value into the C library's message text for the exception texts below.
    return std::strerror(error);
}

} // namespace

std::int64_t THandleStream::Read(void* Buffer, std::int64_t Count)
{
    // Loops until Count bytes are read. An interrupted call is retried, while end of file (0) or
    // any other error ends the loop, so the result is the number of bytes actually read and may be
    // less than Count, even 0.
    std::int64_t done = 0;
    while (Count > done) {
        ssize_t n = ::read(static_cast<int>(handle_), static_cast<char*>(Buffer) + done,
                           static_cast<size_t>(std::min(Count - done, MaxChunk)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Write(const void* Buffer, std::int64_t Count)
{
    // Same loop as Read: EINTR retries, and a zero or failed write stops early, returning the
    // partial count rather than throwing.
    std::int64_t done = 0;
    while (Count > done) {
        ssize_t n = ::write(static_cast<int>(handle_), static_cast<const char*>(Buffer) + done,
                            static_cast<size_t>(std::min(Count - done, MaxChunk)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    // Any origin other than soFromCurrent and soFromEnd counts from the beginning; for a 100-byte
    // file, Seek(-10, soFromEnd) returns 90.
    int whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(static_cast<int>(handle_), static_cast<off_t>(Offset), whence);
    if (pos < 0)
        throw EStreamError(ClassesText::BadFilePosition(Reason(errno)));
    return pos;
}

void THandleStream::SetSize(std::int64_t NewSize)
{
    // The position is taken before truncating because ftruncate leaves the file offset alone. A
    // negative size is refused without a system call, so its message carries no system reason.
    std::int64_t pos = Position();
    if (NewSize < 0 || ::ftruncate(static_cast<int>(handle_), static_cast<off_t>(NewSize)) != 0)
        throw EStreamError(ClassesText::CannotResizeFile(NewSize < 0 ? std::string() : Reason(errno)));
    // Only a position past the new end moves, to the new end: position 500 with NewSize 200 ends
    // at 200.
    if (pos > NewSize)
        Seek(NewSize, soFromBeginning);
}

TFileStream::TFileStream(const std::string& FileName, std::uint16_t Mode) : THandleStream(-1), fileName_(FileName)
{
    int fd;
    // Create truncates an existing file to zero length or makes a new one with mode 0666, less the
    // process umask.
    if ((Mode & 0xFF00) == fmCreate) {
        fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw EFCreateError(ClassesText::CannotCreateFile(FileName, Reason(errno)));
    } else {
        int access = Mode & 0x3;
        // Access value 3 is not a valid mode and is refused before any open.
        if (access == 3)
            throw EFOpenError(ClassesText::CannotOpenFile(FileName, Reason(EINVAL)));
        int flags = access == fmOpenRead ? O_RDONLY : access == fmOpenWrite ? O_WRONLY : O_RDWR;
        fd = ::open(FileName.c_str(), flags | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            // Opening a directory read-only succeeds on POSIX, so fstat catches it and EISDIR is
            // reported instead.
            if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                ::close(fd);
                throw EFOpenError(ClassesText::CannotOpenFile(FileName, Reason(EISDIR)));
            }
        }
        if (fd < 0)
            throw EFOpenError(ClassesText::CannotOpenFile(FileName, Reason(errno)));
    }
    handle_ = fd;
}

TFileStream::~TFileStream()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

void CommitAndReplaceFile(const std::string& Temp, const std::string& Target)
{
    // The temporary file is flushed with fsync before the rename, so Target is replaced only by
    // content already written to disk.
    int fd = ::open(Temp.c_str(), O_RDONLY);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    // errno is saved before close, which could overwrite it; when synced is false it holds the
    // open or fsync failure.
    int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced || ::rename(Temp.c_str(), Target.c_str()) != 0) {
        // Once the sync succeeded, the error to report is the one left by rename.
        if (synced)
            error = errno;
        throw EFCreateError(ClassesText::CannotCreateFile(Target, std::strerror(error)));
    }
}

// Errors from unlink, such as a missing file, are ignored.
void RemoveFileQuietly(const std::string& FileName)
{
    ::unlink(FileName.c_str());
}
