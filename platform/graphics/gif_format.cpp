// The GIF file as data: reading and writing GIF87a/GIF89a streams, and a frame's pixels as a DIB.
#include "platform/graphics/gif_format.h"

#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lxgif {

// Returns the first slot whose packed colour equals color, so a colour held twice yields its lower
// index, and -1 when no slot among the first count entries matches.
int GifColorTable::IndexOf(uint32_t color) const
{
    for (int i = 0; i < count; ++i)
        if (colors[size_t(i)] == color)
            return i;
    return -1;
}

// Grows the logical screen so that it covers the frame's right and bottom edges, never shrinking
// it; sums are taken in 64 bits and clamped to 0..65535, e.g. left 100 with width 65500 gives
// 65600, stored as 65535.
void GifFile::CoverFrame(const GifFrameData& frame)
{
    screenWidth = int(std::clamp<int64_t>(std::max<int64_t>(screenWidth, int64_t(frame.left) + frame.width), 0, 65535));
    screenHeight =
        int(std::clamp<int64_t>(std::max<int64_t>(screenHeight, int64_t(frame.top) + frame.height), 0, 65535));
}

namespace {

// Forward-only cursor over a byte buffer; the bounded reads raise the read error on shortage,
// while ByteOr and Lines let callers treat the end of the data as a terminator.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    size_t Remaining() const { return size_ - pos_; }
    uint8_t Byte()
    {
        if (pos_ >= size_)
            RaiseReadError();
        return data_[pos_++];
    }
    // The next byte, or def at the end of the data.
    uint8_t ByteOr(uint8_t def) { return pos_ < size_ ? data_[pos_++] : def; }
    int Word()
    {
        // The low byte is read into a local first because the two operands of | are unsequenced,
        // so reading both inline could swap the bytes of this little-endian value.
        const int lo = Byte();
        return lo | Byte() << 8;
    }
    const uint8_t* Take(size_t n)
    {
        // Compared against the remaining count rather than pos_ + n, so a huge n cannot wrap the
        // sum and pass the check.
        if (n > size_ - pos_)
            RaiseReadError();
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // Sub-blocks up to a zero length or the end of the data.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        while (!AtEnd()) {
            const size_t n = data_[pos_++];
            if (n == 0)
                break;
            // A block whose length byte overstates the data is cut to what remains instead of
            // raising, so trailing text survives a truncated file.
            const size_t take = std::min(n, Remaining());
            lines.emplace_back(reinterpret_cast<const char*>(data_ + pos_), take);
            pos_ += take;
        }
        return lines;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Reads count RGB triples and packs each with the first (red) byte in bits 0..7 and the third in
// bits 16..23; raises the read error if fewer than count * 3 bytes remain.
void ReadTable(Reader& in, GifColorTable& table, int count)
{
    const uint8_t* p = in.Take(size_t(count) * 3);
    table.count = count;
    for (int i = 0; i < count; ++i)
        table.colors[size_t(i)] = uint32_t(p[3 * i]) | uint32_t(p[3 * i + 1]) << 8 | uint32_t(p[3 * i + 2]) << 16;
}

// Smallest bit width, at least 1, whose 2^bits covers count: 2 gives 1, 3 gives 2, 16 gives 4, 17
// gives 5, 256 gives 8.
int BitsForCount(int count)
{
    int bits = 1;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// fixed[0] is the block's own length byte, so flags, the two-byte delay and the transparent index
// start at fixed[1]; shorter blocks are ignored.
void ApplyGraphicControl(GifFrameData& frame, const GifExtension& ext)
{
    if (ext.fixed.size() < 5)
        return;
    const uint8_t flags = ext.fixed[1];
    // The stored delay is multiplied by 10, e.g. 25 becomes 250; UpdateGraphicControl divides by
    // 10 again when writing.
    const uint32_t delay = uint32_t(ext.fixed[2] | ext.fixed[3] << 8) * 10;
    const int index = ext.fixed[4];
    // The index is resolved against the frame's table, which is why ReadFrame runs this only after
    // the table is set; an index past the table's count leaves the frame without a transparent
    // colour.
    frame.transparentColor = (flags & 1) && index < frame.table.count ? frame.table.colors[size_t(index)] : kGifNoColor;
    // With several control blocks before one frame, the largest delay wins while the later block's
    // transparency and disposal overwrite earlier ones.
    frame.delay = std::max(frame.delay, delay);
    frame.disposal = (flags >> 2) & 7;
}

void ReadFrame(Reader& in, GifFile& file, GifFrameData& frame, bool tolerant)
{
    frame.left = in.Word();
    frame.top = in.Word();
    frame.width = in.Word();
    frame.height = in.Word();
    const uint8_t flags = in.Byte();
    frame.interlaced = flags & 0x40;
    if (flags & 0x80) {
        frame.localTable = true;
        frame.bitsPerPixel = (flags & 7) + 1;
        ReadTable(in, frame.table, 1 << frame.bitsPerPixel);
    } else {
        frame.localTable = false;
        frame.table = file.global;
        // Without a local table the frame copies the global one; with no global table either, 8
        // bits are assumed so every decoded index still has a mask.
        frame.bitsPerPixel = file.global.count ? BitsForCount(file.global.count) : 8;
    }
    // A zero width or height means the screen size, e.g. a 0 x 0 frame on a 320 x 200 screen is
    // read as 320 x 200.
    if (frame.width == 0)
        frame.width = file.screenWidth;
    if (frame.height == 0)
        frame.height = file.screenHeight;
    if (int64_t(frame.width) * frame.height > kMaxFramePixels)
        RaiseReadError();
    // The compressed stream is kept as it stands, up to and with the zero block; a block cut by the end of
    // the data is shortened to what is there and closed.
    frame.lzw.clear();
    // The minimum code size byte is stored first, so frame.lzw has the exact layout that DecodeLzw
    // reads and WriteGif copies out.
    frame.lzw.push_back(in.Byte()); // minimum code size
    bool cut = false;
    for (;;) {
        if (in.AtEnd()) {
            cut = true;
            break;
        }
        const size_t n = in.Byte();
        if (n == 0)
            break;
        const size_t take = std::min(n, in.Remaining());
        if (take < n)
            cut = true;
        if (take > 0) {
            const uint8_t* p = in.Take(take);
            frame.lzw.push_back(uint8_t(take));
            frame.lzw.insert(frame.lzw.end(), p, p + take);
        }
        if (cut)
            break;
    }
    // The zero block is appended even after a cut, so the stored stream is always closed.
    frame.lzw.push_back(0);
    // The shortened stream is already stored when this raises; in tolerant mode the frame is only
    // marked corrupted.
    if (cut && !tolerant)
        RaiseReadError();
    frame.corrupted = frame.corrupted || cut;
    for (const GifExtension& ext : frame.extensions)
        if (ext.kind == ekGraphicControl)
            ApplyGraphicControl(frame, ext);
}

} // namespace

// An empty buffer yields a default file with no frames rather than an error.
GifFile ReadGif(const uint8_t* data, size_t size, bool tolerant)
{
    GifFile file;
    if (size == 0)
        return file;
    Reader in(data, size);
    if (size < 6)
        RaiseGifError(kErrUnknownVersion);
    const uint8_t* sig = in.Take(6);
    // Only the three letters of the signature are compared case-insensitively; the version must be
    // exactly 87a or 89a.
    auto upper = [](uint8_t c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
    if (upper(sig[0]) != 'G' || upper(sig[1]) != 'I' || upper(sig[2]) != 'F')
        RaiseGifError(kErrUnknownVersion);
    if (std::memcmp(sig + 3, "87a", 3) == 0)
        file.version = 1;
    else if (std::memcmp(sig + 3, "89a", 3) == 0)
        file.version = 2;
    else
        RaiseGifError(kErrUnknownVersion);

    file.screenWidth = in.Word();
    file.screenHeight = in.Word();
    const uint8_t flags = in.Byte();
    const uint8_t backgroundIndex = in.Byte();
    file.aspect = in.Byte();
    file.bitsPerPixel = (flags & 7) + 1;
    file.colorResolution = ((flags & 0x70) >> 4) + 1;
    if (flags & 0x80) {
        ReadTable(in, file.global, 1 << file.bitsPerPixel);
        if (backgroundIndex < file.global.count)
            file.background = file.global.colors[backgroundIndex];
    }

    std::vector<GifExtension> held;
    // Running out of data reads as ';', the trailer, so a file cut after a frame ends the loop
    // quietly.
    uint8_t b = in.ByteOr(';');
    while (b != 0 && b != ';') {
        while (b == '!') {
            const uint8_t label = in.Byte();
            GifExtension ext;
            switch (label) {
                case 0xF9:
                    ext.kind = ekGraphicControl;
                    break;
                case 0x01:
                    ext.kind = ekPlainText;
                    break;
                case 0xFF:
                    ext.kind = ekApplication;
                    break;
                case 0xFE:
                    ext.kind = ekComment;
                    break;
                default: {
                    char text[160];
                    std::snprintf(text, sizeof text, Text(kErrUnknownExtension), label);
                    throw EInvalidGraphicOperation(text);
                }
            }
            if (ext.kind != ekComment) {
                const size_t n = in.Byte();
                const uint8_t* p = in.Take(n);
                ext.fixed.push_back(uint8_t(n));
                ext.fixed.insert(ext.fixed.end(), p, p + n);
            }
            ext.lines = in.Lines();
            // Plain text extensions are dropped along with any extensions held before them, so a
            // control block meant for the text is not attached to the next image.
            if (ext.kind == ekPlainText) {
                held.clear();
            } else if (ext.kind == ekApplication) {
                // Only a NETSCAPE2.0 or ANIMEXTS1.0 identifier (length byte 11 plus 11 characters)
                // whose first sub-block starts with 1 sets looping; the two following bytes are
                // the little-endian count, capped at 30000, and the application block itself is
                // not kept.
                const bool loopId =
                    ext.fixed.size() == 12 && (std::memcmp(ext.fixed.data() + 1, "NETSCAPE2.0", 11) == 0 ||
                                               std::memcmp(ext.fixed.data() + 1, "ANIMEXTS1.0", 11) == 0);
                if (loopId && !ext.lines.empty() && ext.lines[0].size() >= 3 && ext.lines[0][0] == 1) {
                    file.looping = true;
                    file.loopCount = std::min(30000, uint8_t(ext.lines[0][1]) | uint8_t(ext.lines[0][2]) << 8);
                }
            } else {
                held.push_back(std::move(ext));
            }
            b = in.ByteOr(';');
        }
        // Extensions followed by something other than an image descriptor become the file comment,
        // their non-empty blocks joined by a "\r\n\r\n" line, and reading stops there even if junk
        // follows; without held text, any byte other than 0 or ';' is the read error.
        if (b != ',') {
            if (file.comment.empty() && !held.empty()) {
                for (const GifExtension& ext : held) {
                    if (ext.lines.empty())
                        continue;
                    if (!file.comment.empty())
                        file.comment.push_back("\r\n\r\n");
                    file.comment.insert(file.comment.end(), ext.lines.begin(), ext.lines.end());
                }
                held.clear();
                break;
            }
            if (b != 0 && b != ';')
                RaiseReadError();
            break;
        }
        GifFrameData frame;
        // Pending extensions move to this frame and are cleared so that none is attached to two
        // frames.
        frame.extensions = std::move(held);
        held.clear();
        ReadFrame(in, file, frame, tolerant);
        file.CoverFrame(frame);
        file.frames.push_back(std::move(frame));
        b = in.ByteOr(';');
        // Zero bytes between blocks are skipped; data ending in zeros is taken as the trailer, and
        // any unknown byte after a frame ends reading without error.
        while (b == 0 && !in.AtEnd())
            b = in.Byte();
        if (b == 0)
            b = ';';
        if (b != '!' && b != ',' && b != ';')
            break;
    }
    return file;
}

namespace {

// Writes the low 16 bits little-endian; larger values are truncated.
void Put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Pads with black up to 2^bits entries, since the header's size field can only describe powers of
// two.
void PutTable(std::vector<uint8_t>& out, const GifColorTable& table, int bits)
{
    const int n = 1 << bits;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = i < table.count ? table.colors[size_t(i)] : 0;
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c >> 16));
    }
}

