// The engine's small portable file layer: whole-file reads, positioned writes, size changes, flushes.
#include "platform/paradox/paradox_file.h"

#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// On Windows the path goes in as wide characters so non-ASCII names survive. The ASCII mode string
// is widened byte by byte.
std::FILE* OpenStdio(const std::filesystem::path& p, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(p.c_str(), wmode.c_str());
#else
    return std::fopen(p.c_str(), mode);
#endif
}

// 64-bit seeks let offsets pass 2 GiB where long is 32 bits.
bool Seek(std::FILE* f, std::uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Must run right after the failing call, before errno changes. ENOSPC gets the engine's own
// disk-full text.
std::string ErrnoText()
{
    return errno == ENOSPC ? std::string(PxText::DiskFull) : std::string(std::strerror(errno));
}

} // namespace

std::filesystem::path PxPath(const std::string& utf8)
{
    // The bytes are taken as UTF-8 char8_t, so the path is not interpreted in the system's narrow
    // code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PxPathString(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

bool PxFileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(PxPath(path), ec);
}

// The limit is checked up front when the size is known, and again while reading, because the size
// may be unknown or the file may grow meanwhile.
std::vector<std::uint8_t> PxReadFile(const std::string& path, std::uint64_t limit)
{
    std::FILE* f = OpenStdio(PxPath(path), "rb");
    if (!f)
        throw EDBEngineError(PxText::CannotOpen(path, ErrnoText()));
    std::vector<std::uint8_t> data;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(PxPath(path), ec);
    if (!ec && size > limit) {
        std::fclose(f);
        throw EDBEngineError(PxText::TooLarge(path));
    }
    if (!ec)
        data.reserve(static_cast<std::size_t>(size));
    std::uint8_t buf[65536];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        if (data.size() + n > limit) {
            std::fclose(f);
            throw EDBEngineError(PxText::TooLarge(path));
        }
        data.insert(data.end(), buf, buf + n);
        // A short read means end of file or an error; ferror below tells them apart.
        if (n < sizeof buf)
            break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        throw EDBEngineError(PxText::CannotRead(path));
    return data;
}

void PxRemoveFile(const std::string& path)
{
    std::error_code ec;
    // A missing file sets no error code, so removing it is no error.
    std::filesystem::remove(PxPath(path), ec);
    if (ec)
        throw EDBEngineError(PxText::CannotDelete(path, ec.message()));
}

void PxRenameFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    std::filesystem::rename(PxPath(from), PxPath(to), ec);
    if (ec)
        throw EDBEngineError(PxText::CannotRename(from, to, ec.message()));
}

void PxSyncFolderOf(const std::string& path)
{
#ifndef _WIN32
    std::filesystem::path dir = PxPath(path).parent_path();
    if (dir.empty())
        dir = ".";
    // Failures here are ignored; the sync is best effort.
    const int fd = ::open(dir.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)path;
#endif
}

TPxFile::TPxFile(const std::string& path, TMode mode) : path_(path)
{
    if (mode == TMode::CreateNew) {
        if (PxFileExists(path))
            throw EDBEngineError(PxText::AlreadyExists(path));
        // "w+b" would truncate, which is why the existence check above comes first.
        file_ = OpenStdio(PxPath(path), "w+b");
    } else {
        // A read-only file is not written even where the system would let this user (an administrator, root).
        std::error_code ec;
        const auto write = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
        const auto status = std::filesystem::status(PxPath(path), ec);
        // Refuses only when the status is known, the path is a regular file and no write bit is
        // set for anyone. Any other case is left to the open, whose errno gives the reason.
        if (!ec && std::filesystem::is_regular_file(status) &&
            (status.permissions() & write) == std::filesystem::perms::none)
            throw EDBEngineError(PxText::CannotOpenForWriting(path, PxText::ReadOnlyFile));
        file_ = OpenStdio(PxPath(path), "r+b");
    }
    if (!file_)
        throw EDBEngineError(PxText::CannotOpenForWriting(path, ErrnoText()));
}

TPxFile::~TPxFile()
{
    if (file_)
        std::fclose(file_);
}

void TPxFile::Fail(const char* what)
{
    throw EDBEngineError(PxText::CannotWrite(path_, what, ErrnoText()));
}

void TPxFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    if (!Seek(file_, offset))
        Fail("zapisovat");
    // A zero-length write still seeks, but skips fwrite.
    if (size && std::fwrite(data, 1, size, file_) != size)
        Fail("zapisovat");
}

void TPxFile::ReadAt(std::uint64_t offset, void* data, std::size_t size)
{
    // Anything short of exactly size bytes counts as a read failure.
    if (!Seek(file_, offset) || std::fread(data, 1, size, file_) != size)
        throw EDBEngineError(PxText::CannotRead(path_));
}

std::uint64_t TPxFile::Size()
{
    // The flush puts buffered writes into the file first so the size counts them. Moving the
    // descriptor to the end is harmless because WriteAt and ReadAt always seek first.
    if (std::fflush(file_) != 0)
        Fail("zapisovat");
#ifdef _WIN32
    const __int64 n = _filelengthi64(_fileno(file_));
#else
    const off_t n = ::lseek(fileno(file_), 0, SEEK_END);
#endif
    if (n < 0)
        Fail("přistupovat");
    return static_cast<std::uint64_t>(n);
}

void TPxFile::SetSize(std::uint64_t size)
{
    // The flush comes first so buffered bytes cannot land beyond the new end after truncation.
    if (std::fflush(file_) != 0)
        Fail("zapisovat");
#ifdef _WIN32
    if (_chsize_s(_fileno(file_), static_cast<__int64>(size)) != 0)
#else
    if (::ftruncate(fileno(file_), static_cast<off_t>(size)) != 0)
#endif
        Fail("zapisovat");
}

void TPxFile::Sync()
{
    if (std::fflush(file_) != 0)
        Fail("zapisovat");
#ifdef _WIN32
    // fflush only reaches the system; _commit or fsync asks it to put the data on the disk.
    if (_commit(_fileno(file_)) != 0)
#else
    if (::fsync(fileno(file_)) != 0)
#endif
        Fail("zapisovat");
}

void TPxFile::Close()
{
    std::FILE* f = file_;
    // file_ is cleared before fclose so the destructor never closes the stream a second time, even
    // when this throws.
    file_ = nullptr;
    if (f && std::fclose(f) != 0)
        throw EDBEngineError(PxText::CannotClose(path_, ErrnoText()));
}
