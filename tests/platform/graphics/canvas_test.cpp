// TCanvas drawing on memory bitmaps: shapes, pens, brushes, raster operations, locking.
#include "gdi_support.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Canvas, ShapesLeaveTheirLastPixelOut)
{
    auto b = FilledBitmap(12, 12, clWhite);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    // Right and bottom edges are exclusive: the rectangle spans 1..4, the pen draws the border at
    // 1 and 4, the brush fills inside and (5, 5) is untouched.
    c->Rectangle(1, 1, 5, 5);
    EXPECT_EQ(c->Pixel(1, 1), clBlack);
    EXPECT_EQ(c->Pixel(4, 4), clBlack);
    EXPECT_EQ(c->Pixel(2, 2), clRed);
    EXPECT_EQ(c->Pixel(5, 5), clWhite);

    c->MoveTo(0, 8);
    // The line covers x 0..5, leaving its end point out while the pen position moves to (6, 8).
    c->LineTo(6, 8);
    EXPECT_EQ(c->Pixel(5, 8), clBlack);
    EXPECT_EQ(c->Pixel(6, 8), clWhite);
    EXPECT_EQ(c->PenPos(), Point(6, 8));

    c->Brush()->SetColor(clBlue);
    c->FillRect(Rect(7, 0, 10, 3));
    EXPECT_EQ(c->Pixel(7, 0), clBlue);
    EXPECT_EQ(c->Pixel(9, 2), clBlue);
    EXPECT_EQ(c->Pixel(10, 2), clWhite);
    c->Brush()->SetColor(clLime);
    // FrameRect draws a one-pixel border in the brush colour, 7..10 by 4..7, and leaves the inside
    // alone.
    c->FrameRect(Rect(7, 4, 11, 8));
    EXPECT_EQ(c->Pixel(7, 4), clLime);
    EXPECT_EQ(c->Pixel(10, 7), clLime);
    EXPECT_EQ(c->Pixel(8, 5), clWhite);

    // Corners given the other way round draw the same rectangle; an ellipse fills its middle.
    auto inverted = FilledBitmap(12, 12, clWhite);
    inverted->Canvas()->Brush()->SetColor(clRed);
    // Swapped corners must give the same pixels as the rectangle drawn the normal way on c.
    inverted->Canvas()->Rectangle(5, 5, 1, 1);
    for (TPoint p : {Point(1, 1), Point(4, 4), Point(2, 2), Point(5, 5)})
        EXPECT_EQ(inverted->Canvas()->Pixel(p.X, p.Y), c->Pixel(p.X, p.Y)) << p.X << "," << p.Y;
    // The 6..11 ellipse fills its centre (9, 9) but not the bounding-box corner (6, 6).
    inverted->Canvas()->Ellipse(6, 6, 12, 12);
    EXPECT_EQ(inverted->Canvas()->Pixel(9, 9), clRed);
    EXPECT_EQ(inverted->Canvas()->Pixel(6, 6), clWhite);

    c->Brush()->SetColor(clYellow);
    // psClear draws no outline, so the polygon shows only the yellow fill.
    c->Pen()->SetStyle(psClear);
    c->Polygon({Point(0, 10), Point(4, 10), Point(4, 12), Point(0, 12)});
    EXPECT_EQ(c->Pixel(1, 10), clYellow);
}

TEST(Canvas, PenModesInvertAndXor)
{
    auto b = FilledBitmap(8, 2, clRed);
    TCanvas* c = b->Canvas();
    // pmNot ignores the pen colour and inverts what is there: red 0x0000FF becomes 0xFFFF00, and
    // the line's end pixel (4, 0) stays red.
    c->Pen()->SetMode(pmNot);
    c->MoveTo(0, 0);
    c->LineTo(4, 0);
    EXPECT_EQ(c->Pixel(0, 0), 0xFFFF00); // not red = aqua
    EXPECT_EQ(c->Pixel(4, 0), clRed);
    // A rubber band drawn twice in XOR leaves nothing.
    c->Pen()->SetMode(pmXor);
    // XOR with white inverts every bit: the first pass turns red into 0xFFFF00 and the second
    // turns it back.
    c->Pen()->SetColor(clWhite);
    for (int i = 0; i < 2; ++i) {
        c->MoveTo(0, 1);
        c->LineTo(8, 1);
        EXPECT_EQ(c->Pixel(3, 1), i == 0 ? 0xFFFF00 : clRed);
    }
}

