// JPEG decoding and encoding through libjpeg over byte buffers (TJPEGImage's portable half).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decoded pixels: top-down rows of 3 bytes (R, G, B) or 1 byte (grey), no padding.
struct JpegPixels {
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<uint8_t> data;
};

struct JpegDecodeOptions {
    int scaleDenominator = 1; // 1, 2, 4 or 8: the picture shrunk while decoding
    bool grayscale = false;
};

// The largest picture decoded, in pixels: bigger ones are refused rather than exhausting memory.
constexpr uint64_t kJpegMaxPixels = 64ull * 1024 * 1024;

// Raises EInvalidGraphic with a Czech reason (the kind of libjpeg's error) on any error; never ends the process.
JpegPixels DecodeJpeg(const uint8_t* data, size_t size, const JpegDecodeOptions& options = {});
// Size of the picture without decoding its pixels.
void ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height);
// Raises EInvalidGraphic when a picture of this size would not be decoded at full size.
void CheckJpegSize(int width, int height);
// quality 1..100.
std::vector<uint8_t> EncodeJpeg(const JpegPixels& pixels, int quality);
