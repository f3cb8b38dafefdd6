// GIF LZW decoding and encoding over DIB rows, and the reduction of true-colour pictures to a palette.
#pragma once

#include "platform/graphics/bmp_codec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lxgif {

// Largest frame accepted from a file (pixels); bigger ones are refused with the read error.
constexpr int64_t kMaxFramePixels = int64_t(1) << 26;

// Percentage of the compressed stream consumed; called only when it changes.
using ProgressFn = std::function<void(int percent)>;

// Raises EInvalidGraphicOperation with the text of the given id.
[[noreturn]] void RaiseGifError(int id);
// Raises EReadError "Stream read error".
[[noreturn]] void RaiseReadError();

// Decodes a frame's compressed stream (minimum code size byte, sub-blocks, zero block) into image, whose width,
// height and bitCount (1, 4 or 8) are set and whose bits are sized and zeroed. pixelBits (1..8) gives the pixel
// mask. Damaged data: with tolerant the frame keeps what was decoded and the result is true (corrupted);
// without, 61095 / 61094 are raised. Nothing is ever written outside image.bits.
bool DecodeLzw(const uint8_t* data, size_t size, DibImage& image, int pixelBits, bool interlaced, bool tolerant,
               const ProgressFn& progress = {});

// Encodes a 1, 4 or 8 bit image (rows in display order, or interlaced) into a compressed stream.
std::vector<uint8_t> EncodeLzw(const DibImage& image, bool interlaced, const ProgressFn& progress = {});

// Row order of an interlaced frame: every row once, in the four passes.
std::vector<int> InterlacedRows(int height);

// Colour reduction of a picture of any depth to 8 bits with a 256-entry palette (colorsUsed in `colors.size()`
// is always 256; the used count is returned).
enum ReductionMethod {
    rmFrequent = 0, // most frequent colours
    rmMedianCut = 1,
    rmFixed784 = 2, // 7 red x 8 green x 4 blue levels
    rmFixed666 = 3, // 6 x 6 x 6 levels
    rmRamps = 4, // three 64-step ramps chosen by (x + y) mod 3
    rmGrey = 5
};
// colorsUsed: the header's colour-used field (224, 216, the median cut's count, else 0).
DibImage ReduceColors(const DibImage& source, ReductionMethod method, uint32_t* colorsUsed = nullptr);

// Any DIB as 24-bit rows.
DibImage To24Bit(const DibImage& source);

} // namespace lxgif
