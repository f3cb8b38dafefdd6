// ICO directory reading and writing. Counts, offsets and sizes are checked against the stream.
#include "platform/graphics/ico_codec.h"
#include "platform/graphics/byte_order.h"

#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Every failure in this file ends here, including ParseDibHeader's own error, which is replaced by
// IconNotValid.
[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(GraphicsText::IconNotValid);
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// The header is three 16-bit words: reserved, type and image count.
constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;

bool IsPng(const uint8_t* p, size_t size)
{
    return size >= 8 && std::memcmp(p, kPngSignature, 8) == 0;
}

// Header, colour bits and mask of a DIB icon image; every byte must be there.
struct ImageLayout {
    DibLayout dib;
    size_t colorOffset = 0;
    size_t maskOffset = 0;
};

// Checks that the colour rows and then the mask rows fit in the bytes after the header and colour
// table.
ImageLayout LayoutOf(const uint8_t* data, size_t size)
{
    ImageLayout l;
    try {
        l.dib = ParseDibHeader(data, size, 2);
    } catch (const EInvalidGraphic&) {
        Invalid();
    }
    if (l.dib.compression != kBiRgb && l.dib.compression != kBiBitfields)
        Invalid();
    const uint64_t colorRow = DibImage::RowBytes(l.dib.width, l.dib.bitCount);
    const uint64_t maskRow = DibImage::RowBytes(l.dib.width, 1);
    const uint64_t rows = static_cast<uint64_t>(l.dib.height);
    l.colorOffset = l.dib.headerSize + l.dib.tableBytes;
    const uint64_t room = size - l.colorOffset;
    // Dividing instead of multiplying avoids overflow. With room 100 and colorRow 16, more than 6
    // rows fails.
    if (colorRow > room || rows > room / colorRow)
        Invalid();
    const uint64_t colorBytes = colorRow * rows;
    // The mask has to fit in what remains after the colour bits.
    if (maskRow * rows > room - colorBytes)
        Invalid();
    l.maskOffset = static_cast<size_t>(l.colorOffset + colorBytes);
    return l;
}

} // namespace

IconDirectory ReadIconDirectory(const uint8_t* data, size_t size)
{
    if (size < kDirHeader || Get16(data) != 0)
        Invalid();
    IconDirectory dir;
    dir.type = Get16(data + 2);
    if (dir.type != 1 && dir.type != 2)
        Invalid();
    const size_t count = Get16(data + 4);
    // The count is bounded by how many entries the buffer can hold. For example, 38 bytes allow
    // (38 - 6) / 16 = 2.
    if (count == 0 || count > (size - kDirHeader) / kDirEntry)
        Invalid();
    const size_t dirEnd = kDirHeader + count * kDirEntry;
    dir.streamSize = dirEnd;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + kDirHeader + i * kDirEntry;
        IconEntry entry;
        entry.size = Get32(e + 8);
        entry.offset = Get32(e + 12);
        // offset > size is tested before size - offset, so the subtraction cannot wrap. The image
        // must start after the directory and must not be empty.
        if (entry.offset < dirEnd || entry.offset > size || entry.size > size - entry.offset || entry.size == 0)
            Invalid();
        const uint8_t* image = data + entry.offset;
        if (IsPng(image, entry.size)) {
            // The IHDR chunk follows the signature: length, "IHDR", width, height (big-endian).
            if (entry.size < 24 || std::memcmp(image + 12, "IHDR", 4) != 0)
                Invalid();
            auto be32 = [](const uint8_t* p) {
                return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                       (static_cast<uint32_t>(p[2]) << 8) | p[3];
            };
            const uint32_t w = be32(image + 16), h = be32(image + 20);
            // PNG images are taken as they are, with each side limited to 1 to 1024 pixels. Their
            // entries always report 32 bits.
            if (w == 0 || h == 0 || w > 1024 || h > 1024)
                Invalid();
            entry.width = static_cast<int>(w);
            entry.height = static_cast<int>(h);
            entry.bitCount = 32;
            entry.png = true;
        } else {
            const ImageLayout l = LayoutOf(image, entry.size);
            entry.width = l.dib.width;
            entry.height = l.dib.height;
            entry.bitCount = l.dib.bitCount;
        }
        // streamSize reaches the furthest image end, whatever order the images are stored in.
        dir.streamSize = std::max(dir.streamSize, entry.offset + entry.size);
        dir.entries.push_back(entry);
    }
    return dir;
}

