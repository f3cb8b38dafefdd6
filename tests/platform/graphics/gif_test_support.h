// Helpers of the GIF tests: hand-packed LZW code streams and small pictures.
#pragma once

#include "platform/graphics/gif_codec.h"

#include <cstdint>
#include <random>
#include <vector>

namespace giftest {

// Packs codes the way a GIF decoder reads them: the width starts at minSize + 1, the first code after a clear
// adds no entry, every later one adds one until 4096, and the width grows when the next entry reaches it.
inline std::vector<uint8_t> PackCodes(int minSize, const std::vector<int>& codes)
{
    // With the clear code at 1 << minSize, the end code is clear + 1 and the first new entry is
    // clear + 2.
    const int clear = 1 << minSize;
    int width = minSize + 1, next = clear + 2;
    bool first = true;
    std::vector<uint8_t> bytes;
    uint64_t acc = 0;
    int bits = 0;
    for (int code : codes) {
        // Codes go in lowest bit first, and whole bytes are moved out as soon as 8 bits are ready.
        acc |= uint64_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            width = minSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (first) {
            first = false;
            continue;
        }
        // With minSize 2, width 3 and next 6, the third code after a clear makes next 8 == 1 << 3,
        // so the fourth is packed at 4 bits; width stops at 12 and next at 4096.
        if (next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
    }
    if (bits)
        bytes.push_back(uint8_t(acc));
    std::vector<uint8_t> out{uint8_t(minSize)};
    // The codes are split into sub-blocks of at most 255 bytes, each after its length byte, and a
    // zero length ends the stream.
    for (size_t p = 0; p < bytes.size(); p += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - p);
        out.push_back(uint8_t(n));
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(p), bytes.begin() + std::ptrdiff_t(p + n));
    }
    out.push_back(0);
    return out;
}

// Reads the codes of a compressed stream back with the same width rules.
inline std::vector<int> UnpackCodes(const std::vector<uint8_t>& stream)
{
    const int minSize = stream.at(0);
    std::vector<uint8_t> bytes;
    // Joins the sub-blocks until a zero length byte.
    for (size_t p = 1; p < stream.size() && stream[p];) {
        const size_t n = stream[p];
        bytes.insert(bytes.end(), stream.begin() + std::ptrdiff_t(p + 1), stream.begin() + std::ptrdiff_t(p + 1 + n));
        p += n + 1;
    }
    const int clear = 1 << minSize;
    int width = minSize + 1, next = clear + 2;
    bool first = true;
    std::vector<int> codes;
    uint64_t pos = 0;
    // Reads while a full code remains, and stops after the end code, which is kept in the result.
    while (pos + uint64_t(width) <= bytes.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++pos)
            code |= ((bytes[pos >> 3] >> (pos & 7)) & 1) << i;
        codes.push_back(code);
        if (code == clear + 1)
            break;
        if (code == clear) {
            width = minSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (first) {
            first = false;
            continue;
        }
        if (next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
    }
    return codes;
}

// A palette picture with the given pixel values (display order), grey palette.
inline DibImage MakeImage(int width, int height, int bitCount, const std::vector<int>& pixels)
{
    DibImage img;
    img.width = width;
    img.height = height;
    img.bitCount = uint16_t(bitCount);
    for (int i = 0; i < (1 << bitCount); ++i)
        img.colors.push_back(uint32_t(i * 255 / ((1 << bitCount) - 1)) * 0x010101u);
    // The bits start at zero because the 4-bit and 1-bit cases below only OR values in.
    img.bits.assign(img.ImageBytes(), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < width; ++x) {
            const int v = pixels[size_t(y * width + x)];
            if (bitCount == 8)
                row[x] = uint8_t(v);
            else if (bitCount == 4)
                row[x >> 1] |= (x & 1) ? uint8_t(v) : uint8_t(v << 4);
            else if (v & 1)
                row[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }
    return img;
}

inline int Pixel(const DibImage& img, int x, int y)
{
    const uint8_t* row = img.Row(y);
    switch (img.bitCount) {
        case 8:
            return row[x];
        case 4:
            // Undoes MakeImage's packing for the same three depths.
            return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
        default:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

inline std::vector<int> Pixels(const DibImage& img)
{
    std::vector<int> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            out.push_back(Pixel(img, x, y));
    return out;
}

inline std::vector<int> RandomPixels(size_t n, int colors, unsigned seed, int runs = 1)
{
    // A fixed seed makes the pixels the same on every run.
    std::mt19937 rng(seed);
    std::vector<int> px;
    while (px.size() < n) {
        const int v = int(rng() % unsigned(colors));
        // Each value repeats 1 to runs times, and the last run is cut off at n.
        const int len = 1 + int(rng() % unsigned(runs));
        for (int i = 0; i < len && px.size() < n; ++i)
            px.push_back(v);
    }
    return px;
}

inline DibImage Blank(int width, int height, int bitCount)
{
    DibImage img;
    img.width = width;
    img.height = height;
    img.bitCount = uint16_t(bitCount);
    // Only the bits are zeroed; the palette is left empty.
    img.bits.assign(img.ImageBytes(), 0);
    return img;
}

} // namespace giftest
