// The process's current folder as the system keeps it, one implementation per platform (working_folder.h is
// the only user).
#pragma once

#include <string>

// The whole path, without a trailing separator except a root's; empty when the system cannot tell it.
std::string SystemCurrentFolder();
// False when the system refuses the folder.
bool SetSystemCurrentFolder(const std::string& Folder);
