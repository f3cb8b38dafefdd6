// The clipboard object on the real clipboard: text, a bitmap with its palette, registered formats, nesting, and a
// clipboard that another window keeps open.
#include "platform/services/clipboard.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"
#include "platform/services/service_errors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// q % 2 picks the right half and q / 2 the lower half of the 8x6 bitmap, so each colour fills one
// 4x3 quadrant. Red is top-left, lime top-right, blue bottom-left and white bottom-right.
void PaintQuadrants(TBitmap& b)
{
    const TColor colors[4] = {clRed, clLime, clBlue, clWhite};
    for (int q = 0; q < 4; ++q) {
        b.Canvas()->Brush()->SetColor(colors[q]);
        b.Canvas()->FillRect(Rect(q % 2 ? 4 : 0, q / 2 ? 3 : 0, q % 2 ? 8 : 4, q / 2 ? 6 : 3));
    }
}

// Black and the four colours of the quadrants.
HPALETTE QuadrantPalette()
{
    // LOGPALETTE declares only one entry, so this struct has the same header followed by five
    // entries inline. Each PALETTEENTRY is red, green, blue, flags.
    struct {
        WORD version = 0x300, count = 5;
        PALETTEENTRY entries[5] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
    } log;
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
}

} // namespace

TEST(Clipboard, TextRoundTripReplacesWhatWasThere)
{
    // Each SetAsText replaces what the clipboard held, so only the second text is read back, CRLF
    // and Czech letters intact.
    Clipboard()->SetAsText("stará");
    Clipboard()->SetAsText("Příliš žluťoučký kůň\r\núpěl ďábelské ódy");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(Clipboard()->AsText(), "Příliš žluťoučký kůň\r\núpěl ďábelské ódy");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
    // An empty clipboard reads as an empty string instead of throwing.
    EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST(Clipboard, BitmapWithPaletteRoundTrip)
{
    TBitmap b;
    b.SetSize(8, 6);
    PaintQuadrants(b);
    // The painted bitmap is turned into 8 bits with a palette, so the clipboard gets both
    // CF_BITMAP and CF_PALETTE.
    b.SetPixelFormat(pf8bit);
    b.SetPalette(QuadrantPalette());
    ASSERT_NE(b.Palette(), nullptr);
    Clipboard()->Assign(b);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_PALETTE));

    TBitmap back;
    Clipboard()->GetBitmap(back);
    EXPECT_EQ(back.Width(), 8);
    EXPECT_EQ(back.Height(), 6);
    EXPECT_NE(back.Palette(), nullptr);
    // One corner pixel of each quadrant is checked: (0,0), (7,0), (0,5) and (7,5).
    EXPECT_EQ(back.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(back.Canvas()->Pixel(7, 0), clLime);
    EXPECT_EQ(back.Canvas()->Pixel(0, 5), clBlue);
    EXPECT_EQ(back.Canvas()->Pixel(7, 5), clWhite);

    TPicture picture;
    Clipboard()->GetPicture(picture);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixel(7, 5), clWhite);

    // With only text on the clipboard, GetPicture throws with the Czech message and leaves the
    // picture's earlier bitmap in place.
    Clipboard()->SetAsText("žádný obrázek");
    try {
        Clipboard()->GetPicture(picture);
        ADD_FAILURE() << "no exception";
    } catch (const EClipboardException& e) {
        EXPECT_EQ(e.Message(), "Schránka neobsahuje obrázek ani jiná data, která lze vložit.");
    }
    EXPECT_EQ(picture.Width(), 8); // the picture is kept
}

TEST(Clipboard, RegisteredFormatsAndSeveralFormatsInOneOpen)
{
    // The same name gives the same id each time, in the range Windows keeps for registered
    // formats.
    const UINT gif = TClipboard::RegisterFormat("GIF Image");
    EXPECT_EQ(gif, TClipboard::RegisterFormat("GIF Image"));
    EXPECT_GE(gif, 0xC000u);

    // Open is nested, so the clipboard stays open until the second Close. Both formats are set in
    // one opening and the text is added next to the GIF bytes.
    Clipboard()->Open();
    Clipboard()->Open(); // nested
    Clipboard()->SetBuffer(gif, "GIF89a", 6);
    Clipboard()->SetAsText("popis"); // the same Open adds, it does not replace
    Clipboard()->Close();
    Clipboard()->Close();
    EXPECT_TRUE(Clipboard()->HasFormat(gif));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    const std::vector<uint8_t> bytes = Clipboard()->GetBuffer(gif);
    // The buffer may come back longer than the bytes stored, so only the first six are compared.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    bool listed = false;
    for (int i = 0; i < Clipboard()->FormatCount(); ++i)
        listed = listed || Clipboard()->Formats(i) == gif;
    EXPECT_TRUE(listed);
}

TEST(Clipboard, HeldByAnotherWindowIsACzechMessageAndChangesNothing)
{
    Clipboard()->SetAsText("původní");
    std::atomic<bool> holding{false}, release{false};
    // The other thread holds the clipboard through its own message-only window until release is
    // set. Both branches set holding, so the wait below ends even if OpenClipboard fails.
    std::thread other([&] {
        HWND w = CreateWindowExW(0, L"STATIC", L"jiný program", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (OpenClipboard(w)) {
            holding = true;
            while (!release)
                Sleep(5);
            CloseClipboard();
        } else {
            holding = true;
        }
        DestroyWindow(w);
    });
    while (!holding)
        Sleep(5);
    try {
        Clipboard()->SetAsText("nová");
        ADD_FAILURE() << "no exception";
    } catch (const EClipboardException& e) {
        EXPECT_EQ(e.Message(), "Schránku právě používá jiný program. Zavřete ho nebo to zkuste znovu za chvíli.");
    }
    release = true;
    // The thread is joined before the read, so its window has closed the clipboard by then.
    other.join();
    // The refused SetAsText left the earlier text unchanged.
    EXPECT_EQ(Clipboard()->AsText(), "původní");
}
