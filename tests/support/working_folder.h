// A fresh working folder laid out by the installer for one test (or one screenshot program).
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "install/folder_layout.h"

// Lays the folder out under the temporary folder with a name of its own and, unless told otherwise, makes it
// the current folder while the object lives; the folder and everything in it go at the end.
class TScratchWorkingFolder {
public:
    explicit TScratchWorkingFolder(const std::string& Prefix, bool MakeCurrent = true)
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (Prefix + "-" + std::to_string(rd()));
        LayOutWorkingFolder(path_.string());
        if (MakeCurrent) {
            saved_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TScratchWorkingFolder()
    {
        std::error_code ec;
        if (!saved_.empty())
            std::filesystem::current_path(saved_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TScratchWorkingFolder(const TScratchWorkingFolder&) = delete;
    TScratchWorkingFolder& operator=(const TScratchWorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_, saved_;
};
