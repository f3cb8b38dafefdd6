// BMP and packed-DIB reading and writing. Every length is checked before it is used.
#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/byte_order.h"

#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Reads BMP files and packed DIBs from byte buffers into DibImage values and writes them back.
// Both readers first call ParseDibHeader, which checks the header, the masks and the colour table
// against the buffer length. MakeImage then copies the table and turns top-down rows or run-length
// data into bottom-up, uncompressed rows. The writers check the image with CheckWritable, then
// emit a 40-byte header, any masks, the table and the rows; WriteBmp puts the 14-byte file header
// in front. Every rejection in this file throws through Invalid.
[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(GraphicsText::BitmapFileNotValid);
}

constexpr size_t kFileHeaderSize = 14;
// The run-length output buffer is sized from the header, not from the input bytes, so width times
// height is capped before allocating; at 8 bits the cap is about 64 MiB of rows.
constexpr uint64_t kMaxRlePixels = 64ull * 1024 * 1024; // run-length pictures expand; cap what they may claim

// Bytes of the pixel rows, or Invalid() when they cannot fit in `available` bytes.
uint64_t ImageBytesWithin(const DibLayout& l, uint64_t available)
{
    // Rows are padded to 4 bytes, and a negative (top-down) height counts by its magnitude. Row
    // and row count are compared separately so row * rows cannot overflow: row 4 with 100 bytes
    // available allows at most 25 rows.
    const uint64_t row = DibImage::RowBytes(l.width, l.bitCount);
    const uint64_t rows = l.height < 0 ? -static_cast<int64_t>(l.height) : l.height;
    if (row == 0 || row > available || rows > available / row)
        Invalid();
    return row * rows;
}

// Run-length pixels (bottom-up, 8 or 4 bits) expanded into rows. Pixels that the runs skip stay index 0;
// runs that reach past a row or the picture are cut off. Returns the bytes of src used.
size_t DecodeRle(const DibLayout& l, const uint8_t* src, size_t size, std::vector<uint8_t>& bits)
{
    const int32_t w = l.width, h = l.height;
    const size_t row = DibImage::RowBytes(w, l.bitCount);
    // w and h are positive here, because ParseDibHeader rejects other sizes for run-length
    // pictures.
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxRlePixels)
        Invalid();
    bits.assign(row * static_cast<size_t>(h), 0);
    const bool four = l.compression == kBiRle4;
    // put drops any pixel outside the picture, so runs, deltas and literals that overshoot never
    // write past bits.
    auto put = [&](int32_t x, int32_t y, uint8_t index) {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return;
        uint8_t* p = bits.data() + row * static_cast<size_t>(y);
        if (four) {
            // At 4 bits an even x goes to the high nibble and an odd x to the low one; x 3 writes
            // the low nibble of byte 1.
            uint8_t& byte = p[x / 2];
            byte = (x % 2) ? static_cast<uint8_t>((byte & 0xF0) | (index & 0x0F))
                           : static_cast<uint8_t>((byte & 0x0F) | (index << 4));
        } else {
            p[x] = index;
        }
    };
    size_t pos = 0;
    int32_t x = 0, y = 0;
    // Each step reads one two-byte pair. A stream that ends before an end-of-picture marker, and
    // before y passes h, is rejected.
    while (true) {
        if (pos + 2 > size)
            Invalid();
        const uint8_t count = src[pos], value = src[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(x + i, y, four ? ((i % 2) ? (value & 0x0F) : (value >> 4)) : value);
            x += count;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return pos;
        } else if (value == 2) { // move right and up
            if (pos + 2 > size)
                Invalid();
            x += src[pos];
            y += src[pos + 1];
            pos += 2;
        } else { // literal pixels, padded to a 16-bit boundary
            // A literal holds value pixels. At 4 bits each takes half a byte, rounded up, and the
            // data is padded to an even length: value 5 reads 3 bytes plus 1 pad byte.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            // size - pos cannot underflow, since every earlier step kept pos within size.
            if (padded > size - pos)
                Invalid();
            for (int i = 0; i < value; ++i)
                put(x + i, y, four ? ((i % 2) ? (src[pos + i / 2] & 0x0F) : (src[pos + i / 2] >> 4)) : src[pos + i]);
            x += value;
            pos += padded;
        }
        // y only grows, so once it is past h no later put can land, and the end-of-picture marker
        // is not needed.
        if (y > h)
            return pos; // runs past the top: nothing more can land
    }
}

