// The GIF LZW codec and the colour reduction, on hand-packed code streams and random pictures.
#include "platform/graphics/gif_codec.h"
#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/graphics/gif_test_support.h"

#include <gtest/gtest.h>

using namespace giftest;
using namespace lxgif;

namespace {

std::vector<int> Decode(const std::vector<uint8_t>& stream, int width, int height, int bitCount, int pixelBits,
                        bool interlaced = false, bool* corrupted = nullptr)
{
    DibImage img = Blank(width, height, bitCount);
    const bool damaged = DecodeLzw(stream.data(), stream.size(), img, pixelBits, interlaced, true);
    if (corrupted)
        *corrupted = damaged;
    return Pixels(img);
}

} // namespace

// Streams worked out by hand from the LZW rules (clear 4, end 5 at minimum code size 2).
TEST(GifLzwDecode, HandPackedStreams)
{
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::vector<int> pixels;
    } cases[] = {
        // 6 = "1 2"; 7 = "2 1" makes the width 4; 8 is the entry being made (prev "1 2" + its first pixel).
        {"KwKwK and width growth", {4, 1, 2, 6, 8, 5}, {1, 2, 1, 2, 1, 2, 1}},
        {"clear mid-stream resets the table", {4, 3, 3, 6, 4, 2, 2, 6, 5}, {3, 3, 3, 3, 2, 2, 2, 2}},
        {"data without a leading clear", {1, 1, 6, 5}, {1, 1, 1, 1}},
        {"stops at the end code", {4, 2, 5, 3, 3}, {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(PackCodes(2, c.codes), int(c.pixels.size()), 1, 8, 2), c.pixels);
    }
}

TEST(GifLzwDecode, FullTableKeepsDecodingAtTwelveBits)
{
    // Single-pixel codes fill the table to 4096 entries (all "0 0"); then a table code and a root follow.
    std::vector<int> codes{4};
    for (int i = 0; i < 4091; ++i)
        codes.push_back(0);
    codes.push_back(4095);
    codes.push_back(3);
    codes.push_back(5);
    const int count = 4091 + 2 + 1;
    std::vector<int> expected(count, 0);
    expected.back() = 3;
    EXPECT_EQ(Decode(PackCodes(2, codes), count, 1, 8, 2), expected);
}

TEST(GifLzwDecode, InterlacedRowOrder)
{
    // One pixel per row, the row's position in the stream as its value.
    for (int height : {1, 3, 5, 16}) {
        SCOPED_TRACE(height);
        std::vector<int> codes{4};
        for (int i = 0; i < height; ++i)
            codes.push_back(i % 4);
        codes.push_back(5);
        std::vector<int> want(size_t(height), 0);
        const std::vector<int> order = InterlacedRows(height);
        for (size_t i = 0; i < order.size(); ++i)
            want[size_t(order[i])] = int(i % 4);
        EXPECT_EQ(Decode(PackCodes(2, codes), 1, height, 8, 2, true), want);
    }
    EXPECT_EQ(InterlacedRows(3), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(InterlacedRows(16), (std::vector<int>{0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}));
}

TEST(GifLzwDecode, DamagedData)
{
    // A minimum code size out of range: clamped and marked with tolerance, 61095 without.
    for (uint8_t size : {uint8_t(1), uint8_t(10)}) {
        SCOPED_TRACE(int(size));
        std::vector<uint8_t> stream = PackCodes(2, {4, 1, 5});
        stream[0] = size;
        bool corrupted = false;
        Decode(stream, 1, 1, 8, 2, false, &corrupted);
        EXPECT_TRUE(corrupted);
        DibImage img = Blank(1, 1, 8);
        try {
            DecodeLzw(stream.data(), stream.size(), img, 2, false, false);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_STREQ(e.what(), Text(kErrCodeSize));
        }
    }
    // Far more pixels than a 3x2 frame holds, interlaced and not: nothing is written past the buffer.
    std::vector<int> codes{4};
    for (int i = 0; i < 300; ++i)
        codes.push_back(6 + i);
    for (bool interlaced : {false, true}) {
        const std::vector<int> px = Decode(PackCodes(2, codes), 3, 2, 8, 2, interlaced);
        EXPECT_EQ(px.size(), 6u);
    }
    // Codes far past the table, sub-blocks cut short, an empty stream: no crash, the frame keeps what it has.
    std::vector<uint8_t> cut = PackCodes(2, {4, 1, 2, 3, 1, 2, 3, 5});
    cut.resize(3);
    cut[1] = 200;
    EXPECT_EQ(Decode(cut, 4, 1, 8, 2)[0], 1);
    EXPECT_EQ(Decode(PackCodes(2, {4, 1, 7, 7, 7, 5}), 4, 1, 8, 2)[0], 1);
    EXPECT_EQ(Decode({}, 2, 1, 8, 2), (std::vector<int>{0, 0}));
}

TEST(GifLzwDecode, PixelMaskFollowsTheFrameDepth)
{
    // A 1-bit frame coded at minimum size 2: code 3 is a root past the mask and shows as 1.
    EXPECT_EQ(Decode(PackCodes(2, {4, 3, 2, 1, 5}), 3, 1, 1, 1), (std::vector<int>{1, 0, 1}));
}

TEST(GifLzwEncode, RoundTripsEveryDepth)
{
    struct Case {
        int width, height, bits;
        bool interlaced;
        int runs;
    } cases[] = {
        {1, 1, 1, false, 1},  {13, 7, 1, true, 3},   {33, 9, 4, false, 1},    {17, 19, 4, true, 5},
        {31, 5, 8, false, 1}, {257, 90, 8, true, 1}, {640, 40, 8, false, 20}, {9, 300, 1, false, 1},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits << " il " << c.interlaced);
        const std::vector<int> px = RandomPixels(size_t(c.width * c.height), 1 << c.bits, seed++, c.runs);
        const DibImage img = MakeImage(c.width, c.height, c.bits, px);
        const std::vector<uint8_t> stream = EncodeLzw(img, c.interlaced);
        EXPECT_EQ(stream[0], c.bits == 1 ? 2 : c.bits);
        EXPECT_EQ(Decode(stream, c.width, c.height, c.bits, c.bits, c.interlaced), px);
    }
}

