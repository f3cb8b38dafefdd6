// The directory test on a POSIX system (the portable build).
#include "controls/lx/lx_str_utils.h"

#include <sys/stat.h>

bool DirectoryExists(const std::string& Path)
{
    struct stat st {};
    return stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
