// Fuzz target: the animated cursor reader.
#include "platform/graphics/ani_codec.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        lxgif::ReadAni(data, size);
    } catch (const std::exception&) {}
    return 0;
}