// Pixels of a parsed layout: copies them bottom-up from src (which holds at least ImageBytes(), or the
// run-length data up to srcSize).
DibImage MakeImage(const DibLayout& layout, const uint8_t* table, const uint8_t* src, size_t srcSize = 0,
                   size_t* used = nullptr)
{
    DibImage image;
    image.width = layout.width;
    // The stored rows end up bottom-up, so the image keeps the height's magnitude.
    image.height = layout.height < 0 ? -layout.height : layout.height;
    image.bitCount = layout.bitCount;
    image.compression = layout.compression;
    std::copy(layout.masks, layout.masks + 3, image.masks);
    image.xPelsPerMeter = layout.xPelsPerMeter;
    image.yPelsPerMeter = layout.yPelsPerMeter;
    const bool core = layout.headerSize == 12;
    // With a 40-byte header and bit fields, the three masks sit between the header and the table,
    // so the entries start 12 bytes in; larger headers hold the masks inside themselves.
    const uint8_t* entries = table + (layout.compression == kBiBitfields && layout.headerSize == 40 ? 12 : 0);
    image.colors.resize(layout.colorCount);
    for (uint32_t i = 0; i < layout.colorCount; ++i) {
        // Core headers store 3-byte entries and the others 4. The bytes run blue, green, red, so
        // the packed value reads 0x00RRGGBB.
        const uint8_t* e = entries + i * (core ? 3 : 4);
        image.colors[i] =
            static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) | (static_cast<uint32_t>(e[2]) << 16);
    }
    // Run-length data is expanded into plain rows, so the image is marked kBiRgb; *used reports
    // how many bytes of src the runs took.
    if (layout.compression == kBiRle8 || layout.compression == kBiRle4) {
        const size_t n = DecodeRle(layout, src, srcSize, image.bits);
        if (used)
            *used = n;
        image.compression = kBiRgb;
        return image;
    }
    const size_t row = image.RowBytes();
    image.bits.resize(image.ImageBytes());
    if (used)
        *used = image.bits.size();
    // Top-down rows are copied one at a time into reversed positions: with height 3, source row 0
    // lands in the last row slot.
    if (layout.height < 0) {
        for (int32_t y = 0; y < image.height; ++y)
            std::memcpy(image.bits.data() + row * static_cast<size_t>(image.height - 1 - y), src + row * y, row);
    } else if (!image.bits.empty()) {
        // Bottom-up rows are already in stored order and copy in one block; the callers have
        // checked that src holds ImageBytes().
        std::memcpy(image.bits.data(), src, image.bits.size());
    }
    return image;
}

// Writes a 40-byte info header, then the masks (bit fields only), then each colour table entry as
// 4 bytes with the top byte cleared. The colour count written is the table's length, and the
// caller supplies the stored height.
void WriteInfoHeader(std::vector<uint8_t>& out, const DibImage& image, int32_t height, uint32_t imageBytes)
{
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, image.bitCount);
    Put32(out, image.compression);
    Put32(out, imageBytes);
    Put32(out, static_cast<uint32_t>(image.xPelsPerMeter));
    Put32(out, static_cast<uint32_t>(image.yPelsPerMeter));
    Put32(out, static_cast<uint32_t>(image.colors.size()));
    Put32(out, 0);
    if (image.compression == kBiBitfields)
        for (uint32_t m : image.masks)
            Put32(out, m);
    for (uint32_t c : image.colors)
        Put32(out, c & 0xFFFFFF);
}

