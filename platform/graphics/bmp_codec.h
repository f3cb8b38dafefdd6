// BMP and packed-DIB images over byte buffers: the portable half of TBitmap's streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

// Every BMP/DIB failure raises EInvalidGraphic with GraphicsText::BitmapFileNotValid.
// A device-independent picture: always bottom-up rows, each padded to 4 bytes.
struct DibImage {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0; // 1, 4, 8, 16, 24 or 32
    uint32_t compression = kBiRgb; // kBiRgb or kBiBitfields (16 and 32 bits only); run-length is expanded
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue with kBiBitfields
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    std::vector<uint32_t> colors; // colour table as 0x00RRGGBB (up to 2^bitCount entries)
    std::vector<uint8_t> bits;

    static size_t RowBytes(int32_t width, int bitCount);
    size_t RowBytes() const { return RowBytes(width, bitCount); }
    size_t ImageBytes() const { return RowBytes() * static_cast<size_t>(height); }
    uint8_t* Row(int y) { return bits.data() + RowBytes() * static_cast<size_t>(height - 1 - y); } // y from the top
    const uint8_t* Row(int y) const { return bits.data() + RowBytes() * static_cast<size_t>(height - 1 - y); }
};

// The fields of a DIB header, checked against the bytes that follow it.
struct DibLayout {
    uint32_t headerSize = 0; // 12 (core), 40, 52, 56, 108 or 124
    int32_t width = 0;
    int32_t height = 0; // as stored: negative for top-down rows
    uint16_t bitCount = 0;
    uint32_t compression = kBiRgb; // kBiRle8/kBiRle4 too
    uint32_t masks[3] = {0, 0, 0};
    uint32_t colorCount = 0; // entries of the colour table kept for the picture
    uint32_t tableBytes = 0; // bytes after the header: masks and every stored table entry
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
};

// Parses the header at data[0] (heightDivisor 2 for icon images, whose height counts the mask).
DibLayout ParseDibHeader(const uint8_t* data, size_t size, int heightDivisor = 1);

// A whole BMP file image. *consumed receives the bytes that belong to it.
DibImage ReadBmp(const uint8_t* data, size_t size, size_t* consumed = nullptr);
// A packed DIB: header, colour table, pixels (the clipboard's CF_DIB).
DibImage ReadPackedDib(const uint8_t* data, size_t size);
std::vector<uint8_t> WriteBmp(const DibImage& image);
std::vector<uint8_t> WritePackedDib(const DibImage& image);