TEST(Canvas, ToolChangesReachTheSelectedHandles)
{
    auto b = FilledBitmap(4, 4, clWhite);
    TCanvas* c = b->Canvas();
    int changes = 0;
    // Twenty fills alternating blue and red must each show the colour just set.
    for (int i = 0; i < 20; ++i) { // fresh handles each time; the old ones must go without leaks or failures
        c->Brush()->SetColor(i % 2 ? clRed : clBlue);
        c->FillRect(Rect(0, 0, 4, 4));
        EXPECT_EQ(c->Pixel(2, 2), i % 2 ? clRed : clBlue);
    }
    TFont f;
    f.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    f.SetSize(12);
    // Setting the same size again must not fire OnChange, so the three calls count two changes.
    f.SetSize(12);
    f.SetStyle({fsBold});
    EXPECT_EQ(changes, 2);
    c->SetFont(&f);
    EXPECT_EQ(c->Font()->Size(), 12);
    EXPECT_TRUE(c->Font()->Style().Contains(fsBold));
    // The comma operator sets the size first, then measures the same eight characters.
    const int small = (c->Font()->SetSize(8), c->TextWidth("MMMMMMMM"));
    const int big = (c->Font()->SetSize(24), c->TextWidth("MMMMMMMM"));
    EXPECT_GT(big, small);
}

