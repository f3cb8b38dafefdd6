// GIF LZW decoding and encoding over DIB rows, and the reduction of true-colour pictures to a palette.
#include "platform/graphics/gif_codec.h"

#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace lxgif {

// Turns a GIF error id into its message text and throws it as EInvalidGraphicOperation.
void RaiseGifError(int id)
{
    throw EInvalidGraphicOperation(Text(id));
}
void RaiseReadError()
{
    throw EReadError(ReadErrorText());
}

// Lists row numbers in GIF interlace order. For height 10: pass 0 gives 0 and 8, pass 1 gives 4,
// pass 2 gives 2 and 6, and pass 3 gives 1, 3, 5, 7 and 9. A negative height gives an empty list.
std::vector<int> InterlacedRows(int height)
{
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(std::max(height, 0)));
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

namespace {

// Collects decoded pixels a row at a time and stores each finished row in the DIB, in display or interlaced
// order. Stops taking pixels once the last row is stored.
class RowWriter {
public:
    // For 8-bit images, pixels go straight into the DIB row. For 1- and 4-bit images, they are
    // gathered one byte per pixel in line_ and packed when the row is full.
    RowWriter(DibImage& image, bool interlaced)
        : image_(image), width_(image.width), height_(image.height), interlaced_(interlaced)
    {
        // An image with no width or no height starts out done, so every pixel is dropped.
        done_ = width_ <= 0 || height_ <= 0;
        if (image_.bitCount != 8)
            line_.assign(static_cast<size_t>(std::max(width_, 0)), 0);
        if (!done_)
            StartRow();
    }

    bool Done() const { return done_; }

    // Pixels in reverse order: src[n-1] is the first.
    void PutReversed(const uint8_t* src, int n)
    {
        // A run longer than the rest of the row carries on into the next row. Pixels arriving
        // after the last row are discarded.
        while (n > 0 && !done_) {
            const int k = std::min(n, width_ - x_);
            uint8_t* dst = row_ + x_;
            for (int i = 0; i < k; ++i)
                dst[i] = src[n - 1 - i];
            n -= k;
            x_ += k;
            if (x_ == width_)
                FinishRow();
        }
    }

private:
    // Moves to the start of row y_, in the DIB itself or in the byte-per-pixel buffer.
    void StartRow()
    {
        x_ = 0;
        row_ = image_.bitCount == 8 ? image_.Row(y_) : line_.data();
    }

    void FinishRow()
    {
        if (image_.bitCount != 8)
            Pack(image_.Row(y_));
        // Steps through the four interlace passes. The while loop skips passes that start past the
        // bottom. For height 1: 0, then 8, then 4, then 2, then 1, all at or past the height, so
        // pass 3 ends the image after one row.
        if (interlaced_) {
            static const int start[4] = {0, 4, 2, 1};
            static const int step[4] = {8, 8, 4, 2};
            y_ += step[pass_];
            while (y_ >= height_ && pass_ < 3)
                y_ = start[++pass_];
        } else {
            ++y_;
        }
        if (y_ >= height_)
            done_ = true;
        else
            StartRow();
    }

