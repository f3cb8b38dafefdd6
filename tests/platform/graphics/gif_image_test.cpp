// TGIFImage as a picture of the class library: the registry, frames and their bitmaps, writing, form data and
// the clipboard; animated cursors read into frames.
#include "platform/classes/stream.h"
#include "platform/graphics/ani_image.h"
#include "platform/graphics/gif_image.h"
#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/graphics/ani_test_support.h"
#include "tests/platform/graphics/gif_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace giftest;

namespace {

// TColor holds red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
const TColor kRed = static_cast<TColor>(0x0000FF);
const TColor kGreen = static_cast<TColor>(0x00FF00);
const TColor kBlue = static_cast<TColor>(0xFF0000);
const TColor kYellow = static_cast<TColor>(0x00FFFF);

// Frames of one 4-colour global table (red, green, blue, yellow), each a block of one colour index.
struct FrameDef {
    // color is an index into the 4-entry table; delay and transparent may be left out, and
    // transparent -1 means none.
    int left, top, width, height, color, disposal;
    uint32_t delay = 0;
    int transparent = -1;
};

std::vector<uint8_t> BuildGif(const std::vector<FrameDef>& defs, bool looping = false)
{
    lxgif::GifFile file;
    file.global.count = 4;
    file.global.colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    file.bitsPerPixel = 2;
    file.colorResolution = 8;
    file.looping = looping;
    for (const FrameDef& s : defs) {
        lxgif::GifFrameData f;
        f.left = s.left;
        f.top = s.top;
        f.width = s.width;
        f.height = s.height;
        f.bitsPerPixel = 2;
        f.table = file.global;
        // The pixels are packed at 4 bits because MakeImage packs only 1, 4 or 8, though the frame
        // declares 2 bits per pixel.
        f.lzw = lxgif::EncodeLzw(MakeImage(s.width, s.height, 4, std::vector<int>(size_t(s.width * s.height), s.color)),
                                 false);
        f.delay = s.delay;
        f.disposal = s.disposal;
        // The frame stores the transparent colour's value, taken from the global table entry.
        if (s.transparent >= 0)
            f.transparentColor = file.global.colors[size_t(s.transparent)];
        file.frames.push_back(f);
    }
    return lxgif::WriteGif(file);
}

TColor PixelOf(TBitmap* b, int x, int y)
{
    // Reads through the canvas device context, so the result is a COLORREF with red in the low
    // byte.
    return static_cast<TColor>(GetPixel(b->Canvas()->Handle(), x, y));
}

std::unique_ptr<TBitmap> Quadrants()
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(6, 4);
    const TColor colors[4] = {kRed, kGreen, kBlue, kYellow};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixel(b->Canvas()->Handle(), x, y, COLORREF(colors[(y / 2) * 2 + x / 3]));
    return b;
}

