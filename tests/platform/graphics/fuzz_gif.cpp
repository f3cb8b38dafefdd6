// Fuzz target: the GIF reader and the decoding of every frame it accepts.
#include "platform/graphics/gif_format.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool tolerant : {true, false}) {
        try {
            lxgif::GifFile file = lxgif::ReadGif(data, size, tolerant);
            for (const lxgif::GifFrameData& frame : file.frames) {
                // Big frames cost time, not coverage.
                if (int64_t(frame.width) * frame.height > (int64_t(1) << 22))
                    continue;
                lxgif::FrameToDib(frame, tolerant);
            }
            if (!file.frames.empty() && size < 4096) {
                const std::vector<uint8_t> out = lxgif::WriteGif(file);
                lxgif::ReadGif(out.data(), out.size(), tolerant);
            }
        } catch (const std::exception&) {}
    }
    return 0;
}