// For example, wanting 32x32 on an 8-bit display from 32x32@4, 32x32@32 and 48x48@8: the distances
// are 0, 0 and 32. Of the tie, only 4 bits fits the display, so the first entry wins. A full tie
// keeps the earlier entry.
size_t PickIconEntry(const IconDirectory& dir, int wantWidth, int wantHeight, int displayBits)
{
    if (dir.entries.empty())
        Invalid();
    size_t best = 0;
    auto distance = [&](const IconEntry& e) { return std::abs(e.width - wantWidth) + std::abs(e.height - wantHeight); };
    auto better = [&](const IconEntry& a, const IconEntry& b) { // a preferred over b?
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        const bool aFits = a.bitCount <= displayBits, bFits = b.bitCount <= displayBits;
        if (aFits != bFits)
            return aFits;
        // When both fit, the deeper one wins. When neither fits, the shallower one wins.
        return aFits ? a.bitCount > b.bitCount : a.bitCount < b.bitCount;
    };
    for (size_t i = 1; i < dir.entries.size(); ++i)
        if (better(dir.entries[i], dir.entries[best]))
            best = i;
    return best;
}

IconImage ReadIconImage(const uint8_t* data, size_t size)
{
    // Callers must check entry.png before calling this.
    if (IsPng(data, size))
        Invalid(); // PNG images go to the system as they are
    const ImageLayout l = LayoutOf(data, size);
    IconImage image;
    DibImage& c = image.color;
    c.width = l.dib.width;
    c.height = l.dib.height;
    c.bitCount = l.dib.bitCount;
    c.compression = l.dib.compression;
    std::memcpy(c.masks, l.dib.masks, sizeof c.masks);
    const uint8_t* table =
        data + l.dib.headerSize + (l.dib.compression == kBiBitfields && l.dib.headerSize == 40 ? 12 : 0);
    const uint32_t entrySize = l.dib.headerSize == 12 ? 3 : 4;
    for (uint32_t i = 0; i < l.dib.colorCount; ++i) {
        const uint8_t* e = table + i * entrySize;
        // The file's blue, green and red bytes become 0x00RRGGBB.
        c.colors.push_back(e[0] | (e[1] << 8) | (e[2] << 16));
    }
    c.bits.assign(data + l.colorOffset, data + l.maskOffset);
    DibImage& m = image.mask;
    m.width = c.width;
    m.height = c.height;
    m.bitCount = 1;
    // Mask index 0 is black and index 1 is white.
    m.colors = {0x000000, 0xFFFFFF};
    m.bits.assign(data + l.maskOffset, data + l.maskOffset + m.ImageBytes());
    return image;
}

std::vector<uint8_t> WriteIconImage(const IconImage& image)
{
    const DibImage& c = image.color;
    const DibImage& m = image.mask;
    // The mask must match the colour image's size, be 1-bit and hold exactly its own byte count.
    if (m.width != c.width || m.height != c.height || m.bitCount != 1 || m.bits.size() != m.ImageBytes())
        Invalid();
    // The packed DIB of the colour part, with the height doubled and the mask appended.
    std::vector<uint8_t> out = WritePackedDib(c);
    // An icon's header height counts the colour and mask rows together, so a 32-row image stores
    // 64. Offsets 8 and 20 are the info header's height and image size fields.
    const uint32_t doubled = static_cast<uint32_t>(c.height) * 2;
    std::memcpy(out.data() + 8, &doubled, 4); // little-endian target and file format
    const uint32_t imageBytes = static_cast<uint32_t>(c.bits.size() + m.bits.size());
    std::memcpy(out.data() + 20, &imageBytes, 4);
    out.insert(out.end(), m.bits.begin(), m.bits.end());
    return out;
}

std::vector<uint8_t> WriteIconFile(const std::vector<std::vector<uint8_t>>& images)
{
    // The count has to fit the 16-bit directory field.
    if (images.empty() || images.size() > 0xFFFF)
        Invalid();
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(images.size()));
    // The first image follows the directory, and each later image follows the one before it.
    size_t offset = kDirHeader + images.size() * kDirEntry;
    for (const auto& img : images) {
        int w = 0, h = 0, bits = 32, colors = 0;
        if (IsPng(img.data(), img.size())) {
            if (img.size() < 24)
                Invalid();
            w = (img[16] << 24) | (img[17] << 16) | (img[18] << 8) | img[19];
            h = (img[20] << 24) | (img[21] << 16) | (img[22] << 8) | img[23];
        } else {
            const ImageLayout l = LayoutOf(img.data(), img.size());
            w = l.dib.width;
            h = l.dib.height;
            bits = l.dib.bitCount;
            // Only depths below 8 bits record a palette size, for example 16 for 4 bits.
            colors = bits < 8 ? (1 << bits) : 0;
        }
        // A side of 256 or more is stored as 0.
        out.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
        out.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
        out.push_back(static_cast<uint8_t>(colors));
        out.push_back(0);
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(bits));
        Put32(out, static_cast<uint32_t>(img.size()));
        Put32(out, static_cast<uint32_t>(offset));
        offset += img.size();
    }
    for (const auto& img : images)
        out.insert(out.end(), img.begin(), img.end());
    return out;
}
