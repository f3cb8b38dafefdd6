// The portable picture codecs: BMP and packed DIB, ICO, JPEG, and the colour names.
#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/ico_codec.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name)
{
    // Reads a whole file from the source tree's fixtures folder; a missing file fails the test and
    // gives empty bytes.
    std::ifstream in(std::string(KASOMAT_SOURCE_DIR) + "/resources/graphics/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 0xRRGGBB of the pixel at (x, y) counted from the top-left.
uint32_t PixelAt(const DibImage& img, int x, int y)
{
    // Row(y) counts from the top. A 1-bit pixel sits in bit 7 - x % 8 of byte x / 8, so x 9 is bit
    // 6 of byte 1; at 4 bits even x is the high nibble. 24-bit bytes are blue, green, red and are
    // reassembled as 0xRRGGBB, and at 32 bits the fourth byte is dropped.
    const uint8_t* row = img.Row(y);
    switch (img.bitCount) {
        case 1:
            return img.colors.at((row[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            return img.colors.at((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        case 8:
            return img.colors.at(row[x]);
        case 24:
            return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
        case 32:
            return (row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16)) & 0xFFFFFF;
    }
    // Any other depth fails the test and returns 0.
    ADD_FAILURE() << "depth " << img.bitCount;
    return 0;
}

// A picture of the given depth whose pixel (x, y) has index (x + 2y) mod colours.
DibImage Pattern(int width, int height, int bits)
{
    DibImage img;
    img.width = width;
    img.height = height;
    img.bitCount = static_cast<uint16_t>(bits);
    // Palettes have 2^bits entries spread over the colour range by multiplying by a constant;
    // 24-bit pictures have none.
    if (bits <= 8)
        for (uint32_t i = 0; i < (1u << bits); ++i)
            img.colors.push_back((i * 0x3F1D07u) & 0xFFFFFF);
    // The buffer starts zeroed so that the sub-byte depths can OR their pixels in.
    img.bits.assign(img.ImageBytes(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* row = img.Row(y);
            // For example (3, 1) at 4 bits: v is 5, and x is odd, so 5 goes into the low nibble of
            // row byte 1. At 24 bits blue holds v, green holds y and red is 0x80.
            const unsigned v = static_cast<unsigned>(x + 2 * y);
            if (bits == 1)
                row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
            if (bits == 4)
                row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4));
            if (bits == 8)
                row[x] = static_cast<uint8_t>(v);
            if (bits == 24) {
                row[3 * x] = static_cast<uint8_t>(v);
                row[3 * x + 1] = static_cast<uint8_t>(y);
                row[3 * x + 2] = 0x80;
            }
        }
    return img;
}

constexpr uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

TEST(BmpCodec, ReadsFixturesOfEveryDepth)
{
    struct Case {
        const char* file;
        int w, h, bits;
        int x0, y0;
        uint32_t c0;
        int x1, y1;
        uint32_t c1;
    };
    const Case cases[] = {
        {"quad24.bmp", 16, 8, 24, 0, 0, kRed, 15, 7, kWhite},     {"quad4.bmp", 16, 8, 4, 15, 0, kLime, 0, 7, kBlue},
        {"quad-rle8.bmp", 16, 8, 8, 0, 0, kRed, 15, 0, kLime},    {"ramp8.bmp", 20, 2, 8, 0, 1, kBlack, 19, 0, kWhite},
        {"ramp8-rle.bmp", 20, 2, 8, 0, 0, kBlack, 19, 1, kWhite}, {"halves1.bmp", 16, 4, 1, 7, 0, kBlack, 8, 3, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes data = Fixture(c.file);
        size_t consumed = 0;
        const DibImage img = ReadBmp(data.data(), data.size(), &consumed);
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
        EXPECT_EQ(img.bitCount, c.bits);
        // Run-length fixtures are expected to report plain RGB, so the reader expands the runs on
        // load.
        EXPECT_EQ(img.compression, kBiRgb);
        EXPECT_EQ(PixelAt(img, c.x0, c.y0), c.c0);
        EXPECT_EQ(PixelAt(img, c.x1, c.y1), c.c1);
        EXPECT_LE(consumed, data.size());
    }
}

TEST(BmpCodec, RoundTripsEachDepthAndTopDownRows)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        // Width 13 needs padding at every depth: 24-bit rows are 39 bytes padded to 40, 8-bit 13
        // to 16, 4-bit 7 to 8, 1-bit 2 to 4.
        const DibImage img = Pattern(13, 5, bits); // odd width: row padding matters
        const Bytes file = WriteBmp(img);
        size_t consumed = 0;
        const DibImage back = ReadBmp(file.data(), file.size(), &consumed);
        EXPECT_EQ(consumed, file.size());
        EXPECT_EQ(back.width, 13);
        EXPECT_EQ(back.height, 5);
        EXPECT_EQ(back.bitCount, bits);
        EXPECT_EQ(back.colors, img.colors);
        EXPECT_EQ(back.bits, img.bits);
        const Bytes dib = WritePackedDib(img);
        EXPECT_EQ(ReadPackedDib(dib.data(), dib.size()).bits, img.bits);
    }
    // A top-down 24-bit file (negative height) reads as the same picture.
    const DibImage img = Pattern(3, 4, 24);
    Bytes file = WriteBmp(img);
    const int32_t negative = -4;
    // The 14-byte file header is followed by the info header, whose height sits 8 bytes in; a
    // negative height marks rows stored top first.
    std::memcpy(&file[14 + 8], &negative, 4);
    const size_t row = img.RowBytes();
    // 54 bytes are the two headers, since 24 bits have no palette; the rows then follow in
    // top-first order.
    Bytes flipped(file.begin(), file.begin() + 54);
    for (int y = 0; y < 4; ++y)
        flipped.insert(flipped.end(), img.Row(y), img.Row(y) + row);
    const DibImage back = ReadBmp(flipped.data(), flipped.size());
    EXPECT_EQ(back.bits, img.bits);
}

TEST(BmpCodec, ExpandsFourBitRuns)
{
    // 5x2, 4 bits: bottom row "run of 3 x (1,2), then literal 3 pixels 4,5,6"; top row "delta, then run".
    Bytes file = WriteBmp(Pattern(5, 2, 4));
    // Keeps the 54 header bytes and the 16-entry palette of 64 bytes, dropping the pixel data the
    // runs replace.
    file.resize(14 + 40 + 64);
    // Bottom row: a run of 3 alternating 1 and 2 gives 1, 2, 1, then literals 4 and 5 (6 falls
    // past width 5), so its bytes read 0x12, 0x14, 0x5_. Top row: skip two pixels, then two 7s,
    // giving 0x00, 0x77.
    const uint8_t runs[] = {3, 0x12, 0, 3, 0x45, 0x60, 0, 0, // row 0 (bottom), literal padded to 16 bits
                            0, 2,    2, 0, 2,    0x77, // delta +2, then two 7s
                            0, 1};
    file.insert(file.end(), runs, runs + sizeof runs);
    // The compression field is 16 bytes into the info header.
    file[14 + 16] = kBiRle4;
    const DibImage img = ReadBmp(file.data(), file.size());
    ASSERT_EQ(img.bitCount, 4);
    const uint8_t* bottom = img.Row(1);
    const uint8_t* top = img.Row(0);
    EXPECT_EQ(bottom[0], 0x12);
    EXPECT_EQ(bottom[1], 0x14);
    EXPECT_EQ(bottom[2] & 0xF0, 0x50);
    EXPECT_EQ(top[0], 0x00);
    EXPECT_EQ(top[1], 0x77);
}

TEST(BmpCodec, RefusesDamagedFiles)
{
    const Bytes good = WriteBmp(Pattern(4, 4, 8));
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Offsets into the good file: width at 18, bit depth at 28, compression at 30, colour count at
    // 46 (0x0101 is 257), header size at 14.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes{}},
        {"no signature", patched(0, {'X', 'Y'})},
        {"fixture cut short", Fixture("truncated.bmp")},
        {"pixels missing", Bytes(good.begin(), good.end() - 1)},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"depth 7", patched(28, {7, 0})},
        {"more colours than 8 bits hold", patched(46, {0x01, 0x01, 0, 0})},
        {"unknown header size", patched(14, {41, 0, 0, 0})},
        {"huge size, no pixels", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"embedded JPEG", patched(30, {4, 0, 0, 0})},
        {"run-length with no end",
         [&] {
             Bytes b = good;
             b[30] = kBiRle8;
             b.resize(b.size() - 16);
             b.back() = 5;
             return b;
         }()},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        try {
            ReadBmp(data.data(), data.size());
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            // Every kind of damage ends in the same message.
            EXPECT_STREQ(e.what(), "Obrázek BMP je poškozený nebo to není bitmapa");
        }
    }
}

TEST(IcoCodec, ReadsDirectoryAndPicksBestSize)
{
    const Bytes data = Fixture("two-sizes.ico");
    const IconDirectory dir = ReadIconDirectory(data.data(), data.size());
    ASSERT_EQ(dir.entries.size(), 2u);
    EXPECT_EQ(dir.entries[0].width, 16);
    EXPECT_EQ(dir.entries[1].width, 32);
    // streamSize covers the whole file.
    EXPECT_EQ(dir.streamSize, data.size());
    EXPECT_EQ(PickIconEntry(dir, 32, 32, 32), 1u);
    EXPECT_EQ(PickIconEntry(dir, 16, 16, 32), 0u);
    // A size between the two stored ones picks the 16 entry, and one above both picks the 32
    // entry.
    EXPECT_EQ(PickIconEntry(dir, 20, 20, 32), 0u);
    EXPECT_EQ(PickIconEntry(dir, 48, 48, 32), 1u);
    const IconEntry& big = dir.entries[1];
    const IconImage img = ReadIconImage(data.data() + big.offset, big.size);
    EXPECT_EQ(PixelAt(img.color, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(img.color, 31, 31), kBlue);
}

TEST(IcoCodec, PrefersTheDeepestColourTheDisplayShows)
{
    IconImage a{Pattern(16, 16, 4), Pattern(16, 16, 1)};
    IconImage b{Pattern(16, 16, 24), Pattern(16, 16, 1)};
    const Bytes file = WriteIconFile({WriteIconImage(a), WriteIconImage(b)});
    const IconDirectory dir = ReadIconDirectory(file.data(), file.size());
    // With a 32-bit display the 24-bit entry wins; with an 8-bit display the 4-bit one does.
    EXPECT_EQ(PickIconEntry(dir, 16, 16, 32), 1u);
    EXPECT_EQ(PickIconEntry(dir, 16, 16, 8), 0u);
}

TEST(IcoCodec, RoundTripsImagesWithTheirMasks)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        IconImage img{Pattern(16, 16, bits), Pattern(16, 16, 1)};
        // The mask gets a black and white palette.
        img.mask.colors = {0x000000, 0xFFFFFF};
        const Bytes file = WriteIconFile({WriteIconImage(img)});
        const IconDirectory dir = ReadIconDirectory(file.data(), file.size());
        ASSERT_EQ(dir.entries.size(), 1u);
        EXPECT_EQ(dir.entries[0].bitCount, bits);
        const IconImage back = ReadIconImage(file.data() + dir.entries[0].offset, dir.entries[0].size);
        EXPECT_EQ(back.color.bits, img.color.bits);
        EXPECT_EQ(back.color.colors, img.color.colors);
        EXPECT_EQ(back.mask.bits, img.mask.bits);
    }
}

TEST(IcoCodec, RefusesLyingDirectories)
{
    const Bytes good = Fixture("two-sizes.ico");
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // The directory is a 6-byte header (type at 2, count at 4) followed by 16-byte entries with
    // the image size at 8 and the offset at 12. The last case reads the first image's offset from
    // its low byte and makes the height in that image's header odd, though it covers colour and
    // mask together.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes{}},
        {"fixture with a lying count", Fixture("lying-count.ico")},
        {"no entries", patched(4, {0, 0})},
        {"wrong type", patched(2, {3, 0})},
        {"offset past the end", patched(6 + 12, {0xFF, 0xFF, 0, 0})},
        {"size past the end", patched(6 + 8, {0xFF, 0xFF, 0xFF, 0})},
        {"offset inside the directory", patched(6 + 12, {2, 0, 0, 0})},
        {"image cut short", Bytes(good.begin(), good.end() - 10)},
        {"odd image height", patched(good[6 + 12] + 8, {33, 0, 0, 0})},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(ReadIconDirectory(data.data(), data.size()), EInvalidGraphic);
    }
}

