// Fuzz target: the BMP and packed-DIB readers. Whatever they accept must write and read back unchanged.
#include "platform/graphics/bmp_codec.h"
#include "platform/rtl/exceptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int packed = 0; packed < 2; ++packed) {
        try {
            const DibImage img = packed ? ReadPackedDib(data, size) : ReadBmp(data, size);
            const std::vector<uint8_t> again = WriteBmp(img);
            const DibImage back = ReadBmp(again.data(), again.size());
            if (back.bits != img.bits || back.colors != img.colors)
                std::abort();
        } catch (const EInvalidGraphic&) {}
    }
    return 0;
}
