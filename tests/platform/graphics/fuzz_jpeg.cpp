// Fuzz target: the JPEG reader through libjpeg. Any input fails with EInvalidGraphic or decodes to a picture
// whose pixel buffer matches its size, at each scale and in grey; the size alone agrees with the decoder.
#include "platform/graphics/jpeg_codec.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Big claimed sizes decode (libjpeg fills what is missing) but take long; the reader's own cap is tested
// elsewhere, so inputs past this many pixels only have their header read.
constexpr uint64_t kFuzzMaxPixels = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = 0, height = 0;
    try {
        ReadJpegSize(data, size, width, height);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (width <= 0 || height <= 0)
        return 0;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kFuzzMaxPixels)
        return 0;
    // The last byte picks the options, so that the corpus reaches each of them.
    const uint8_t pick = size ? data[size - 1] : 0;
    const JpegDecodeOptions options{1 << (pick & 3), (pick & 4) != 0};
    try {
        const JpegPixels p = DecodeJpeg(data, size, options);
        if (p.width <= 0 || p.height <= 0)
            std::abort();
        if (p.components != (options.grayscale ? 1 : 3))
            std::abort();
        if (p.data.size() != static_cast<size_t>(p.width) * p.height * p.components)
            std::abort();
        if (options.scaleDenominator == 1 && (p.width != width || p.height != height))
            std::abort();
    } catch (const EInvalidGraphic&) {}
    return 0;
}
