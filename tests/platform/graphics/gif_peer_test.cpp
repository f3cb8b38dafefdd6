// Our GIF files against the system GIF library, in both directions: what we write it decodes to the same
// pixels, and what it writes we decode to the same pixels.
#include "platform/graphics/gif_format.h"
#include "tests/platform/graphics/gif_test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace giftest;
using namespace lxgif;

namespace {

struct Source {
    // Read position into data; ReadMem advances it.
    const std::vector<uint8_t>* data;
    size_t pos = 0;
};

int ReadMem(GifFileType* gif, GifByteType* buf, int n)
{
    auto* s = static_cast<Source*>(gif->UserData);
    // Copies at most n bytes and fewer at the end of the data, and returns the count so giflib
    // sees a short read there.
    const size_t take = std::min(size_t(n), s->data->size() - s->pos);
    std::memcpy(buf, s->data->data() + s->pos, take);
    s->pos += take;
    return int(take);
}

int WriteMem(GifFileType* gif, const GifByteType* buf, int n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    // Appends every byte and reports all n as written.
    out->insert(out->end(), buf, buf + n);
    return n;
}

// Every frame's pixels as the peer decodes them (rows top-down, one index per byte).
std::vector<std::vector<int>> PeerDecode(const std::vector<uint8_t>& bytes)
{
    Source src{&bytes};
    int err = 0;
    // giflib gets the Source through UserData and reads it with ReadMem.
    GifFileType* gif = DGifOpen(&src, ReadMem, &err);
    EXPECT_NE(gif, nullptr) << err;
    std::vector<std::vector<int>> frames;
    if (!gif)
        return frames;
    // DGifSlurp reads every image into SavedImages.
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << gif->Error;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& im = gif->SavedImages[i];
        // RasterBits holds one palette index per pixel, width × height in all.
        const size_t n = size_t(im.ImageDesc.Width) * size_t(im.ImageDesc.Height);
        frames.emplace_back(im.RasterBits, im.RasterBits + n);
    }
    // Closing frees the giflib structures; the pixels were copied out before this.
    DGifCloseFile(gif, &err);
    return frames;
}

} // namespace

TEST(GifPeer, PeerDecodesWhatWeWrite)
{
    struct Case {
        int width, height, bits;
        bool interlaced, local;
        int runs;
    } cases[] = {
        {1, 1, 1, false, false, 1},     {37, 11, 1, true, false, 2},    {64, 64, 4, false, true, 1},
        {99, 51, 4, true, true, 6},     {300, 200, 8, false, false, 1}, {123, 77, 8, true, true, 9},
        {1000, 30, 8, false, true, 40},
    };
    GifFile file;
    std::vector<std::vector<int>> want;
    unsigned seed = 11;
    for (const Case& c : cases) {
        const std::vector<int> px = RandomPixels(size_t(c.width * c.height), 1 << c.bits, seed++, c.runs);
        GifFrameData fr;
        DibImage img = MakeImage(c.width, c.height, c.bits, px);
        DibToFrame(img, fr);
        fr.interlaced = c.interlaced;
        // The code stream is encoded again with the frame's interlace setting, so the stored row
        // order matches the flag.
        fr.lzw = EncodeLzw(img, c.interlaced);
        // file.global is never filled, so the first frame always carries its own table.
        fr.localTable = c.local || file.frames.empty();
        file.frames.push_back(fr);
        want.push_back(px);
    }
    const std::vector<uint8_t> bytes = WriteGif(file);
    EXPECT_EQ(PeerDecode(bytes), want);
    // Strict reading, so any damage in our own output raises instead of being tolerated.
    const GifFile back = ReadGif(bytes.data(), bytes.size(), false);
    ASSERT_EQ(back.frames.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(Pixels(FrameToDib(back.frames[i])), want[i]) << i;
}

TEST(GifPeer, WeDecodeWhatThePeerWrites)
{
    struct Case {
        int width, height, bits;
        bool interlaced;
        int runs;
    } cases[] = {
        {1, 1, 1, false, 1},     {17, 5, 2, true, 1},     {50, 40, 3, false, 3}, {80, 60, 5, true, 2},
        {256, 256, 8, false, 1}, {513, 100, 8, true, 30}, {64, 64, 7, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        // The width doubles as the seed, so each case gets different pixels.
        const std::vector<int> px = RandomPixels(size_t(c.width * c.height), 1 << c.bits, unsigned(c.width), c.runs);
        std::vector<uint8_t> bytes;
        int err = 0;
        GifFileType* gif = EGifOpen(&bytes, WriteMem, &err);
        ASSERT_NE(gif, nullptr);
        std::vector<GifColorType> colors(size_t(1) << c.bits);
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 3)};
        ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
        // Passing true asks giflib for the 89a signature.
        EGifSetGifVersion(gif, true);
        ASSERT_EQ(EGifPutScreenDesc(gif, c.width, c.height, c.bits, 0, map), GIF_OK);
        ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, c.width, c.height, c.interlaced, nullptr), GIF_OK);
        std::vector<GifPixelType> line(size_t(c.width));
        // EGifPutLine stores lines in the order given, so interlaced rows are fed in
        // InterlacedRows order.
        const std::vector<int> order = c.interlaced ? InterlacedRows(c.height) : std::vector<int>{};
        for (int i = 0; i < c.height; ++i) {
            const int y = c.interlaced ? order[size_t(i)] : i;
            for (int x = 0; x < c.width; ++x)
                line[size_t(x)] = GifPixelType(px[size_t(y * c.width + x)]);
            ASSERT_EQ(EGifPutLine(gif, line.data(), c.width), GIF_OK);
        }
        EGifCloseFile(gif, &err);
        GifFreeMapObject(map);
        const GifFile file = ReadGif(bytes.data(), bytes.size(), false);
        ASSERT_EQ(file.frames.size(), 1u);
        EXPECT_EQ(file.frames[0].table.colors[1], 0x03FE01u);
        // Starts as true so the test fails unless FrameToDib clears it.
        bool corrupted = true;
        EXPECT_EQ(Pixels(FrameToDib(file.frames[0], false, &corrupted)), px);
        EXPECT_FALSE(corrupted);
    }
}