TEST(GifLzwEncode, ClearsAfterCode4094AndRestartsSmall)
{
    // Random 8-bit noise makes a new string almost every pixel.
    const std::vector<int> px = RandomPixels(20000, 256, 7);
    const std::vector<uint8_t> stream = EncodeLzw(MakeImage(200, 100, 8, px), false);
    const std::vector<int> codes = UnpackCodes(stream);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), 256);
    EXPECT_EQ(codes.back(), 257);
    const auto clear = std::find(codes.begin() + 1, codes.end(), 256);
    ASSERT_NE(clear, codes.end());
    // Entries 258 .. 4094 made before the clear: one code written per entry, plus the first and the lone pixel.
    EXPECT_EQ(clear - codes.begin(), 1 + (4094 - 258 + 1) + 1);
    EXPECT_LT(*(clear + 1), 256);
}

TEST(GifLzwEncode, SubBlockFraming)
{
    // Whatever the length, blocks are 255 bytes but the last, then a zero block.
    for (int n : {1, 100, 400, 5000}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> stream =
            EncodeLzw(MakeImage(n, 1, 8, RandomPixels(size_t(n), 256, unsigned(n))), false);
        size_t p = 1;
        while (stream.at(p) != 0) {
            const size_t len = stream[p];
            p += len + 1;
            if (stream.at(p) != 0) {
                EXPECT_EQ(len, 255u);
            }
        }
        EXPECT_EQ(p + 1, stream.size());
    }
}

