// The GIF file as data: reading and writing GIF87a/GIF89a streams, and a frame's pixels as a DIB.
//
// Colours are kept as the class library's colour values (0x00BBGGRR); kGifNoColor (clNone) means none.
// Frames keep their compressed data as read; pixels are made by FrameToDib on demand.
#pragma once

#include "platform/graphics/gif_codec.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lxgif {

constexpr uint32_t kGifNoColor = 0x1FFFFFFF;

struct GifColorTable {
    int count = 0; // 0 to 256
    std::array<uint32_t, 256> colors{}; // 0x00BBGGRR
    bool operator==(const GifColorTable& o) const
    {
        return count == o.count && std::equal(colors.begin(), colors.begin() + count, o.colors.begin());
    }
    // The first entry equal to color, or -1.
    int IndexOf(uint32_t color) const;
};

enum GifExtensionKind { ekGraphicControl = 0, ekPlainText = 1, ekApplication = 2, ekComment = 3 };

struct GifExtension {
    GifExtensionKind kind = ekComment;
    std::vector<uint8_t> fixed; // the block-size byte and the bytes it counts (none for comments)
    std::vector<std::string> lines; // the data sub-blocks
};

struct GifFrameData {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    bool localTable = false;
    int bitsPerPixel = 8;
    GifColorTable table;
    std::vector<uint8_t> lzw; // minimum code size byte, sub-blocks, zero block
    std::vector<GifExtension> extensions;
    bool corrupted = false;
    uint32_t transparentColor = kGifNoColor;
    uint32_t delay = 0; // milliseconds
    int disposal = 0;
};

struct GifFile {
    int version = 0; // 0 not set, 1 "87a", 2 "89a"
    int screenWidth = 0, screenHeight = 0; // 0 to 65535
    uint8_t aspect = 0;
    int bitsPerPixel = 0; // of the global table
    int colorResolution = 0;
    GifColorTable global;
    uint32_t background = kGifNoColor;
    bool looping = false;
    int loopCount = 1; // 0 to 30000 when read
    std::vector<std::string> comment;
    std::vector<GifFrameData> frames;

    // Widens the screen to cover a frame (never past 65535).
    void CoverFrame(const GifFrameData& frame);
};

// Reads a whole GIF. Damaged frames are kept and marked corrupted when tolerant; otherwise, and for damage
// outside frames, EInvalidGraphicOperation (the error texts) or EReadError is raised.
GifFile ReadGif(const uint8_t* data, size_t size, bool tolerant = true);

// Writes a GIF. Brings every frame's graphic control block up to date first; the version becomes "89a"
// whenever an extension, a loop block or a comment is written. Frames without compressed data raise 61098.
std::vector<uint8_t> WriteGif(GifFile& file);

// A frame's pixels: 1, 4 or 8 bits per pixel with its colour table (entries past it grey 128).
// *corrupted receives the decoder's damage mark.
DibImage FrameToDib(const GifFrameData& frame, bool tolerant = true, bool* corrupted = nullptr,
                    const ProgressFn& progress = {});

// Compresses a DIB into a frame: 1, 4 and 8 bits are kept, other depths are reduced with method first.
// The frame takes the palette, size and compressed data; it is not interlaced.
void DibToFrame(const DibImage& image, GifFrameData& frame, ReductionMethod method = rmFrequent);

} // namespace lxgif
