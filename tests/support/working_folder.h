// A fresh working folder laid out by the installer for one test (or one screenshot program).
#pragma once

#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "install/folder_layout.h"
#include "platform/rtl/working_folder.h"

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
            const std::u8string folder = path_.u8string();
            current_.emplace();
            if (!current_->Change(std::string(folder.begin(), folder.end())))
                throw std::runtime_error("cannot make " + path_.string() + " the current folder");
        }
    }
    ~TScratchWorkingFolder()
    {
        current_.reset(); // the process leaves the folder before it goes
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TScratchWorkingFolder(const TScratchWorkingFolder&) = delete;
    TScratchWorkingFolder& operator=(const TScratchWorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<TCurrentFolderGuard> current_; // the folder current before, put back at the end
};