// Each string is split into sub-blocks of at most 255 bytes, e.g. 600 bytes become 255, 255 and
// 90, and one zero block ends the whole list.
void PutLines(std::vector<uint8_t>& out, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        for (size_t p = 0; p < line.size(); p += 255) {
            const size_t n = std::min<size_t>(255, line.size() - p);
            out.push_back(uint8_t(n));
            out.insert(out.end(), line.begin() + std::ptrdiff_t(p), line.begin() + std::ptrdiff_t(p + n));
        }
    }
    out.push_back(0);
}

// Rewrites the frame's first control block from delay, transparency and disposal, creating one at
// the front only when a value differs from its default.
void UpdateGraphicControl(GifFrameData& frame)
{
    auto it = std::find_if(frame.extensions.begin(), frame.extensions.end(),
                           [](const GifExtension& e) { return e.kind == ekGraphicControl; });
    if (it == frame.extensions.end()) {
        if (frame.delay == 0 && frame.transparentColor == kGifNoColor && frame.disposal == 0)
            return;
        GifExtension ext;
        ext.kind = ekGraphicControl;
        ext.fixed = {4, 0, 0, 0, 0};
        frame.extensions.insert(frame.extensions.begin(), ext);
        it = frame.extensions.begin();
    }
    GifExtension& ext = *it;
    ext.fixed.resize(std::max<size_t>(ext.fixed.size(), 5));
    ext.fixed[0] = uint8_t(ext.fixed.size() - 1);
    ext.lines.clear();
    const uint32_t delay = std::min<uint32_t>(frame.delay / 10, 65535);
    ext.fixed[2] = uint8_t(delay);
    ext.fixed[3] = uint8_t(delay >> 8);
    const int index = frame.transparentColor == kGifNoColor ? -1 : frame.table.IndexOf(frame.transparentColor);
    // Mask 0x1D clears the transparency bit and the three disposal bits, keeping bit 1 and the top
    // three bits of the stored flags.
    uint8_t flags = uint8_t(ext.fixed[1] & ~0x1D);
    // A transparent colour missing from the table writes no transparency flag, and the index byte
    // keeps its previous value.
    if (index >= 0) {
        flags |= 1;
        ext.fixed[4] = uint8_t(index);
    }
    flags |= uint8_t((frame.disposal & 7) << 2);
    ext.fixed[1] = flags;
}

} // namespace

