// A scratch folder for the service tests, written the Windows way ("C:\...\kasomat-svc-1\").
#pragma once

#include "platform/rtl/file_utils.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// Each instance owns a fresh folder under the system's temp directory, made by the constructor and
// deleted with everything in it by the destructor.
class TServiceScratch {
public:
    TServiceScratch()
    {
        // The static atomic counter gives each scratch object in a process its own suffix, so two
        // objects never share a folder; the random number keeps separate test processes apart.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("kasomat-svc-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        // u8string gives the path as UTF-8 bytes, and copying them into std::string keeps
        // non-ASCII temp paths intact for the backslash helpers.
        const std::u8string s = root_.u8string();
        dir_ = IncludeTrailingBackslash(std::string(s.begin(), s.end()));
    }
    ~TServiceScratch()
    {
        std::error_code ec;
        // The error_code overload keeps a failed delete, such as a file still open, from throwing
        // out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // The scratch folder with a trailing "\".
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& relative) const { return dir_ + relative; }
    // Writes a file (its folders are made first).
    void Write(const std::string& relative, const std::string& content) const
    {
        const std::string path = Path(relative);
        // ExtractFilePath keeps the folder part of the joined path, so Write("a\\b.txt", ...)
        // makes the folder "a" first.
        ForceDirectories(ExtractFilePath(path));
        std::ofstream(Native(path), std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Native(Path(relative)), std::ios::binary);
        // If the file cannot be opened, the stream reads nothing and an empty string is returned.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static std::filesystem::path Native(const std::string& s)
    {
        // Building the path from a u8string makes std::filesystem read the bytes as UTF-8, not in
        // the narrow code page.
        return std::filesystem::path(std::u8string(s.begin(), s.end()));
    }
    std::filesystem::path root_;
    std::string dir_;
};
