// The directory test on Windows.
#include "controls/lx/lx_str_utils.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

// The UTF-8 path is widened for the wide call. A failed lookup, such as a missing path, gives
// false.
bool DirectoryExists(const std::string& Path)
{
    DWORD attr = GetFileAttributesW(Utf8ToUtf16(Path).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}
