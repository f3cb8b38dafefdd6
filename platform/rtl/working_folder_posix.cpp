// The current folder on Linux (the native build).
#include "platform/rtl/working_folder_system.h"

#include <filesystem>
#include <system_error>

std::string SystemCurrentFolder()
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    // current_path with an error_code reports a failure there instead of throwing; a failure gives
    // the empty string, which the guard takes as nothing to put back.
    return ec ? std::string() : p.string();
}

bool SetSystemCurrentFolder(const std::string& Folder)
{
    if (Folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::current_path(Folder, ec);
    return !ec;
}
