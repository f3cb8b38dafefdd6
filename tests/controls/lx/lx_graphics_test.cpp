// Bitmap helpers on memory bitmaps: transparent copies, cells, the two-colour brush, embossing.
#include <gtest/gtest.h>

#include <memory>

#include "controls/lx/lx_cursors.h"
#include "controls/lx/lx_graphics.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/imglist.h"
#include "platform/controls/testing.h"
#include "platform/rtl/exceptions.h"

namespace {

// Reads one pixel straight from the bitmap canvas's device context, so the result is a COLORREF
// that compares directly with RGB values.
COLORREF Pixel(TBitmap& b, int x, int y)
{
    return GetPixel(b.Canvas()->Handle(), x, y);
}

// Builds a w x h 24-bit bitmap with every pixel set to one colour. At 24 bits each colour is
// stored exactly, so a later pixel read compares equal to the colour that was set.
std::unique_ptr<TBitmap> Filled(int w, int h, COLORREF color)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(b->Canvas()->Handle(), x, y, color);
    return b;
}

// Magenta is the picture background the transparent copies must leave out. Green marks destination
// pixels that must stay untouched.
constexpr COLORREF kMagenta = RGB(255, 0, 255), kRed = RGB(200, 0, 0), kGreen = RGB(0, 128, 0);

TEST(LxBitmaps, TransparentCopyLeavesTheKeyColourOut)
{
    // A 4 x 4 picture: magenta with a red cross; its bottom-left pixel is magenta.
    auto picture = Filled(4, 4, kMagenta);
    // Painting row 1 and column 1 red makes picture pixel (x,y) red exactly when x or y is 1.
    // Every other pixel, including the bottom-left (0,3), stays magenta.
    for (int i = 0; i < 4; ++i) {
        SetPixel(picture->Canvas()->Handle(), i, 1, kRed);
        SetPixel(picture->Canvas()->Handle(), 1, i, kRed);
    }
    auto dest = Filled(8, 8, kGreen);
    DrawBitmapTransparent(dest->Canvas(), 2, 2, picture.get(), clDefault);
    EXPECT_EQ(Pixel(*dest, 2, 2), kGreen); // magenta left out
    // Destination (3,2) is picture (1,0), on the red column; destination (5,3) is picture (3,1),
    // on the red row.
    EXPECT_EQ(Pixel(*dest, 3, 2), kRed);
    EXPECT_EQ(Pixel(*dest, 5, 3), kRed);
    // Destination (5,5) is picture (3,3), which is magenta, so the green beneath shows.
    EXPECT_EQ(Pixel(*dest, 5, 5), kGreen);
    EXPECT_EQ(Pixel(*dest, 0, 0), kGreen); // outside untouched

    // Stretched twice as large, the mask stays on the picture.
    auto big = Filled(8, 8, kGreen);
    StretchBitmapTransparent(big->Canvas(), picture.get(), clDefault, 0, 0, 8, 8, 0, 0, 0, 0);
    EXPECT_EQ(Pixel(*big, 0, 0), kGreen);
    // Each picture pixel covers 2 x 2 destination pixels. So (0,2) and (7,3) both come from row 1
    // of the picture, and (7,7) comes from the magenta corner (3,3).
    EXPECT_EQ(Pixel(*big, 0, 2), kRed);
    EXPECT_EQ(Pixel(*big, 7, 3), kRed);
    EXPECT_EQ(Pixel(*big, 7, 7), kGreen);

    // clNone: a plain copy.
    auto plain = Filled(4, 4, kGreen);
    DrawBitmapTransparent(plain->Canvas(), 0, 0, picture.get(), clNone);
    // With clNone even the magenta corner is copied over the green.
    EXPECT_EQ(Pixel(*plain, 0, 0), kMagenta);
}

