// Fuzz target: the metafile reader, both kinds. Any input is refused with EInvalidGraphic or taken with a layout
// inside the input; every record of a taken enhanced metafile can then be measured for drawing.
#include "platform/graphics/byte_order.h"
#include "platform/graphics/metafile_format.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMetafileLayout layout;
    try {
        layout = ReadMetafileLayout(data, size);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (layout.offset > size || layout.size > size - layout.offset || layout.records < 2)
        std::abort();
    if (!layout.enhanced)
        return 0;
    TEmfPlayCheck check(Get16(data + 56));
    uint32_t records = 1;
    for (size_t pos = Get32(data + 4); pos < layout.size; pos += Get32(data + pos + 4)) {
        check.Measure(data + pos, Get32(data + pos + 4));
        ++records;
    }
    if (records != layout.records)
        std::abort();
    return 0;
}
