// TBitmap: streams at each depth, formats, transparency, scan lines and handles.
#include "gdi_support.h"

#include "platform/classes/stream.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A picture with a different colour in each quadrant of a w x h bitmap.
void PaintQuadrants(TBitmap& b)
{
    // q % 2 picks the right half and q / 2 the bottom half; on 10 x 6, lime (q 1) covers x 5..9, y
    // 0..2, so pixel (9, 0) is lime and (9, 5) is white.
    const int w = b.Width(), h = b.Height();
    TCanvas* c = b.Canvas();
    const TColor colors[4] = {clRed, clLime, clBlue, clWhite};
    for (int q = 0; q < 4; ++q) {
        c->Brush()->SetColor(colors[q]);
        c->FillRect(Rect(q % 2 ? w / 2 : 0, q / 2 ? h / 2 : 0, q % 2 ? w : w / 2, q / 2 ? h : h / 2));
    }
}

TEST(Bitmap, RoundTripsThroughStreamsAtEachDepth)
{
    struct Case {
        TPixelFormat format;
        TColor topRight;
    };
    // 1 bit keeps black and white: red, lime and blue are not white, so they turn black.
    const Case cases[] = {{pf1bit, clBlack}, {pf4bit, clLime}, {pf8bit, clLime}, {pf24bit, clLime}, {pf32bit, clLime}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        TBitmap b;
        b.SetSize(10, 6);
        PaintQuadrants(b);
        b.SetPixelFormat(k.format);
        ASSERT_EQ(b.PixelFormat(), k.format);
        TMemoryStream s;
        b.SaveToStream(s);
        const int64_t end = s.Size();
        // Bytes 2 to 5 of a BMP file hold the file size; writing 20 there makes it disagree with
        // the real length.
        const uint32_t lyingSize = 20; // the size field is not trusted
        s.SetPosition(2);
        s.WriteBuffer(&lyingSize, 4);
        s.SetPosition(end);
        s.WriteBuffer("tail", 4); // whatever follows stays for the next reader
        s.SetPosition(0);
        TBitmap back;
        back.LoadFromStream(s);
        // Loading must stop at the original end, ignoring the size field and leaving the appended
        // "tail" unread.
        EXPECT_EQ(s.Position(), end);
        EXPECT_EQ(back.Width(), 10);
        EXPECT_EQ(back.Height(), 6);
        EXPECT_EQ(back.PixelFormat(), k.format);
        EXPECT_EQ(back.Canvas()->Pixel(9, 0), k.topRight);
        EXPECT_EQ(back.Canvas()->Pixel(9, 5), clWhite);
    }
}

TEST(Bitmap, LoadsFixtureFilesAndKeepsTheOldPictureOnBadOnes)
{
    struct Case {
        const char* file;
        int x, y;
        TColor want;
    };
    const Case cases[] = {{"quad24.bmp", 0, 0, clRed},
                          {"quad4.bmp", 15, 0, clLime},
                          {"quad-rle8.bmp", 0, 7, clBlue},
                          {"halves1.bmp", 15, 3, clWhite},
                          {"ramp8.bmp", 0, 0, clBlack}};
    for (const Case& k : cases) {
        TBitmap b;
        b.LoadFromFile(FixturePath(k.file));
        EXPECT_EQ(b.Canvas()->Pixel(k.x, k.y), k.want) << k.file;
    }
    TBitmap b;
    b.LoadFromFile(FixturePath("quad24.bmp"));
    // Each bad file, whether it is a cut BMP, text named .jpg or an icon, raises the same BMP
    // message, and the bitmap keeps the 16-pixel-wide picture with red at (0, 0) it held before.
    for (const char* bad : {"truncated.bmp", "not-a-jpeg.jpg", "two-sizes.ico"}) {
        try {
            b.LoadFromFile(FixturePath(bad));
            ADD_FAILURE() << bad;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Obrázek BMP je poškozený nebo to není bitmapa");
        }
        EXPECT_EQ(b.Width(), 16) << bad;
        EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed) << bad;
    }
    TBitmap empty;
    // A bitmap that never got a size or picture has no handle to give.
    EXPECT_THROW(empty.Handle(), EInvalidGraphic);
}

TEST(Bitmap, TransparentDrawKeysOnTheBottomLeftPixel)
{
    // The corners stay fuchsia around the red 2 x 2 centre, so the bottom-left pixel, and with it
    // the automatic transparent colour, is fuchsia.
    auto sprite = FilledBitmap(4, 4, clFuchsia);
    sprite->Canvas()->Brush()->SetColor(clRed);
    sprite->Canvas()->FillRect(Rect(1, 1, 3, 3));
    EXPECT_EQ(sprite->TransparentColor(), clFuchsia);
    sprite->SetTransparent(true);
    // At scale 2 the 4 x 4 sprite covers 8 x 8 and its red centre spans 2..5, so (2, 2) and (5, 5)
    // are red while the fuchsia corners leave blue showing.
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto dst = FilledBitmap(8, 8, clBlue);
        dst->Canvas()->StretchDraw(Rect(0, 0, 4 * scale, 4 * scale), sprite.get());
        EXPECT_EQ(dst->Canvas()->Pixel(0, 0), clBlue);
        EXPECT_EQ(dst->Canvas()->Pixel(3 * scale, 0), clBlue);
        EXPECT_EQ(dst->Canvas()->Pixel(1 * scale, 1 * scale), clRed);
        EXPECT_EQ(dst->Canvas()->Pixel(3 * scale - 1, 3 * scale - 1), clRed);
    }
    // A fixed colour: the red centre becomes the hole.
    sprite->SetTransparentColor(clRed);
    // Setting a colour switches the mode from automatic to fixed, so red becomes the hole and
    // fuchsia is drawn.
    EXPECT_EQ(sprite->TransparentMode(), tmFixed);
    auto dst = FilledBitmap(4, 4, clBlue);
    dst->Canvas()->Draw(0, 0, sprite.get());
    EXPECT_EQ(dst->Canvas()->Pixel(0, 0), clFuchsia);
    EXPECT_EQ(dst->Canvas()->Pixel(1, 1), clBlue);
    sprite->SetTransparent(false);
    dst->Canvas()->Draw(0, 0, sprite.get());
    EXPECT_EQ(dst->Canvas()->Pixel(1, 1), clRed);
}

