// The working folder's owner: the folder fixed at start, and the guard around changes of the current folder.
#include "platform/rtl/working_folder.h"

#include <optional>

#include "platform/rtl/working_folder_system.h"

namespace {

std::optional<std::string> fixed;

std::string Current()
{
    std::string folder = SystemCurrentFolder();
    if (folder.empty())
        return ".";
    // A drive root comes with its separator ("C:\"); the folder is kept without one.
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

} // namespace

std::string WorkingFolder()
{
    return fixed ? *fixed : Current();
}

void FixWorkingFolder()
{
    fixed = Current();
}

void ReleaseWorkingFolder()
{
    fixed.reset();
}

TCurrentFolderGuard::TCurrentFolderGuard() : saved_(SystemCurrentFolder()) {}

TCurrentFolderGuard::~TCurrentFolderGuard()
{
    if (!saved_.empty())
        SetSystemCurrentFolder(saved_);
}

bool TCurrentFolderGuard::Change(const std::string& Folder)
{
    return SetSystemCurrentFolder(Folder);
}