// Rejects images the writers cannot store: a non-positive size, a depth outside the six BMP
// depths, compression other than plain (or bit fields at 16 or 32 bits), a table too large for the
// depth, or bits whose length differs from ImageBytes().
void CheckWritable(const DibImage& image)
{
    const int b = image.bitCount;
    if (image.width <= 0 || image.height <= 0 || !(b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32))
        Invalid();
    if (image.compression != kBiRgb && !(image.compression == kBiBitfields && (b == 16 || b == 32)))
        Invalid();
    if (b <= 8 && image.colors.size() > (1u << b))
        Invalid();
    if (image.bits.size() != image.ImageBytes())
        Invalid();
}

} // namespace

// Bits per row are rounded up to a multiple of 32 and turned into bytes: width 5 at 24 bits is 120
// bits, rounded up to 128, giving 16 bytes. A negative width counts as 0.
size_t DibImage::RowBytes(int32_t width, int bitCount)
{
    const uint64_t bitsPerRow = static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(bitCount);
    return static_cast<size_t>(((bitsPerRow + 31) / 32) * 4);
}

// Reads the header fields and checks every length that later steps rely on; it reads no pixels.
// Callers find the pixels at headerSize + tableBytes.
DibLayout ParseDibHeader(const uint8_t* data, size_t size, int heightDivisor)
{
    DibLayout l;
    if (size < 12)
        Invalid();
    l.headerSize = Get32(data);
    uint32_t colorsUsed = 0;
    if (l.headerSize == 12) {
        l.width = Get16(data + 4);
        // Core headers store 16-bit fields, and the height is read as signed.
        l.height = static_cast<int16_t>(Get16(data + 6));
        if (Get16(data + 8) != 1)
            Invalid();
        l.bitCount = Get16(data + 10);
    } else if (l.headerSize == 40 || l.headerSize == 52 || l.headerSize == 56 || l.headerSize == 108 ||
               l.headerSize == 124) {
        // Larger headers' extra fields are not read, but the whole header must still fit in the
        // buffer.
        if (size < l.headerSize)
            Invalid();
        l.width = static_cast<int32_t>(Get32(data + 4));
        l.height = static_cast<int32_t>(Get32(data + 8));
        if (Get16(data + 12) != 1)
            Invalid();
        l.bitCount = Get16(data + 14);
        l.compression = Get32(data + 16);
        l.xPelsPerMeter = static_cast<int32_t>(Get32(data + 24));
        l.yPelsPerMeter = static_cast<int32_t>(Get32(data + 28));
        colorsUsed = Get32(data + 32);
    } else {
        Invalid();
    }
    const int b = l.bitCount;
    if (!(b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32))
        Invalid();
    // INT32_MIN is rejected because its magnitude cannot be negated in 32 bits.
    if (l.width <= 0 || l.height == 0 || l.height == std::numeric_limits<int32_t>::min())
        Invalid();
    // Icon images count the mask in the height, so with divisor 2 a height of 64 yields 32. Odd
    // and top-down heights are rejected.
    if (heightDivisor > 1) {
        if (l.height < 0 || l.height % heightDivisor != 0)
            Invalid();
        l.height /= heightDivisor;
    }
    if (l.compression == kBiBitfields) {
        if (b != 16 && b != 32)
            Invalid();
        // The masks are read at offset 40 for every header size; only the 40-byte case counts them
        // as table bytes. Larger headers already cover them through the size check above.
        const uint8_t* m = data + 40;
        if (l.headerSize == 40) {
            if (size < 52)
                Invalid();
            l.tableBytes = 12;
        }
        for (int i = 0; i < 3; ++i)
            l.masks[i] = Get32(m + 4 * i);
    } else if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        // Run-length data needs its matching depth (8 for kBiRle8, 4 for kBiRle4) and bottom-up
        // rows.
        if (b != (l.compression == kBiRle8 ? 8 : 4) || l.height < 0)
            Invalid();
    } else if (l.compression != kBiRgb) {
        Invalid(); // embedded JPEG or PNG pictures are not read
    }
    const uint32_t entrySize = l.headerSize == 12 ? 3 : 4;
    uint32_t stored = 0;
    // Paletted depths keep their table, and a used count of 0 means the full 2^bits entries: at 4
    // bits, 0 gives 16 and 20 is rejected.
    if (b <= 8) {
        const uint32_t full = 1u << b;
        stored = colorsUsed == 0 ? full : colorsUsed;
        if (stored > full)
            Invalid();
        l.colorCount = stored;
    } else {
        stored = colorsUsed; // an optional table that the pixels do not use
        if (stored > 256)
            Invalid();
    }
    l.tableBytes += stored * entrySize;
    // size - headerSize cannot underflow, because both header branches have confirmed that size
    // covers the header.
    if (size - l.headerSize < l.tableBytes)
        Invalid();
    return l;
}