TEST(Bitmap, MonochromeTurnsTheBrushColourWhite)
{
    // Going monochrome maps the brush colour, yellow, to white and every other colour to black, so
    // red and the former white both become black.
    auto b = FilledBitmap(3, 1, clWhite);
    b->Canvas()->SetPixel(0, 0, clRed);
    b->Canvas()->SetPixel(1, 0, clYellow);
    b->Canvas()->Brush()->SetColor(clYellow);
    b->SetMonochrome(true);
    EXPECT_TRUE(b->Monochrome());
    EXPECT_EQ(b->HandleType(), bmDDB);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(b->Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(b->Canvas()->Pixel(2, 0), clBlack);
    // And back to colour: black stays black, white stays white with the default font and brush.
    b->Canvas()->Brush()->SetColor(clWhite);
    b->SetMonochrome(false);
    EXPECT_EQ(b->Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clBlack);
}

TEST(Bitmap, ScanLinesCountFromTheTop)
{
    auto b = FilledBitmap(3, 2, clWhite);
    // Row 0 is the top row; a 24-bit row stores each pixel as blue, green, red bytes.
    auto* top = static_cast<uint8_t*>(b->ScanLine(0));
    top[0] = 0xFF; // blue, green, red
    top[1] = 0;
    top[2] = 0;
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clBlue);
    EXPECT_EQ(b->Canvas()->Pixel(0, 1), clWhite);
    // With height 2 the rows are 0 and 1, so 2 is out of range.
    EXPECT_THROW(b->ScanLine(2), ERangeError);
    // A device-dependent bitmap becomes a DIB to give its rows.
    b->SetHandleType(bmDDB);
    EXPECT_EQ(b->HandleType(), bmDDB);
    EXPECT_NE(b->ScanLine(1), nullptr);
    EXPECT_EQ(b->HandleType(), bmDIB);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clBlue);
}

TEST(Bitmap, SizeCopiesAndHandlesKeepThePixels)
{
    auto b = FilledBitmap(4, 4, clRed);
    // Resizing keeps pixels in the overlap (x < 4, y < 2 stay red) and fills new area with white.
    b->SetSize(6, 2);
    EXPECT_EQ(b->Canvas()->Pixel(3, 1), clRed);
    EXPECT_EQ(b->Canvas()->Pixel(5, 1), clWhite);

    TBitmap copy;
    // Assign gives copy its own pixels: painting the original blue afterwards leaves the copy red.
    copy.Assign(b.get());
    b->Canvas()->SetPixel(0, 0, clBlue);
    EXPECT_EQ(copy.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(copy.Width(), 6);

    // Dormant drops the handle but keeps the picture, so drawing from the copy still works.
    copy.Dormant();
    EXPECT_FALSE(copy.HandleAllocated());
    auto dst = FilledBitmap(6, 2, clWhite);
    dst->Canvas()->Draw(0, 0, &copy);
    EXPECT_EQ(dst->Canvas()->Pixel(1, 1), clRed);

    // The caller takes the handle; copy keeps its pixels and adopted takes over h.
    HBITMAP h = copy.ReleaseHandle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(copy.Canvas()->Pixel(1, 1), clRed);
    TBitmap adopted;
    adopted.SetHandle(h);
    EXPECT_EQ(adopted.Width(), 6);
    EXPECT_EQ(adopted.Canvas()->Pixel(1, 1), clRed);

    int changes = 0;
    adopted.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    adopted.Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_GT(changes, 0);
}

TEST(Bitmap, ClipboardFormsAndFormData)
{
    auto b = FilledBitmap(3, 3, clLime);
    UINT format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    // The clipboard data is a handle the caller frees with DeleteObject once back has loaded it.
    b->SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, static_cast<UINT>(CF_BITMAP));
    TBitmap back;
    back.LoadFromClipboardFormat(format, data, palette);
    DeleteObject(data);
    EXPECT_EQ(back.Canvas()->Pixel(2, 2), clLime);

    TMemoryStream s;
    // WriteData and ReadData use only the bitmap's own bytes, so the five bytes written after it
    // are still there to read.
    b->WriteData(s);
    const char tail[] = "after";
    s.WriteBuffer(tail, 5);
    s.SetPosition(0);
    TBitmap read;
    read.ReadData(s);
    EXPECT_EQ(read.Canvas()->Pixel(0, 0), clLime);
    char rest[5];
    s.ReadBuffer(rest, 5);
    EXPECT_EQ(std::memcmp(rest, tail, 5), 0);
}

} // namespace