std::string RaisedText(const std::function<void()>& fn)
{
    // Catches only the library's Exception and returns its Message text.
    try {
        fn();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

} // namespace

TEST(GifImage, RegisteredForFilesAndClipboard)
{
    TPicture picture;
    // The picture class picks TGIFImage for the file by itself.
    picture.LoadFromFile(std::string(KASOMAT_SOURCE_DIR) + "/resources/about/info.gif");
    auto* gif = dynamic_cast<TGIFImage*>(picture.Graphic());
    ASSERT_NE(gif, nullptr);
    EXPECT_GE(gif->Count(), 24);
    EXPECT_EQ(gif->FrameIndex(), 0);
    EXPECT_EQ(gif->Width(), 96);
    EXPECT_TRUE(gif->Looping());
    EXPECT_NE(GraphicFilter().find("CompuServe GIF obrázek (*.gif)|*.gif"), std::string::npos);
    EXPECT_TRUE(SupportsClipboardFormat(TGIFImage::ClipboardFormat()));
    EXPECT_NE(dynamic_cast<TGIFImage*>(CreateGraphicByClassName("TGIFImage").get()), nullptr);
}

TEST(GifImage, FramesGiveTheirPixelsAndSettings)
{
    // Frame 0 is 3×2 at the origin in green, with disposal 1 and delay 120. Frame 1 is 2×1 at
    // (1,1) in blue, with disposal 2 and transparent index 2, which is blue.
    const std::vector<uint8_t> bytes = BuildGif({{0, 0, 3, 2, 1, 1, 120}, {1, 1, 2, 1, 2, 2, 0, 2}});
    TGIFImage gif;
    gif.LoadFromBytes(bytes.data(), bytes.size());
    ASSERT_EQ(gif.Count(), 2);
    // Frame 1 ends at (3, 2), inside the screen set by frame 0.
    EXPECT_EQ(gif.ScreenWidth(), 3);
    EXPECT_EQ(gif.ScreenHeight(), 2);
    EXPECT_EQ(PixelOf(gif.Frame(0)->Bitmap(), 2, 1), kGreen);
    EXPECT_EQ(gif.Frame(0)->Delay(), 120u);
    EXPECT_EQ(gif.Frame(1)->TransparentColor(), kBlue);
    // The image counts as transparent because one of its frames has a transparent colour.
    EXPECT_TRUE(gif.Transparent());

    // The frame as a bitmap carries its transparent colour.
    TBitmap out;
    gif.SetFrameIndex(1);
    // The bitmap takes the current frame, frame 1, so it is 2 wide.
    out.Assign(&gif);
    EXPECT_EQ(out.Width(), 2);
    EXPECT_TRUE(out.Transparent());
    EXPECT_EQ(out.TransparentColor(), kBlue);
}

TEST(GifImage, ErrorsOfAnEmptyOrFixedImage)
{
    TGIFImage gif;
    EXPECT_TRUE(gif.Empty());
    EXPECT_EQ(gif.Width(), 0);
    EXPECT_EQ(gif.ScreenWidth(), 0);
    TMemoryStream s;
    // Saving with no frames raises the writer's no-data error.
    EXPECT_EQ(RaisedText([&] { gif.SaveToStream(s); }), "Žádná GIF-data k zápisu");
    const std::vector<uint8_t> bytes = BuildGif({{0, 0, 2, 2, 0, 0}});
    gif.LoadFromBytes(bytes.data(), bytes.size());
    // The size of a loaded image cannot be changed.
    EXPECT_EQ(RaisedText([&] { gif.SetWidth(5); }), "Velikost obrázku nelze změnit");
    EXPECT_EQ(RaisedText([&] { gif.SetHeight(5); }), "Velikost obrázku nelze změnit");
    TMemoryStream bad;
    bad.WriteBuffer("GIF90a", 6);
    bad.SetPosition(0);
    // 90a is not a known version.
    EXPECT_EQ(RaisedText([&] { gif.LoadFromStream(bad); }), "Neznámá verse GIF-kódování");
}

TEST(GifImage, AddedBitmapsAreCompressedWhenWritten)
{
    TGIFImage gif;
    auto quad = Quadrants();
    // AddFrame returns the new frame's index.
    EXPECT_EQ(gif.AddFrame(quad.get()), 0);
    EXPECT_EQ(gif.Version(), 1);
    TBitmap small;
    small.SetPixelFormat(pf24bit);
    small.SetSize(2, 2);
    small.Canvas()->Brush()->SetColor(kYellow);
    small.Canvas()->FillRect(TRect(0, 0, 2, 2));
    EXPECT_EQ(gif.AddFrame(&small), 1);
    // Adding the second frame raises the version from 1 to 2.
    EXPECT_EQ(gif.Version(), 2);
    gif.Frame(1)->SetOrigin(5, 3);
    gif.Frame(1)->SetDelay(250);
    // The 2×2 frame at (5, 3) reaches x = 7, past the 6-wide first frame; height reaches 3 + 2 =
    // 5.
    EXPECT_EQ(gif.ScreenWidth(), 7);

    TMemoryStream s;
    gif.SaveToStream(s);
    s.SetPosition(0);
    TGIFImage back;
    back.LoadFromStream(s);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ScreenWidth(), 7);
    EXPECT_EQ(back.ScreenHeight(), 5);
    EXPECT_EQ(back.Frame(1)->Delay(), 250u);
    EXPECT_EQ(back.Frame(1)->Left(), 5);
    // The four-colour bitmap survives writing and reading pixel for pixel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelOf(back.Frame(0)->Bitmap(), x, y), PixelOf(quad.get(), x, y));
    EXPECT_EQ(PixelOf(back.Frame(1)->Bitmap(), 1, 1), kYellow);
    EXPECT_TRUE(back.Equals(&gif));
}