TEST(LxBitmaps, CellsTwoColourBrushAndEmbossing)
{
    // 3 columns x 2 rows of 2 x 2 cells, each filled with its own index as its red value.
    auto strip = Filled(6, 4, 0);
    for (int cell = 0; cell < 6; ++cell)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                SetPixel(strip->Canvas()->Handle(), (cell % 3) * 2 + x, (cell / 3) * 2 + y, RGB(cell * 40, 0, 0));
    TBitmap cell;
    // The strip holds 3 columns and 2 rows, so cell 4 is column 4 % 3 = 1, row 4 / 3 = 1. That is
    // pixels x 2..3, y 2..3, with red 4 * 40 = 160.
    AssignBitmapCell(strip.get(), &cell, 3, 2, 4);
    EXPECT_EQ(cell.Width(), 2);
    EXPECT_EQ(cell.Height(), 2);
    EXPECT_EQ(Pixel(cell, 1, 1), RGB(160, 0, 0));
    AssignBitmapCell(strip.get(), &cell, 3, 2, -3); // a negative index is the first cell
    // Cell 0 has red 0 * 40, which is black.
    EXPECT_EQ(Pixel(cell, 0, 0), RGB(0, 0, 0));

    // The unique_ptr takes ownership of the returned brush bitmap.
    std::unique_ptr<TBitmap> brush(CreateTwoColorsBrush(TColor(kRed), TColor(kGreen)));
    // The pattern alternates by pixel: where x + y is even the second colour shows, and where it
    // is odd the first. For example (7,6) sums to 13 and is red.
    EXPECT_EQ(Pixel(*brush, 0, 0), kGreen);
    EXPECT_EQ(Pixel(*brush, 1, 1), kGreen);
    EXPECT_EQ(Pixel(*brush, 0, 2), kGreen);
    EXPECT_EQ(Pixel(*brush, 1, 0), kRed);
    EXPECT_EQ(Pixel(*brush, 7, 6), kRed);

    // One black pixel on white: the highlight lands at (+1,+1), the shadow on the pixel itself.
    auto dot = Filled(4, 4, RGB(255, 255, 255));
    SetPixel(dot->Canvas()->Handle(), 1, 1, RGB(0, 0, 0));
    const COLORREF back = RGB(192, 192, 192), light = RGB(255, 255, 0), shadow = RGB(0, 0, 128);
    // With clBlack passed, the single black pixel at (1,1) is the one drawn as shadow with the
    // highlight beside it.
    std::unique_ptr<TBitmap> disabled(
        CreateDisabledBitmapEx(dot.get(), clBlack, TColor(back), TColor(light), TColor(shadow), true));
    EXPECT_EQ(Pixel(*disabled, 1, 1), shadow);
    EXPECT_EQ(Pixel(*disabled, 2, 2), light);
    // The white background does not carry over: every other pixel, such as (0,0) and (3,1), takes
    // the back colour.
    EXPECT_EQ(Pixel(*disabled, 0, 0), back);
    EXPECT_EQ(Pixel(*disabled, 3, 1), back);
}

TEST(LxBitmaps, ParentBackgroundAndEarlierSiblingsShowThrough)
{
    TForm* form = NewForm<TForm>(nullptr);
    // Frees the form when the test's scope ends, whichever check fails.
    struct Free {
        TForm* f;
        ~Free() { f->Free(); }
    } free{form};
    form->SetColor(TColor(kGreen));
    form->SetBounds(0, 0, 200, 150);
    auto shape = [form](int left, COLORREF color) {
        auto* s = new TShape(form);
        s->SetParent(form);
        s->SetBounds(left, 10, 20, 20);
        s->Brush()->SetColor(TColor(color));
        // A clear pen leaves each shape a flat brush fill with no outline.
        s->Pen()->SetStyle(psClear);
        return s;
    };
    shape(0, kRed); // before the control, overlapping its left half
    auto* control = shape(10, kMagenta); // the transparent control itself
    shape(20, RGB(0, 0, 255)); // after it: never painted under it
    form->HandleNeeded();
    // An unlikely colour fills the bitmap first, so any pixel the call left unpainted would show
    // up.
    auto under = Filled(20, 20, RGB(1, 2, 3));
    PaintParentBackground(control, under->Canvas());
    // The bitmap maps to form x 10..29. Pixel 5 is form x 15, inside the earlier red shape
    // (0..19). Pixel 15 is form x 25, where only the later blue shape lies, so the form's green
    // shows.
    EXPECT_EQ(Pixel(*under, 5, 5), kRed);
    EXPECT_EQ(Pixel(*under, 15, 5), kGreen);
    // The paint-copy state is cleared again on both the control and its parent after the call.
    EXPECT_FALSE(control->ControlState().Contains(csPaintCopy));
    EXPECT_FALSE(form->ControlState().Contains(csPaintCopy));
}