TEST(JpegCodec, DecodesTheFixtureScaledAndGrey)
{
    const Bytes data = Fixture("quad.jpg");
    const JpegPixels p = DecodeJpeg(data.data(), data.size());
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 8);
    ASSERT_EQ(p.components, 3);
    // JPEG is lossy, so each channel only has to be within 24 of the quadrant colour.
    auto near = [&](int x, int y, int r, int g, int b) {
        const uint8_t* px = &p.data[(y * 16 + x) * 3];
        EXPECT_NEAR(px[0], r, 24) << x << "," << y;
        EXPECT_NEAR(px[1], g, 24) << x << "," << y;
        EXPECT_NEAR(px[2], b, 24) << x << "," << y;
    };
    near(2, 1, 255, 0, 0);
    near(13, 1, 0, 255, 0);
    near(2, 6, 0, 0, 255);
    near(13, 6, 255, 255, 255);

    // The first option divides the size, 16 x 8 becoming 8 x 4; the second gives one grey channel,
    // where the white quadrant stays near 255.
    const JpegPixels half = DecodeJpeg(data.data(), data.size(), {2, false});
    EXPECT_EQ(half.width, 8);
    EXPECT_EQ(half.height, 4);
    const JpegPixels grey = DecodeJpeg(data.data(), data.size(), {1, true});
    EXPECT_EQ(grey.components, 1);
    EXPECT_NEAR(grey.data[6 * 16 + 13], 255, 24);
    int w = 0, h = 0;
    ReadJpegSize(data.data(), data.size(), w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
}