// Pixels follow the table directly. Plain rows must fit in what remains; run-length data is
// bounded by the decoder's own reads.
DibImage ReadPackedDib(const uint8_t* data, size_t size)
{
    const DibLayout l = ParseDibHeader(data, size);
    const size_t pixels = l.headerSize + l.tableBytes;
    if (l.compression != kBiRle8 && l.compression != kBiRle4)
        ImageBytesWithin(l, size - pixels);
    return MakeImage(l, data + l.headerSize, data + pixels, size - pixels);
}

// Checks the signature, parses the DIB after the 14-byte file header and places the pixels.
// *consumed covers everything from the file header to the last pixel byte used.
DibImage ReadBmp(const uint8_t* data, size_t size, size_t* consumed)
{
    if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        Invalid();
    const uint32_t offBits = Get32(data + 10);
    const uint8_t* dib = data + kFileHeaderSize;
    const size_t dibSize = size - kFileHeaderSize;
    const DibLayout l = ParseDibHeader(dib, dibSize);
    const uint64_t tableEnd = kFileHeaderSize + static_cast<uint64_t>(l.headerSize) + l.tableBytes;
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        // tableEnd is within size, because ParseDibHeader checked the table against the buffer.
        // The offset is used only if it lies past the table and inside the buffer, so size - start
        // cannot underflow.
        const size_t start = offBits >= tableEnd && offBits < size ? offBits : static_cast<size_t>(tableEnd);
        size_t used = 0;
        DibImage image = MakeImage(l, dib + l.headerSize, data + start, size - start, &used);
        if (consumed)
            *consumed = start + used;
        return image;
    }
    // Checking against the whole size first bounds imageBytes, so the sums with start below cannot
    // overflow.
    const uint64_t imageBytes = ImageBytesWithin(l, size);
    // The offset field decides where the pixels start; writers that leave it out get the table's end.
    uint64_t start = tableEnd;
    if (offBits >= tableEnd && offBits + imageBytes <= size)
        start = offBits;
    // Reached when even the table's end leaves too few bytes for the rows.
    if (start + imageBytes > size)
        Invalid();
    if (consumed)
        *consumed = static_cast<size_t>(start + imageBytes);
    return MakeImage(l, dib + l.headerSize, data + start);
}

// The stored height is positive, so the rows are written bottom-up just as the image holds them.
std::vector<uint8_t> WritePackedDib(const DibImage& image)
{
    CheckWritable(image);
    std::vector<uint8_t> out;
    out.reserve(40 + 12 + image.colors.size() * 4 + image.bits.size());
    WriteInfoHeader(out, image, image.height, static_cast<uint32_t>(image.bits.size()));
    out.insert(out.end(), image.bits.begin(), image.bits.end());
    return out;
}

// offBits is the file header plus the DIB without its pixels, which is where the rows begin: a
// 40-byte header and a 2-entry table give 14 + 48 = 62.
std::vector<uint8_t> WriteBmp(const DibImage& image)
{
    std::vector<uint8_t> dib = WritePackedDib(image);
    const size_t offBits = kFileHeaderSize + dib.size() - image.bits.size();
    const uint64_t total = kFileHeaderSize + static_cast<uint64_t>(dib.size());
    // The file size field is 32 bits wide, so larger images are rejected.
    if (total > 0xFFFFFFFFull)
        Invalid();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(total));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offBits));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}