    // Zeroes the whole row, padding included, and then ORs the pixels in. In 4-bit rows the even
    // pixel takes the high nibble. In 1-bit rows the first pixel takes bit 7, and only the low bit
    // of each index is kept.
    void Pack(uint8_t* dst)
    {
        const size_t bytes = image_.RowBytes();
        std::memset(dst, 0, bytes);
        if (image_.bitCount == 4) {
            for (int x = 0; x < width_; ++x)
                dst[x >> 1] |= (x & 1) ? (line_[x] & 15) : uint8_t(line_[x] << 4);
        } else {
            for (int x = 0; x < width_; ++x)
                if (line_[x] & 1)
                    dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }

    DibImage& image_;
    int width_, height_;
    bool interlaced_;
    int x_ = 0, y_ = 0, pass_ = 0;
    bool done_ = false;
    uint8_t* row_ = nullptr;
    std::vector<uint8_t> line_;
};

} // namespace

// Returns true when the data was damaged but decoding went on in tolerant mode. It returns false
// for a clean decode, and also for an empty image or empty data. A missing end code simply stops
// the decode.
bool DecodeLzw(const uint8_t* data, size_t size, DibImage& image, int pixelBits, bool interlaced, bool tolerant,
               const ProgressFn& progress)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    // The pixel buffer must already be sized for the whole image, because RowWriter writes rows
    // without checking.
    if (image.bits.size() < image.ImageBytes())
        RaiseReadError();
    bool corrupted = false;
    if (size == 0)
        return false;
    int minSize = data[0];
    // The GIF minimum code size byte. Outside 2 to 9 it throws, unless tolerant mode clamps it and
    // marks the result as corrupted.
    if (minSize < 2 || minSize > 9) {
        if (!tolerant)
            RaiseGifError(kErrCodeSize);
        minSize = std::clamp(minSize, 2, 9);
        corrupted = true;
    }
    // The sub-blocks joined into one run of bits, with slack so a code can always be loaded as 32 bits.
    std::vector<uint8_t> bits;
    bits.reserve(size + 4);
    // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
    // data. A block cut short by the end of input contributes only what is present.
    for (size_t p = 1; p < size;) {
        const size_t n = data[p++];
        if (n == 0)
            break;
        const size_t take = std::min(n, size - p);
        bits.insert(bits.end(), data + p, data + p + take);
        p += take;
    }
    // totalBits counts only the real data. The four zero bytes added after it let the 32-bit load
    // below read past the last code without going out of bounds.
    const uint64_t totalBits = uint64_t(bits.size()) * 8;
    bits.resize(bits.size() + 4, 0);

    // Masks codes down to valid pixel indices. For example, pixelBits 4 gives 15, so a stray root
    // code cannot index past the palette.
    const int pixelMask = (1 << std::clamp(pixelBits, 1, 8)) - 1;
    // With minSize 8, clear is 256, end is 257, the first table entry is 258, and codes start at 9
    // bits with a limit of 512.
    const int clear = 1 << minSize;
    const int end = clear + 1;
    int codeSize = minSize + 1;
    int codeMask = (1 << codeSize) - 1;
    int limit = 1 << codeSize;
    int next = clear + 2;
    bool full = false;
    int prev = -1;
    uint8_t first = 0;

    std::array<uint16_t, 4096> prefix{};
    std::array<uint8_t, 4096> suffix{};
    std::array<uint8_t, 4098> stack{};

