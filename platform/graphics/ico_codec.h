// ICO streams over byte buffers: the directory, its images and the best-size pick (TIcon's portable half).
#pragma once

#include "platform/graphics/bmp_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Every ICO failure raises EInvalidGraphic with GraphicsText::IconNotValid.

struct IconEntry {
    int width = 0; // from the image itself (a directory's 0 means 256)
    int height = 0;
    int bitCount = 0; // colour depth of the image (32 for PNG images)
    size_t offset = 0; // of the image bytes within the stream
    size_t size = 0;
    bool png = false;
};

struct IconDirectory {
    uint16_t type = 1; // 1 icon, 2 cursor
    std::vector<IconEntry> entries;
    size_t streamSize = 0; // bytes from the directory to the end of the last image
};

// Reads and checks the directory and the header of every image; lying counts or offsets raise
// EInvalidGraphic.
IconDirectory ReadIconDirectory(const uint8_t* data, size_t size);

// The entry to show at wantWidth x wantHeight on a display of displayBits colour depth: the nearest size,
// then the deepest colour that the display shows (the shallowest when none fits).
size_t PickIconEntry(const IconDirectory& dir, int wantWidth, int wantHeight, int displayBits);

// An icon image as stored: colour picture and its AND mask (1 bit, 1 = transparent).
struct IconImage {
    DibImage color;
    DibImage mask;
};
IconImage ReadIconImage(const uint8_t* data, size_t size);
// The stored form of an image: info header (height doubled), colour table, colour bits, mask bits.
std::vector<uint8_t> WriteIconImage(const IconImage& image);
// A whole ICO stream from stored images (DIB or PNG bytes).
std::vector<uint8_t> WriteIconFile(const std::vector<std::vector<uint8_t>>& images);