TEST(GifColorReduction, FixedPalettes)
{
    DibImage rgb = Blank(3, 1, 24);
    const uint8_t px[3][3] = {{255, 0, 0}, {0x80, 0x6D, 0x2B}, {10, 200, 250}}; // R, G, B
    for (int x = 0; x < 3; ++x) {
        rgb.Row(0)[3 * x] = px[x][2];
        rgb.Row(0)[3 * x + 1] = px[x][1];
        rgb.Row(0)[3 * x + 2] = px[x][0];
    }
    uint32_t used = 0;
    DibImage grey = ReduceColors(rgb, rmGrey, &used);
    EXPECT_EQ(Pixels(grey), (std::vector<int>{(77 * 255) / 256, (77 * 0x80 + 150 * 0x6D + 29 * 0x2B) / 256,
                                              (77 * 10 + 150 * 200 + 29 * 250) / 256}));
    DibImage fixed = ReduceColors(rgb, rmFixed784, &used);
    EXPECT_EQ(used, 224u);
    // 0x80 is red level 3 of 7, 0x6D green level 3 of 8, 0x2B blue level 1 of 4 (0x2B is nearer 0x55 than 0).
    EXPECT_EQ(Pixels(fixed), (std::vector<int>{(6 * 8 + 0) * 4 + 0, (3 * 8 + 3) * 4 + 1, (0 * 8 + 5) * 4 + 3}));
    EXPECT_EQ(fixed.colors[size_t((3 * 8 + 3) * 4 + 1)], 0x806D55u);
    DibImage cube = ReduceColors(rgb, rmFixed666, &used);
    EXPECT_EQ(used, 216u);
    EXPECT_EQ(Pixels(cube), (std::vector<int>{(5 * 6 + 0) * 6 + 0, (3 * 6 + 2) * 6 + 1, (0 * 6 + 4) * 6 + 5}));
    DibImage ramps = ReduceColors(rgb, rmRamps, &used);
    EXPECT_EQ(Pixels(ramps), (std::vector<int>{255 / 4, 64 + 0x6D / 4, 128 + 250 / 4}));
}

TEST(GifColorReduction, AdaptivePalettesKeepFewColoursExact)
{
    // 16 colours, unevenly used: method 0 and the median cut both keep every colour exactly.
    DibImage rgb = Blank(40, 10, 24);
    std::vector<uint32_t> source;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            const int i = (x * x + y) % 16;
            const uint32_t c = uint32_t(i * 16) << 16 | uint32_t(255 - i * 15) << 8 | uint32_t(i * 7);
            source.push_back(c);
            rgb.Row(y)[3 * x] = uint8_t(c);
            rgb.Row(y)[3 * x + 1] = uint8_t(c >> 8);
            rgb.Row(y)[3 * x + 2] = uint8_t(c >> 16);
        }
    for (ReductionMethod m : {rmFrequent, rmMedianCut}) {
        SCOPED_TRACE(int(m));
        uint32_t used = 0;
        const DibImage out = ReduceColors(rgb, m, &used);
        if (m == rmMedianCut) {
            EXPECT_EQ(used, 16u);
        }
        std::vector<uint32_t> back;
        for (int v : Pixels(out))
            back.push_back(out.colors[size_t(v)]);
        EXPECT_EQ(back, source);
    }
}

TEST(GifColorReduction, ManyColoursCoarsenTheChannels)
{
    // 16 frequent colours and 8192 rare ones that differ from them in the three low bits of each channel:
    // counting overflows 2048 colours, the channels are coarsened, and every pixel stays within those bits.
    DibImage rgb = Blank(128, 128, 24);
    auto put = [&](int i, int r, int g, int b) {
        uint8_t* p = rgb.Row(i / 128) + 3 * (i % 128);
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
    };
    auto major = [](int k, int& r, int& g, int& b) {
        r = (k & 3) * 64;
        g = ((k >> 2) & 3) * 64;
        b = 128;
    };
    for (int v = 0; v < 8192; ++v) {
        int r, g, b;
        major(v >> 9, r, g, b);
        put(v, r + (v & 7), g + ((v >> 3) & 7), b + ((v >> 6) & 7));
        major(v & 15, r, g, b);
        put(8192 + v, r, g, b);
    }
    const DibImage out = ReduceColors(rgb, rmFrequent);
    std::vector<uint32_t> majors;
    for (int k = 0; k < 16; ++k) {
        int r, g, b;
        major(k, r, g, b);
        majors.push_back(uint32_t(r << 16 | g << 8 | b));
    }
    std::vector<uint32_t> head(out.colors.begin(), out.colors.begin() + 16);
    std::sort(head.begin(), head.end());
    std::sort(majors.begin(), majors.end());
    EXPECT_EQ(head, majors);
    int worst = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint32_t c = out.colors[size_t(out.Row(y)[x])];
            const uint8_t* p = rgb.Row(y) + 3 * x;
            worst = std::max({worst, std::abs(int(c & 255) - p[0]), std::abs(int(c >> 8 & 255) - p[1]),
                              std::abs(int(c >> 16) - p[2])});
        }
    EXPECT_LE(worst, 7);
    EXPECT_GT(worst, 0);
}