    RowWriter out(image, interlaced);
    uint64_t bitPos = 0;
    int lastPercent = -1;
    while (!out.Done()) {
        // A partial code at the end of the data ends the decode just as an end code would.
        if (bitPos + uint64_t(codeSize) > totalBits)
            break;
        const uint8_t* p = bits.data() + (bitPos >> 3);
        // Codes are packed least-significant bit first. A code of at most 12 bits shifted by up to
        // 7 still fits in the 32 bits read.
        const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        int code = int(word >> (bitPos & 7)) & codeMask;
        bitPos += uint64_t(codeSize);
        // The progress callback fires only when the whole percentage changes, and the last call
        // below makes sure it ends at 100.
        if (progress) {
            const int percent = int(bitPos * 100 / totalBits);
            if (percent != lastPercent)
                progress(lastPercent = percent);
        }
        // A clear code resets the code size, the table fill point and the full flag, and makes the
        // next code a single pixel.
        if (code == clear) {
            codeSize = minSize + 1;
            codeMask = (1 << codeSize) - 1;
            limit = 1 << codeSize;
            next = clear + 2;
            full = false;
            prev = -1;
            continue;
        }
        if (code == end)
            break;
        if (prev < 0) {
            // The first code after a clear (or of data without one) is a single pixel.
            first = uint8_t(code & pixelMask);
            out.PutReversed(&first, 1);
            // A first code beyond the table has no string, so only its masked pixel value becomes
            // the prefix of the next entry.
            prev = code < next ? code : (code & pixelMask);
            continue;
        }
        int sp = 0;
        int c = code;
        // This is the code that is not yet in the table, the one being defined right now. Its
        // string is the previous string plus that string's own first pixel, so that pixel is
        // pushed first and the walk starts from prev.
        if (code >= next) {
            stack[sp++] = first;
            c = prev;
        }
        // The entry's string is walked back through prefix links, collecting suffixes in reverse
        // until a root code below clear remains. PutReversed then emits them in the right order.
        while (c >= clear) {
            // A chain longer than the table can only come from a loop in damaged data. Tolerant
            // mode keeps the rows written so far and reports corruption.
            if (sp >= 4096) {
                if (!tolerant)
                    RaiseGifError(kErrDecodedCorrupt);
                return true;
            }
            stack[sp++] = suffix[c];
            c = prefix[c];
        }
        first = uint8_t(c & pixelMask);
        stack[sp++] = first;
        out.PutReversed(stack.data(), sp);
        // Each new entry is the previous string plus the first pixel of the current one. When next
        // reaches limit, the code size grows by one bit. At 12 bits the table freezes until the
        // next clear.
        if (!full) {
            prefix[next] = uint16_t(prev);
            suffix[next] = first;
            if (++next >= limit) {
                if (codeSize < 12) {
                    ++codeSize;
                    codeMask = (1 << codeSize) - 1;
                    limit <<= 1;
                } else {
                    full = true;
                }
            }
        }
        // A code past the table is taken for the entry just made, so every prefix stays below its entry.
        prev = code < next ? code : next - 1;
    }
    if (progress && lastPercent != 100)
        progress(100);
    return corrupted;
}

namespace {

// Packs codes least-significant bit first into GIF sub-blocks of up to 255 bytes, each written to
// out_ with its length byte in front.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) { block_.reserve(255); }

    void Put(int code, int size)
    {
        acc_ |= uint64_t(code) << bits_;
        bits_ += size;
        while (bits_ >= 8) {
            block_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            bits_ -= 8;
            if (block_.size() == 255)
                EmitBlock();
        }
    }

