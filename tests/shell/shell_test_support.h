// A fresh working folder for one test, made by the installer's layout and made the current folder, and the
// long-lived modules and forms started in it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "controls/zkv/ini_entry.h"
#include "install/folder_layout.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/main_window.h"
#include "shell/program.h"

class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& Name)
        : path_(std::string(KASOMAT_BINARY_DIR) + "/tests/shell/work-" + Name)
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        LayOutWorkingFolder(path_);
        keep_.Change(path_);
        ini_.SetFilename(path_ + "/Kasomat.ini");
        ini_.SetSection("Nastaveni");
    }

    const std::string& Path() const { return path_; }
    // The settings file, through an entry of its own.
    TZKVINIEntry& Ini() { return ini_; }
    void DeleteKey(const std::string& Key)
    {
        WritePrivateProfileStringW(L"Nastaveni", Utf8ToUtf16(Key).c_str(), nullptr,
                                   Utf8ToUtf16(path_ + "/Kasomat.ini").c_str());
    }

private:
    std::string path_;
    TCurrentFolderGuard keep_; // the folder current before, put back at the end
    TZKVINIEntry ini_{nullptr};
};

// The long-lived modules and forms for the length of a test.
struct TStarted {
    TStarted()
    {
        Application()->ResetTerminated();
        CreateStartUpModules(nullptr);
    }
    ~TStarted() { FreeStartUpModules(); }
    TComponent* Find(const std::string& Name) const { return Hlavni_Formular->FindComponent(Name); }
    TMenuItem* Item(const std::string& Name) const { return dynamic_cast<TMenuItem*>(Find(Name)); }
};

// The process's current folder while the started program has its working folder fixed (for a test that checks
// a file dialog leaves it alone): the fixed folder is let go for the reading, then fixed again as it was.
inline std::string ProcessFolderWhileStarted()
{
    const std::string fixed = WorkingFolder();
    ReleaseWorkingFolder();
    const std::string current = WorkingFolder();
    TCurrentFolderGuard back;
    back.Change(fixed);
    FixWorkingFolder();
    return current;
}