TEST(JpegCodec, RaisesOnBadDataAndSurvivesTruncation)
{
    const Bytes text = Fixture("not-a-jpeg.jpg");
    try {
        DecodeJpeg(text.data(), text.size());
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("JPEG"), std::string::npos);
    }
    EXPECT_THROW(DecodeJpeg(nullptr, 0), EInvalidGraphic);
    const Bytes data = Fixture("quad.jpg");
    // Twenty bytes do not reach the end of the header, so decoding fails outright.
    EXPECT_THROW(DecodeJpeg(data.data(), 20), EInvalidGraphic); // the header itself is cut
    // Cut in the pixel data: libjpeg fills the rest, and nothing fails.
    const JpegPixels cut = DecodeJpeg(data.data(), data.size() - 40);
    EXPECT_EQ(cut.width, 16);
}

TEST(JpegCodec, EncodesWithQuality)
{
    JpegPixels p;
    p.width = 16;
    p.height = 16;
    p.data.resize(16 * 16 * 3);
    for (size_t i = 0; i < p.data.size(); i += 3) {
        p.data[i] = 200;
        p.data[i + 1] = 40;
        p.data[i + 2] = 90;
    }
    const Bytes high = EncodeJpeg(p, 95), low = EncodeJpeg(p, 5);
    const JpegPixels back = DecodeJpeg(high.data(), high.size());
    EXPECT_NEAR(back.data[0], 200, 6);
    EXPECT_NEAR(back.data[1], 40, 6);
    EXPECT_NEAR(back.data[2], 90, 6);
    // Quality 5 must not give a larger file than quality 95 for the same pixels.
    EXPECT_LE(low.size(), high.size());
    // One byte short of 16 x 16 x 3 makes the buffer too small for its size, so encoding refuses.
    p.data.pop_back();
    EXPECT_THROW(EncodeJpeg(p, 90), EInvalidGraphicOperation);
}

TEST(ColorNames, ConvertBothWays)
{
    // Colours with a name are written as that name and all others as a dollar sign with eight hex
    // digits, including 0x80000063 in the system range.
    const std::pair<TColor, const char*> named[] = {
        {clRed, "clRed"},
        {clBtnFace, "clBtnFace"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {0x00FF00, "clLime"},
        {0x123456, "$00123456"},
        {static_cast<TColor>(0x80000063), "$80000063"},
    };
    for (const auto& [value, text] : named) {
        EXPECT_EQ(ColorToString(value), text);
        EXPECT_EQ(StringToColor(text), value) << text;
    }
    // Reading also takes names in any case, hex after a dollar sign and signed decimals:
    // -2147483633 is 0x8000000F as a 32-bit signed value, which is clBtnFace.
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("$FF"), clRed);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
    // Refused: empty text, an unknown name, a bare dollar sign, nine hex digits, a number with
    // letters after it, and 2^32, which does not fit 32 bits.
    for (const char* bad : {"", "clPink", "$", "$1FFFFFFFF", "12a", "4294967296"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
    int count = 0;
    // The callback runs once for each colour name.
    GetColorValues([&](const std::string&) { ++count; });
    EXPECT_GT(count, 40);
}

} // namespace