TEST(GifImage, FormDataAndClipboardPayloads)
{
    // Two 4×2 frames, yellow then green, on a looping image.
    const std::vector<uint8_t> bytes = BuildGif({{0, 0, 4, 2, 3, 0}, {0, 0, 4, 2, 1, 0}}, true);
    TGIFImage gif;
    gif.LoadFromBytes(bytes.data(), bytes.size());

    TMemoryStream data;
    // WriteData writes the form-data form, which ReadData reads back.
    gif.WriteData(data);
    data.SetPosition(0);
    TGIFImage fromData;
    fromData.ReadData(data);
    EXPECT_EQ(fromData.Count(), 2);
    EXPECT_TRUE(fromData.Looping());
    // A size that promises more than the stream holds.
    data.SetSize(data.Size() - 1);
    data.SetPosition(0);
    EXPECT_EQ(RaisedText([&] { fromData.ReadData(data); }), "Stream read error");

    UINT format = 0;
    HANDLE handle = nullptr;
    HPALETTE palette = nullptr;
    // SaveToClipboardFormat returns the format and a global memory handle.
    gif.SaveToClipboardFormat(format, handle, palette);
    EXPECT_EQ(format, TGIFImage::ClipboardFormat());
    TGIFImage fromClip;
    fromClip.LoadFromClipboardFormat(format, handle, nullptr);
    EXPECT_EQ(fromClip.Count(), 2);
    EXPECT_EQ(PixelOf(fromClip.Frame(1)->Bitmap(), 3, 1), kGreen);
    // The stored size may not reach past the block.
    auto* p = static_cast<uint32_t*>(GlobalLock(handle));
    *p += 1;
    GlobalUnlock(handle);
    EXPECT_EQ(RaisedText([&] { fromClip.LoadFromClipboardFormat(format, handle, nullptr); }), "Stream read error");
    // The handle is freed here after the test's last use of it.
    GlobalFree(handle);
}

TEST(GifImage, AssignmentBetweenImagesFramesAndBitmaps)
{
    const std::vector<uint8_t> bytes = BuildGif({{0, 0, 2, 2, 0, 0}, {0, 0, 2, 2, 2, 0}});
    TGIFImage gif;
    gif.LoadFromBytes(bytes.data(), bytes.size());
    TGIFImage copy;
    // Assigning another image copies all its frames.
    copy.Assign(&gif);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(PixelOf(copy.Frame(1)->Bitmap(), 0, 0), kBlue);

    TGIFImage single;
    // Assigning a single frame gives a one-frame image that keeps the 4-entry global table.
    single.Assign(gif.Frame(1));
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(single.Header().global.count, 4);

    auto quad = Quadrants();
    single.Assign(quad.get());
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(single.Width(), 6);
    // Assigning nullptr clears the image.
    single.Assign(nullptr);
    EXPECT_TRUE(single.Empty());
}

TEST(AnimatedCursor, FramesBecomeGifFramesAndAStrip)
{
    std::ifstream in(std::string(KASOMAT_SOURCE_DIR) + "/resources/icons/kasomat.ico", std::ios::binary);
    const std::string ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(ico.empty());
    AniBuilder b;
    b.icons = {ico, ico};
    // Rates are in sixtieths of a second; they turn into GIF delays of 6 → 100 and 12 → 200.
    b.rates = {6, 12};
    b.title = "Mince";
    const std::vector<uint8_t> bytes = b.Build();
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
    TAnimatedCursorImage ani;
    ani.LoadFromStream(s);
    ASSERT_EQ(ani.Count(), 2);
    EXPECT_EQ(ani.Frame(1)->Rate(), 12u);
    EXPECT_EQ(ani.Title(), "Mince");

    TGIFImage gif;
    gif.Assign(&ani);
    ASSERT_EQ(gif.Count(), 2);
    EXPECT_EQ(gif.Frame(0)->Delay(), 100u); // 6/60 s
    EXPECT_EQ(gif.Frame(1)->Delay(), 200u);
    EXPECT_EQ(gif.Width(), ani.Frame(0)->Icon()->Width());

    TBitmap strip;
    // With true, the frames are stacked top to bottom on a white background, so the strip is two
    // icons high.
    ani.AssignToBitmap(&strip, clWhite, true);
    EXPECT_EQ(strip.Height(), 2 * ani.Frame(0)->Icon()->Height());
    // Animated cursors can be read but not saved.
    EXPECT_EQ(RaisedText([&] { ani.SaveToStream(s); }), "Animovaný kurzor nelze uložit");
}
