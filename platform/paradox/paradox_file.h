// The engine's small portable file layer: whole-file reads, positioned writes, size changes, flushes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Paths are UTF-8 strings everywhere in the engine.
std::filesystem::path PxPath(const std::string& utf8);
std::string PxPathString(const std::filesystem::path& path);
bool PxFileExists(const std::string& path);
// The largest file read whole: far above any household table, far below what a 32-bit process can hold.
constexpr std::uint64_t PxMaxFileSize = 256u << 20;
// Raises EDBEngineError when the file is larger than `limit`.
std::vector<std::uint8_t> PxReadFile(const std::string& path, std::uint64_t limit = PxMaxFileSize);
// Removes a file; a missing file is no error.
void PxRemoveFile(const std::string& path);
void PxRenameFile(const std::string& from, const std::string& to);
// Makes a finished create, rename or delete in the folder durable (POSIX; a no-op where not needed).
void PxSyncFolderOf(const std::string& path);

// A file opened for writing. OpenExisting refuses a read-only file (no write permission at all), whoever runs.
class TPxFile {
public:
    enum class TMode { OpenExisting, CreateNew };
    TPxFile(const std::string& path, TMode mode);
    ~TPxFile();
    TPxFile(const TPxFile&) = delete;
    TPxFile& operator=(const TPxFile&) = delete;

    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    void ReadAt(std::uint64_t offset, void* data, std::size_t size);
    std::uint64_t Size();
    void SetSize(std::uint64_t size);
    // Flushes buffers and asks the system to put the data on the disk.
    void Sync();
    void Close();

private:
    [[noreturn]] void Fail(const char* what);
    std::string path_;
    std::FILE* file_ = nullptr;
};