// Mutates file: control blocks are rebuilt, empty comment extensions dropped, the screen is grown
// to cover every frame and the version may be raised.
std::vector<uint8_t> WriteGif(GifFile& file)
{
    if (file.frames.empty())
        RaiseGifError(kErrNoData);
    bool extensions = false;
    for (GifFrameData& frame : file.frames) {
        if (frame.lzw.empty())
            RaiseGifError(kErrNoData);
        UpdateGraphicControl(frame);
        frame.extensions.erase(
            std::remove_if(frame.extensions.begin(), frame.extensions.end(),
                           [](const GifExtension& e) { return e.kind == ekComment && e.lines.empty(); }),
            frame.extensions.end());
        if (!frame.extensions.empty())
            extensions = true;
        file.CoverFrame(frame);
    }
    const bool loopBlock = file.looping && file.frames.size() > 1;
    // Any extension, a loop block or a file comment forces GIF89a; a file with version 0 and none
    // of these becomes GIF87a.
    if (extensions || loopBlock || !file.comment.empty())
        file.version = 2;
    if (file.version == 0)
        file.version = 1;

    std::vector<uint8_t> out;
    const char* head = file.version == 2 ? "GIF89a" : "GIF87a";
    out.insert(out.end(), head, head + 6);
    Put16(out, file.screenWidth);
    Put16(out, file.screenHeight);
    const bool global = file.global.count > 0;
    // The global table's bit width is at least what its count needs, e.g. bitsPerPixel 2 with 20
    // colours gives 5.
    const int globalBits = global ? std::clamp(file.bitsPerPixel, BitsForCount(file.global.count), 8) : 0;
    const int resolution = std::clamp(file.colorResolution, 1, 8);
    // Packed field: bit 7 marks the global table, bits 4..6 hold resolution minus 1 and bits 0..2
    // hold the width minus 1; resolution 8 with 8 bits gives 0xF7.
    out.push_back(global ? uint8_t(0x80 + (resolution - 1) * 16 + (globalBits - 1)) : 0);
    const int background = file.background == kGifNoColor ? -1 : file.global.IndexOf(file.background);
    // A background colour absent from the global table is written as index 0.
    out.push_back(uint8_t(std::max(background, 0)));
    out.push_back(file.aspect);
    if (global)
        PutTable(out, file.global, globalBits);
    if (loopBlock) {
        // A NETSCAPE2.0 application block whose 3-byte sub-block starts with 1; the loop count and
        // a zero block follow.
        static const uint8_t loop[] = {'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1};
        out.insert(out.end(), loop, loop + sizeof loop);
        Put16(out, file.loopCount);
        out.push_back(0);
    }
    static const uint8_t labels[] = {0xF9, 0x01, 0xFF, 0xFE};
    for (const GifFrameData& frame : file.frames) {
        for (const GifExtension& ext : frame.extensions) {
            out.push_back('!');
            // The label is found by using ext.kind as an index, so this table's order follows the
            // kind values that ReadGif assigns from the same labels.
            out.push_back(labels[ext.kind]);
            out.insert(out.end(), ext.fixed.begin(), ext.fixed.end());
            PutLines(out, ext.lines);
        }
        out.push_back(',');
        Put16(out, frame.left);
        Put16(out, frame.top);
        Put16(out, frame.width);
        Put16(out, frame.height);
        const int bits = std::clamp(frame.bitsPerPixel, 1, 8);
        out.push_back(uint8_t((frame.localTable ? 0x80 + bits - 1 : 0) | (frame.interlaced ? 0x40 : 0)));
        if (frame.localTable)
            PutTable(out, frame.table, bits);
        out.insert(out.end(), frame.lzw.begin(), frame.lzw.end());
    }
    if (!file.comment.empty()) {
        out.push_back('!');
        out.push_back(0xFE);
        PutLines(out, file.comment);
    }
    out.push_back(';');
    return out;
}

DibImage FrameToDib(const GifFrameData& frame, bool tolerant, bool* corrupted, const ProgressFn& progress)
{
    // Widths outside 1..8 are the colour-count error, since DecodeLzw masks pixels with this
    // width.
    if (frame.bitsPerPixel < 1 || frame.bitsPerPixel > 8)
        RaiseGifError(kErrColorCount);
    if (frame.width < 0 || frame.height < 0 || int64_t(frame.width) * frame.height > kMaxFramePixels)
        RaiseReadError();
    DibImage dib;
    dib.width = frame.width;
    dib.height = frame.height;
    // GIF widths map to DIB depths: 1 stays 1, 2..4 become 4, 5..8 become 8.
    dib.bitCount = uint16_t(frame.bitsPerPixel == 1 ? 1 : frame.bitsPerPixel <= 4 ? 4 : 8);
    const int entries = 1 << dib.bitCount;
    // Entries past the frame's table stay mid grey; the bytes of each copied colour are swapped so
    // red moves from bits 0..7 to bits 16..23.
    dib.colors.assign(size_t(entries), 0x808080);
    for (int i = 0; i < std::min(entries, frame.table.count); ++i) {
        const uint32_t c = frame.table.colors[size_t(i)];
        dib.colors[size_t(i)] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    // The pixel buffer is sized and zeroed here because DecodeLzw requires both and may stop early
    // on damaged data.
    dib.bits.assign(dib.ImageBytes(), 0);
    const bool damaged =
        DecodeLzw(frame.lzw.data(), frame.lzw.size(), dib, frame.bitsPerPixel, frame.interlaced, tolerant, progress);
    if (corrupted)
        *corrupted = damaged;
    return dib;
}

// Sets table, stream, depth and size; position, delay, disposal, transparency and localTable are
// left as they were.
void DibToFrame(const DibImage& image, GifFrameData& frame, ReductionMethod method)
{
    if (image.width <= 0 || image.height <= 0)
        RaiseGifError(kErrNoData);
    // Only 1, 4 and 8 bit images keep their palette; every other depth goes through ReduceColors
    // with the given method.
    const bool keep = image.bitCount == 1 || image.bitCount == 4 || image.bitCount == 8;
    const DibImage reduced = keep ? DibImage{} : ReduceColors(image, method);
    const DibImage& src = keep ? image : reduced;
    const int count = src.bitCount == 1 ? 2 : src.bitCount == 4 ? 16 : 256;
    frame.interlaced = false;
    frame.table = GifColorTable{};
    frame.table.count = count;
    for (int i = 0; i < count; ++i) {
        // Palette slots beyond the image's colour list are written as black.
        const uint32_t c = size_t(i) < src.colors.size() ? src.colors[size_t(i)] : 0;
        frame.table.colors[size_t(i)] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    frame.lzw = EncodeLzw(src, false);
    // The table size is always a power of two, so this gives 1, 4 or 8 bits.
    frame.bitsPerPixel = BitsForCount(count);
    frame.width = src.width;
    frame.height = src.height;
    frame.corrupted = false;
}

} // namespace lxgif
