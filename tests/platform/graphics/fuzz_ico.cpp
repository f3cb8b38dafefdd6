// Fuzz target: the ICO directory and image readers, and the size pick over what they accept.
#include "platform/graphics/ico_codec.h"
#include "platform/rtl/exceptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const IconDirectory dir = ReadIconDirectory(data, size);
        if (PickIconEntry(dir, 32, 32, 32) >= dir.entries.size())
            std::abort();
        for (const IconEntry& e : dir.entries) {
            if (e.png)
                continue;
            const IconImage img = ReadIconImage(data + e.offset, e.size);
            const std::vector<uint8_t> file = WriteIconFile({WriteIconImage(img)});
            ReadIconDirectory(file.data(), file.size());
        }
    } catch (const EInvalidGraphic&) {}
    return 0;
}