    // Must be the last call. It writes the partial last byte and the final block, then the
    // zero-length block that ends the image data.
    void Flush()
    {
        if (bits_ > 0)
            block_.push_back(uint8_t(acc_));
        acc_ = 0;
        bits_ = 0;
        if (!block_.empty())
            EmitBlock();
        out_.push_back(0);
    }

private:
    void EmitBlock()
    {
        out_.push_back(uint8_t(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }

    std::vector<uint8_t>& out_;
    std::vector<uint8_t> block_;
    uint64_t acc_ = 0;
    int bits_ = 0;
};

// Reads a palette index from a packed DIB row. 4-bit rows keep the left pixel in the high nibble,
// and 1-bit rows keep it in bit 7. Any bit count other than 8 or 4 is treated as 1-bit.
int PixelAt(const uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
        case 8:
            return row[x];
        case 4:
            return (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
        default:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

} // namespace

std::vector<uint8_t> EncodeLzw(const DibImage& image, bool interlaced, const ProgressFn& progress)
{
    const int bitCount = image.bitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        RaiseGifError(kErrBitmapEncode);
    if (image.bits.size() < image.ImageBytes())
        RaiseGifError(kErrBitmapEncode);
    // The dictionary is an open-addressed hash table with linear probing over this many slots.
    // Each slot holds a node index plus one, so 0 means empty.
    constexpr uint32_t kSlots = 17777;
    struct Node {
        uint16_t prefix, code;
        uint8_t suffix;
    };
    // GIF needs a minimum code size of at least 2, so 1-bit images use 3-bit codes. Otherwise
    // codes start one bit wider than the pixels: 4-bit images start at 5 bits with clear = 16, and
    // 8-bit images at 9 bits with clear = 256.
    const int initSize = bitCount == 1 ? 3 : bitCount + 1;
    const int clear = 1 << (initSize - 1);
    const int end = clear + 1;
    int codeSize = initSize;
    int limit = 1 << codeSize;
    int next = clear + 2;

    std::vector<uint8_t> out;
    // The first output byte is the LZW minimum code size. Every code stream then opens with a
    // clear code.
    out.push_back(uint8_t(initSize - 1));
    BitWriter writer(out);
    writer.Put(clear, codeSize);

    std::vector<uint16_t> slots(kSlots, 0); // node index + 1
    std::vector<Node> nodes(4096);
    int nodeCount = 0;

    bool started = false;
    int prefix = 0;
    uint32_t hash = 0;
    uint32_t length = 0;
    std::vector<int> order;
    if (interlaced)
        order = InterlacedRows(image.height);
    for (int i = 0; i < image.height; ++i) {
        // In interlaced mode, rows are fed in InterlacedRows order so that the decoder's
        // interlaced RowWriter puts them back.
        const uint8_t* row = image.Row(interlaced ? order[size_t(i)] : i);
        for (int x = 0; x < image.width; ++x) {
            const int pixel = PixelAt(row, x, bitCount);
            // The first pixel of a string becomes its prefix directly. It is a root code and needs
            // no lookup.
            if (!started) {
                prefix = pixel;
                hash = uint32_t(pixel + 3) * 301;
                length = 1;
                started = true;
                continue;
            }
            // The hash of the extended string is derived from the hash of the current string, the
            // new pixel and the length, so it never rehashes the whole string. Probing compares
            // prefix code and suffix, so a collision only costs extra probes.
            hash = (uint32_t(pixel) + length + 4) * hash % kSlots;
            ++length;
            uint32_t h = hash;
            while (slots[h] != 0) {
                const Node& node = nodes[slots[h] - 1];
                if (node.prefix == prefix && node.suffix == pixel)
                    break;
                if (++h == kSlots)
                    h = 0;
            }
            // If the string with this pixel added is already known, it becomes the new prefix and
            // the encoder reads on.
            if (slots[h] != 0) {
                prefix = nodes[slots[h] - 1].code;
                continue;
            }
            // On a miss, the known prefix is written, its extension becomes a new entry, and a new
            // string starts from the current pixel.
            writer.Put(prefix, codeSize);
            const int c = next++;
            nodes[size_t(nodeCount)] = Node{uint16_t(prefix), uint16_t(c), uint8_t(pixel)};
            slots[h] = uint16_t(++nodeCount);
            prefix = pixel;
            hash = uint32_t(pixel + 3) * 301;
            length = 1;
            // Once code 4094 is assigned at 12 bits, the current pixel is written as its own code,
            // then a clear follows. The dictionary is emptied and a new string starts with the
            // next pixel.
            if (c >= 4094 && c < limit) {
                writer.Put(pixel, codeSize);
                writer.Put(clear, codeSize);
                codeSize = initSize;
                limit = 1 << codeSize;
                next = clear + 2;
                std::fill(slots.begin(), slots.end(), 0);
                nodeCount = 0;
                started = false;
            } else if (c == limit) {
                limit <<= 1;
                ++codeSize;
            }
        }
        if (progress)
            progress(int((int64_t(i) + 1) * 100 / image.height));
    }
    // The string still pending at the end is written, followed by the end code and the block
    // terminator.
    if (started)
        writer.Put(prefix, codeSize);
    writer.Put(end, codeSize);
    writer.Flush();
    return out;
}

// ---- Colour reduction ---------------------------------------------------------------------------------------

namespace {

// Evenly spaced channel levels from 0 to 255 for the fixed palettes, in 4, 6, 7 and 8 steps.
constexpr uint8_t kLevels4[] = {0x00, 0x55, 0xAA, 0xFF};
constexpr uint8_t kLevels6[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
constexpr uint8_t kLevels7[] = {0x00, 0x2B, 0x55, 0x80, 0xAA, 0xD5, 0xFF};
constexpr uint8_t kLevels8[] = {0x00, 0x24, 0x49, 0x6D, 0x92, 0xB6, 0xDB, 0xFF};

// For each value, the index of the nearest level (first on ties).
struct NearestLevels {
    uint8_t n4[256], n6[256], n7[256], n8[256];
    NearestLevels()
    {
        Fill(n4, kLevels4, 4);
        Fill(n6, kLevels6, 6);
        Fill(n7, kLevels7, 7);
        Fill(n8, kLevels8, 8);
    }
    // For each byte value, stores the index of the closest level. The strict comparison keeps the
    // lower level on ties: 42 lies 42 from 0x00 and 43 from 0x55 in kLevels4, so it maps to 0.
    static void Fill(uint8_t* table, const uint8_t* levels, int count)
    {
        for (int v = 0; v < 256; ++v) {
            int best = 0;
            for (int i = 1; i < count; ++i)
                if (std::abs(v - levels[i]) < std::abs(v - levels[best]))
                    best = i;
            table[v] = uint8_t(best);
        }
    }
};

// Built on the first call and shared afterwards.
const NearestLevels& Nearest()
{
    static const NearestLevels table;
    return table;
}

// Packs as 0x00RRGGBB, the order used by DibImage palettes here, not TColor's 0x00BBGGRR.
uint32_t Rgb(int r, int g, int b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Counts the trailing zero bits of a mask. A zero mask gives 0.
int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales a bit field to 0 to 255. For mask 0x7C00 the shift is 10 and the field maximum is 31, so
// 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask gives 0.
int MaskValue(uint32_t v, uint32_t mask)
{
    if (!mask)
        return 0;
    const uint32_t m = mask >> MaskShift(mask);
    return int(((v & mask) >> MaskShift(mask)) * 255 / m);
}

} // namespace

DibImage To24Bit(const DibImage& source)
{
    DibImage out;
    out.width = source.width;
    out.height = source.height;
    out.bitCount = 24;
    out.xPelsPerMeter = source.xPelsPerMeter;
    out.yPelsPerMeter = source.yPelsPerMeter;
    out.bits.assign(out.ImageBytes(), 0);
    uint32_t masks[3] = {source.masks[0], source.masks[1], source.masks[2]};
    // Without BI_BITFIELDS, 16-bit pixels are read as 5-5-5 and 32-bit pixels as 8-8-8, with the
    // top byte ignored.
    if (source.compression != kBiBitfields) {
        if (source.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* src = source.Row(y);
        uint8_t* dst = out.Row(y);
        for (int x = 0; x < source.width; ++x) {
            uint32_t c = 0;
            switch (source.bitCount) {
                case 1:
                case 4:
                case 8: {
                    const size_t i = size_t(PixelAt(src, x, source.bitCount));
                    // A palette index past the end of the colour table becomes black.
                    c = i < source.colors.size() ? source.colors[i] : 0;
                    break;
                }
                case 16: {
                    const uint32_t v = uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8;
                    c = Rgb(MaskValue(v, masks[0]), MaskValue(v, masks[1]), MaskValue(v, masks[2]));
                    break;
                }
                case 24:
                    c = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                    break;
                case 32: {
                    const uint32_t v = uint32_t(src[4 * x]) | uint32_t(src[4 * x + 1]) << 8 |
                                       uint32_t(src[4 * x + 2]) << 16 | uint32_t(src[4 * x + 3]) << 24;
                    c = Rgb(MaskValue(v, masks[0]), MaskValue(v, masks[1]), MaskValue(v, masks[2]));
                    break;
                }
                default:
                    RaiseGifError(kErrBitmapEncode);
            }
            // Written back in DIB byte order: blue, green, red.
            dst[3 * x] = uint8_t(c);
            dst[3 * x + 1] = uint8_t(c >> 8);
            dst[3 * x + 2] = uint8_t(c >> 16);
        }
    }
    return out;
}

namespace {

// Method 0: exact counting while there are at most 2048 colours, coarser channels otherwise.
void ReduceFrequent(const DibImage& src, DibImage& out)
{
    // At most 2048 distinct colours ever occupy the 5191 slots, so probing always ends at a free
    // slot or a match.
    constexpr int kSlots = 5191;
    constexpr int kMaxColors = 2048;
    struct Slot {
        uint32_t color = 0;
        uint32_t count = 0;
        int index = -1;
        bool used = false;
    };
    uint8_t masks[3] = {0xFF, 0xFF, 0xFF}; // red, green, blue
    // Each coarsening drops the lowest remaining bit of one channel, rotating through green, red
    // and blue. For example, the green mask goes from 0xFF to 0xFE.
    static const int coarsenOrder[3] = {1, 0, 2};
    int coarsenStep = 0;
    std::vector<Slot> table;
    auto masked = [&](const uint8_t* px) { return Rgb(px[2] & masks[0], px[1] & masks[1], px[0] & masks[2]); };
    auto find = [&](uint32_t c) -> Slot& {
        const uint32_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
        uint32_t h = (r + g) * (g + b) * (b + r) % kSlots;
        while (table[h].used && table[h].color != c)
            h = (h + 1) % kSlots;
        return table[h];
    };
    // Counting restarts from scratch after every coarsening, until all pixels fit in 2048 distinct
    // masked colours.
    for (;;) {
        table.assign(kSlots, Slot{});
        int distinct = 0;
        bool overflow = false;
        for (int y = 0; y < src.height && !overflow; ++y) {
            const uint8_t* row = src.Row(y);
            for (int x = 0; x < src.width; ++x) {
                Slot& s = find(masked(row + 3 * x));
                if (!s.used) {
                    if (distinct == kMaxColors) {
                        overflow = true;
                        break;
                    }
                    s.used = true;
                    s.color = masked(row + 3 * x);
                    ++distinct;
                }
                ++s.count;
            }
        }
        if (!overflow)
            break;
        const int ch = coarsenOrder[coarsenStep++ % 3];
        masks[ch] = uint8_t(masks[ch] << 1);
    }
    std::vector<Slot*> used;
    for (Slot& s : table)
        if (s.used)
            used.push_back(&s);
    // Most frequent first, with ties broken by colour value. The first 256 colours become the
    // palette, and unused palette slots stay grey.
    std::stable_sort(used.begin(), used.end(), [](const Slot* a, const Slot* b) {
        return a->count != b->count ? a->count > b->count : a->color < b->color;
    });
    out.colors.assign(256, Rgb(128, 128, 128));
    const size_t paletteCount = std::min<size_t>(used.size(), 256);
    for (size_t i = 0; i < paletteCount; ++i)
        out.colors[i] = used[i]->color;
    // Every distinct colour, whether in the palette or not, is mapped to the palette entry nearest
    // by squared RGB distance. The first entry wins on ties.
    for (Slot* s : used) {
        int best = 0;
        int bestDist = INT32_MAX;
        for (size_t i = 0; i < paletteCount; ++i) {
            const int dr = int(s->color >> 16) - int(out.colors[i] >> 16);
            const int dg = int((s->color >> 8) & 255) - int((out.colors[i] >> 8) & 255);
            const int db = int(s->color & 255) - int(out.colors[i] & 255);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = int(i);
            }
        }
        s->index = best;
    }
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.Row(y);
        uint8_t* dst = out.Row(y);
        for (int x = 0; x < src.width; ++x)
            dst[x] = uint8_t(find(masked(row + 3 * x)).index);
    }
}

// Method 1: median cut over a 4-bit-per-channel histogram.
uint32_t ReduceMedianCut(const DibImage& src, DibImage& out)
{
    struct Cell {
        uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    // 4096 cells, one per 4-bit red, green and blue combination. Each cell keeps a pixel count and
    // sums of the full 8-bit channels for averaging later.
    std::vector<Cell> cells(4096);
    auto cellOf = [](const uint8_t* px) { return (px[2] >> 4) << 8 | (px[1] >> 4) << 4 | (px[0] >> 4); };
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.Row(y);
        for (int x = 0; x < src.width; ++x) {
            Cell& c = cells[size_t(cellOf(row + 3 * x))];
            ++c.count;
            c.r += row[3 * x + 2];
            c.g += row[3 * x + 1];
            c.b += row[3 * x];
        }
    }
    using Box = std::vector<int>;
    std::vector<Box> boxes(1);
    for (int i = 0; i < 4096; ++i)
        if (cells[size_t(i)].count)
            boxes[0].push_back(i);
    // Channel 0 is red (bits 8 to 11 of the cell), 1 is green and 2 is blue.
    auto channel = [](int cell, int ch) { return (cell >> (8 - 4 * ch)) & 15; };
    auto range = [&](const Box& box, int& widest) {
        int best = -1;
        widest = 0;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 15, hi = 0;
            for (int cell : box) {
                lo = std::min(lo, channel(cell, ch));
                hi = std::max(hi, channel(cell, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = ch;
            }
        }
        return best;
    };
    // Each round splits the box with the widest channel range, taking the first box on ties. Boxes
    // of one cell are skipped, and a box of several distinct cells always has a range above 0. The
    // loop stops at 256 boxes or when no box can be split.
    while (boxes.size() < 256) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            int ch = 0;
            const int r = range(boxes[i], ch);
            if (r > pickRange) {
                pickRange = r;
                pick = int(i);
                pickChannel = ch;
            }
        }
        if (pick < 0)
            break;
        Box& box = boxes[size_t(pick)];
        std::stable_sort(box.begin(), box.end(),
                         [&](int a, int b) { return channel(a, pickChannel) < channel(b, pickChannel); });
        uint64_t total = 0;
        for (int cell : box)
            total += cells[size_t(cell)].count;
        uint64_t sum = 0;
        size_t split = 1;
        // The split falls after the first cell where the running count reaches half the box total.
        // At least one cell stays on each side.
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            sum += cells[size_t(box[i])].count;
            split = i + 1;
            if (sum * 2 >= total)
                break;
        }
        Box upper(box.begin() + std::ptrdiff_t(split), box.end());
        box.resize(split);
        boxes.push_back(std::move(upper));
    }
    std::vector<uint8_t> boxOfCell(4096, 0);
    out.colors.assign(256, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        uint64_t n = 0, r = 0, g = 0, b = 0;
        for (int cell : boxes[i]) {
            const Cell& c = cells[size_t(cell)];
            n += c.count;
            r += c.r;
            g += c.g;
            b += c.b;
            boxOfCell[size_t(cell)] = uint8_t(i);
        }
        // Each palette entry is the count-weighted mean of the original 8-bit values in its box.
        // An empty image leaves one empty box with a black entry.
        if (n)
            out.colors[i] = Rgb(int(r / n), int(g / n), int(b / n));
    }
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = src.Row(y);
        uint8_t* dst = out.Row(y);
        for (int x = 0; x < src.width; ++x)
            dst[x] = boxOfCell[size_t(cellOf(row + 3 * x))];
    }
    // The number of boxes is the number of palette entries used.
    return uint32_t(boxes.size());
}

} // namespace

DibImage ReduceColors(const DibImage& source, ReductionMethod method, uint32_t* colorsUsed)
{
    // Sources already in plain 24-bit BI_RGB form are used as they are. Everything else goes
    // through To24Bit first.
    const DibImage src = source.bitCount == 24 && source.compression == kBiRgb ? source : To24Bit(source);
    DibImage out;
    out.width = src.width;
    out.height = src.height;
    out.bitCount = 8;
    out.xPelsPerMeter = src.xPelsPerMeter;
    out.yPelsPerMeter = src.yPelsPerMeter;
    out.bits.assign(out.ImageBytes(), 0);
    uint32_t used = 0;
    const NearestLevels& n = Nearest();
    // Fills each output pixel from index(red, green, blue, x, y) for the fixed palettes.
    auto map = [&](auto&& index) {
        for (int y = 0; y < src.height; ++y) {
            const uint8_t* row = src.Row(y);
            uint8_t* dst = out.Row(y);
            for (int x = 0; x < src.width; ++x)
                dst[x] = uint8_t(index(row[3 * x + 2], row[3 * x + 1], row[3 * x], x, y));
        }
    };
    switch (method) {
        case rmFrequent:
            ReduceFrequent(src, out);
            break;
        case rmMedianCut:
            used = ReduceMedianCut(src, out);
            break;
        case rmFixed784:
            out.colors.assign(256, 0);
            for (int r = 0; r < 7; ++r)
                for (int g = 0; g < 8; ++g)
                    for (int b = 0; b < 4; ++b)
                        out.colors[size_t((r * 8 + g) * 4 + b)] = Rgb(kLevels7[r], kLevels8[g], kLevels4[b]);
            // The index is (r * 8 + g) * 4 + b. White maps to (6 * 8 + 7) * 4 + 3 = 223, the last
            // of the 224 entries.
            map([&](int r, int g, int b, int, int) { return (n.n7[r] * 8 + n.n8[g]) * 4 + n.n4[b]; });
            used = 224;
            break;
        case rmFixed666:
            out.colors.assign(256, 0);
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b)
                        out.colors[size_t((r * 6 + g) * 6 + b)] = Rgb(kLevels6[r], kLevels6[g], kLevels6[b]);
            // White maps to (5 * 6 + 5) * 6 + 5 = 215, the last of the 216 entries.
            map([&](int r, int g, int b, int, int) { return (n.n6[r] * 6 + n.n6[g]) * 6 + n.n6[b]; });
            used = 216;
            break;
        case rmRamps:
            out.colors.assign(256, 0);
            for (int i = 0; i < 64; ++i) {
                out.colors[size_t(i)] = Rgb(4 * i, 0, 0);
                out.colors[size_t(64 + i)] = Rgb(0, 4 * i, 0);
                out.colors[size_t(128 + i)] = Rgb(0, 0, 4 * i);
            }
            // Entries 0 to 63 are a red ramp, 64 to 127 green and 128 to 191 blue. Each pixel
            // keeps only one channel, chosen by (x + y) % 3, and that channel divided by 4 picks
            // the ramp step.
            map([&](int r, int g, int b, int x, int y) {
                switch ((x + y) % 3) {
                    case 0:
                        return r / 4;
                    case 1:
                        return 64 + g / 4;
                    default:
                        return 128 + b / 4;
                }
            });
            break;
        case rmGrey:
            out.colors.resize(256);
            for (int i = 0; i < 256; ++i)
                out.colors[size_t(i)] = Rgb(i, i, i);
            // The weights add up to 256, so white gives 255 * 256 / 256 = 255.
            map([&](int r, int g, int b, int, int) { return (77 * r + 150 * g + 29 * b) / 256; });
            break;
        default:
            RaiseGifError(kErrBitmapEncode);
    }
    // colorsUsed stays 0 for the frequent, ramp and grey methods. Only median cut and the two
    // fixed palettes set it.
    if (colorsUsed)
        *colorsUsed = used;
    return out;
}

} // namespace lxgif