TEST(LxBitmaps, ImageListDrawnDisabled)
{
    // One 4 x 4 image: a red 2 x 2 square on magenta, magenta being the mask colour.
    TCustomImageList images(4, 4);
    auto image = Filled(4, 4, kMagenta);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            SetPixel(image->Canvas()->Handle(), x, y, kRed);
    images.AddMasked(image.get(), TColor(kMagenta));
    auto dest = Filled(8, 8, kGreen);
    // A yellow brush is set first, so the last check can show that the call leaves the canvas
    // brush colour as it found it.
    dest->Canvas()->Brush()->SetColor(clYellow);
    const COLORREF light = RGB(255, 255, 255), grey = RGB(128, 128, 128);
    ImageListDrawDisabled(&images, dest->Canvas(), 2, 2, 0, TColor(light), TColor(grey), true);
    // The red square covers image (1,1) to (2,2), which land at destination (3,3) to (4,4) in
    // grey.
    EXPECT_EQ(Pixel(*dest, 3, 3), grey);
    EXPECT_EQ(Pixel(*dest, 4, 4), grey);
    EXPECT_EQ(Pixel(*dest, 5, 5), light); // the highlight shows where the grey does not cover it
    EXPECT_EQ(Pixel(*dest, 2, 2), kGreen); // the image's transparent part stays
    EXPECT_EQ(dest->Canvas()->Brush()->Color(), clYellow);
}

TEST(LxWindowUtils, NotImplementedTellsTheUserAndEndsTheOperation)
{
    TScriptedUser user;
    // The scripted user expects exactly this message box and answers OK. Done and an empty
    // Unexpected list below show the box came once and nothing else was asked.
    user.AnswerMessageBox("Funkce ještě není implementovaná", IDOK);
    // The hourglass set here lets the last check show that the call puts the screen cursor back to
    // the default.
    Screen()->SetCursor(crHourGlass);
    EXPECT_THROW(NotImplemented(), EAbort);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST(LxWindowUtils, KillMessagePostsWmQuitAgainAndMemoryHelpers)
{
    MSG m;
    // The queue is drained, so the later peek can only find the WM_QUIT under test.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {}
    PostQuitMessage(17);
    // The peek below finds WM_QUIT again with wParam 17, so the quit request and its exit code
    // survive KillMessage.
    KillMessage(nullptr, WM_QUIT);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 17u);

    EXPECT_EQ(AllocMemo(0), nullptr);
    void* p = AllocMemo(64);
    ASSERT_NE(p, nullptr);
    unsigned char zeros[64] = {};
    // The fresh block compares equal to 64 zero bytes, so AllocMemo hands it out zeroed.
    EXPECT_TRUE(CompareMem(p, zeros, 64));
    // Changing only the last byte shows CompareMem checks all 64 bytes.
    static_cast<unsigned char*>(p)[63] = 1;
    EXPECT_FALSE(CompareMem(p, zeros, 64));
    FreeMemo(p);
    // FreeMemo also sets the caller's pointer to null.
    EXPECT_EQ(p, nullptr);
}

TEST(LxCursors, InstalledFromTheProgramsResourcesAtStartUp)
{
    struct Case {
        TCursor cursor;
        DWORD hotX, hotY;
    } cases[] = {{crHand, 5, 0}, {crDragHand, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        HCURSOR h = Screen()->Cursors(c.cursor);
        ASSERT_NE(h, nullptr);
        EXPECT_NE(h, Screen()->Cursors(crDefault));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(h, &info));
        // fIcon false means the handle is a cursor and its hotspot fields apply.
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, c.hotX);
        EXPECT_EQ(info.yHotspot, c.hotY);
        // GetIconInfo creates bitmaps the caller must delete. A monochrome cursor has no colour
        // bitmap, hence the null check.
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
    }
}

} // namespace
