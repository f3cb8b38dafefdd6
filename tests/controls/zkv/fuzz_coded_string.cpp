// Fuzz target: the coded settings string. Any cp1250 text stored through the settings file's rules comes back
// unchanged, what is stored holds no byte the file cannot keep, and any text read back decodes without harm.
#include "controls/zkv/coded_string.h"
#include "platform/rtl/strings.h"
#include "tests/controls/zkv/profile_model.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // As a password: every cp1250 byte is a character the user could type.
    const std::string plain = Cp1250ToUtf8(bytes);
    const std::string stored = CodedSettingsText(plain);
    const std::string storedBytes = Utf8ToCp1250(stored);
    if (storedBytes.find_first_of(std::string("\0\r\n", 3)) != std::string::npos)
        std::abort();
    if (PlainFromSettingsText(ThroughProfile(stored)) != plain)
        std::abort();
    // As whatever a damaged or hand-edited settings file holds.
    (void)PlainFromSettingsText(bytes);
    (void)PlainFromSettingsText(plain);
    return 0;
}