TEST(Canvas, BrushesHatchAndPattern)
{
    auto b = FilledBitmap(8, 8, clRed);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clBlue);
    // bsHorizontal draws lines in the brush colour and keeps the red background between them, so
    // column 0 holds both colours.
    c->Brush()->SetStyle(bsHorizontal);
    c->FillRect(Rect(0, 0, 8, 8));
    int blue = 0, red = 0;
    for (int y = 0; y < 8; ++y) {
        blue += c->Pixel(0, y) == clBlue;
        red += c->Pixel(0, y) == clRed;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0); // the hatch leaves the background

    // An 8x8 checker as pattern.
    auto pattern = FilledBitmap(8, 8, clWhite);
    // Black where x and y have the same parity: (0, 0) and (3, 5) are black, (1, 0) is white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x % 2 == y % 2)
                pattern->Canvas()->SetPixel(x, y, clBlack);
    auto dst = FilledBitmap(8, 8, clRed);
    dst->Canvas()->Brush()->SetBitmap(pattern.get());
    dst->Canvas()->FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(dst->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(dst->Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(dst->Canvas()->Pixel(3, 5), clBlack);
    // The pattern bitmap goes first: the brush lets go of it and draws with its colour again.
    pattern.reset();
    EXPECT_EQ(dst->Canvas()->Brush()->Bitmap(), nullptr);
    dst->Canvas()->Brush()->SetColor(clLime);
    dst->Canvas()->Brush()->SetStyle(bsSolid);
    dst->Canvas()->FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(dst->Canvas()->Pixel(1, 0), clLime);
}

TEST(Canvas, CopyModesCombinePixels)
{
    const TColor s = 0x00F0CC33, d = 0x0033AA0F;
    auto src = FilledBitmap(1, 1, s);
    struct Case {
        int mode;
        TColor want;
    };
    // Expected values are bitwise combinations of the source and destination colours; the negated
    // ones are masked to 0xFFFFFF to drop the top byte.
    const Case cases[] = {
        {cmSrcCopy, s},
        {cmSrcAnd, s & d},
        {cmSrcPaint, s | d},
        {cmSrcInvert, s ^ d},
        {cmNotSrcCopy, ~s & 0xFFFFFF},
        {cmMergePaint, (~s | d) & 0xFFFFFF},
        {cmSrcErase, s & ~d & 0xFFFFFF},
    };
    for (const Case& k : cases) {
        auto dst = FilledBitmap(1, 1, d);
        dst->Canvas()->SetCopyMode(k.mode);
        dst->Canvas()->CopyRect(Rect(0, 0, 1, 1), src->Canvas(), Rect(0, 0, 1, 1));
        EXPECT_EQ(dst->Canvas()->Pixel(0, 0), k.want) << std::hex << k.mode;
    }
}

TEST(Canvas, EmbossLaysTheBrushWhereTheMaskIsWhite)
{
    // A monochrome mask: left pixel black, right pixel white.
    TBitmap mask;
    // Monochrome is set before SetSize and checked after it.
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 2, 1));
    mask.Canvas()->SetPixel(0, 0, clBlack);
    ASSERT_TRUE(mask.Monochrome());
    auto dst = FilledBitmap(2, 1, clRed);
    dst->Canvas()->Brush()->SetColor(clBlue);
    // With cmEmboss the brush colour lands where the mask is white, and black mask pixels leave
    // the destination as it was.
    dst->Canvas()->SetCopyMode(cmEmboss);
    dst->Canvas()->CopyRect(Rect(0, 0, 2, 1), mask.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(dst->Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(dst->Canvas()->Pixel(1, 0), clBlue);
}

TEST(Canvas, NeedsAHandleAndClipsToTheBitmap)
{
    TCanvas bare;
    // A canvas not attached to any bitmap or device has no handle, so both asking for it and
    // drawing raise EInvalidOperation.
    EXPECT_THROW(bare.Handle(), EInvalidOperation);
    EXPECT_THROW(bare.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    auto b = FilledBitmap(7, 5, clWhite);
    // A bitmap's canvas clips to the whole bitmap.
    EXPECT_EQ(b->Canvas()->ClipRect(), Rect(0, 0, 7, 5));
}

TEST(Canvas, LockKeepsOtherThreadsOut)
{
    auto b = FilledBitmap(2, 2, clWhite);
    TCanvas* c = b->Canvas();
    c->Lock();
    c->Lock(); // recursive for its own thread
    // LockCount counts nested locks from the owning thread.
    EXPECT_EQ(c->LockCount(), 2);
    std::atomic<bool> got{true};
    // Another thread's TryLock fails while this thread holds the lock.
    std::thread([&] { got = c->TryLock(); }).join();
    EXPECT_FALSE(got);
    c->Unlock();
    c->Unlock();
    // After both Unlocks another thread can take the lock, and releases it again.
    std::thread([&] {
        got = c->TryLock();
        if (got)
            c->Unlock();
    }).join();
    EXPECT_TRUE(got);
}

TEST(Colors, SystemColoursResolveThroughTheSystem)
{
    // System colour constants convert through GetSysColor, so their RGB depends on the running
    // system.
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<int32_t>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(ColorToRGB(clGradientActiveCaption), static_cast<int32_t>(GetSysColor(COLOR_GRADIENTACTIVECAPTION)));
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToRGB(0x020000FF), 0x0000FF); // palette-relative flag
    int64_t v = 0;
    // Form data stores colours by name; these calls convert between names and values both ways.
    ASSERT_TRUE(IdentToInteger("TColor", "clBtnFace", v)); // form data reads colour names
    EXPECT_EQ(v, clBtnFace);
    std::string name;
    ASSERT_TRUE(IntegerToIdent("TColor", clRed, name));
    EXPECT_EQ(name, "clRed");
}

TEST(Colors, FontPenBrushArePublished)
{
    TFont f;
    const TPropInfo* style = TFont::StaticClass()->FindProperty("Style");
    ASSERT_NE(style, nullptr);
    // The property is set through the class's type information with the set packed as bits.
    style->setOrd(&f, TFontStyles{fsBold, fsItalic}.Bits());
    EXPECT_TRUE(f.Style().Contains(fsItalic));
    TFont::StaticClass()->FindProperty("Name")->setStr(&f, "Arial");
    EXPECT_EQ(f.Name(), "Arial");
    TFont::StaticClass()->FindProperty("Size")->setOrd(&f, 10);
    EXPECT_EQ(f.Size(), 10);
    // The test expects EASTEUROPE_CHARSET as the font's charset after the three property writes.
    EXPECT_EQ(f.Charset(), EASTEUROPE_CHARSET);
    for (const char* n : {"Color", "Mode", "Style", "Width"})
        EXPECT_NE(TPen::StaticClass()->FindProperty(n), nullptr) << n;
    for (const char* n : {"Color", "Style"})
        EXPECT_NE(TBrush::StaticClass()->FindProperty(n), nullptr) << n;
    HFONT h = CreateFontHandle("Arial", 10, {fsBold});
    ASSERT_NE(h, nullptr);
    TFont adopted;
    // Adopting a font handle reads its name and style back from it.
    adopted.SetHandle(h);
    EXPECT_EQ(adopted.Name(), "Arial");
    EXPECT_TRUE(adopted.Style().Contains(fsBold));
    EXPECT_FALSE(DefaultGuiFontName().empty());
}

} // namespace
