// TIcon, TJPEGImage, TMetafile and TPicture with its format registry.
#include "gdi_support.h"

#include "platform/classes/stream.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Tests the icon, JPEG and metafile graphics and TPicture, which picks a graphic class from the
// file extension through a registry that formats can join and leave. Each test loads fixtures or
// stream bytes, draws the result onto a bitmap from FilledBitmap, and checks pixels, sizes or the
// Czech refusal text carried by EInvalidGraphic. FileBytes reads a fixture whole, so saved streams
// can be compared with it and damaged copies built from it byte by byte. Near compares colours
// channel by channel, because JPEG decoding is lossy. The plug-in test registers its own class and
// unregisters it at the end, since the registry is shared by every test.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares the three 8-bit channels at bit offsets 0, 8 and 16 separately; a and b are near only
// when every channel differs by at most tolerance, so 0x305AC8 and 0x2F5BC9 pass even at tolerance
// 8.
bool Near(TColor a, TColor b, int tolerance = 24)
{
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST(Icon, LoadsTheBestSizeAndSavesTheStreamUnchanged)
{
    TIcon icon;
    // Without a requested size, the loader takes the image that matches the system icon size,
    // which the next line checks against SM_CXICON.
    icon.LoadFromFile(FixturePath("two-sizes.ico"));
    EXPECT_EQ(icon.Width(), GetSystemMetrics(SM_CXICON));
    EXPECT_NE(icon.Handle(), nullptr);
    auto dst = FilledBitmap(32, 32, clWhite);
    dst->Canvas()->Draw(0, 0, &icon);
    EXPECT_EQ(dst->Canvas()->Pixel(16, 16), clBlue); // the 32x32 image is blue, the 16x16 red

    TIcon small;
    // Set before loading, so that the 16x16 image is the one chosen from the directory.
    small.SetRequestedSize(16, 16);
    small.LoadFromFile(FixturePath("two-sizes.ico"));
    EXPECT_EQ(small.Width(), 16);
    TMemoryStream out;
    // Saving the icon that was loaded from the file must give back the file's bytes exactly,
    // directory and both images included.
    icon.SaveToStream(out);
    EXPECT_EQ(
        std::vector<uint8_t>(static_cast<uint8_t*>(out.Memory()), static_cast<uint8_t*>(out.Memory()) + out.Size()),
        FileBytes(FixturePath("two-sizes.ico")));
}

TEST(Icon, RoundTripsAnIconMadeFromAHandle)
{
    // 16x16: a red square, transparent on its left half.
    auto color = FilledBitmap(16, 16, clRed);
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 8, 16));
    color->Canvas()->Brush()->SetColor(clBlack);
    color->Canvas()->FillRect(Rect(0, 0, 8, 16));
    // fIcon is TRUE and the hotspot is zero; where the mask is white and the colour black, the
    // icon is transparent, so its left half shows the blue target below.
    ICONINFO info{TRUE, 0, 0, mask.Handle(), color->Handle()};
    HICON h = CreateIconIndirect(&info);
    ASSERT_NE(h, nullptr);
    TIcon icon;
    icon.SetHandle(h);
    EXPECT_EQ(icon.Width(), 16);
    TMemoryStream s;
    icon.SaveToStream(s);
    s.SetPosition(0);
    TIcon back;
    back.SetRequestedSize(16, 16);
    // Reloading asks for 16x16, so the saved image is taken at its own size.
    back.LoadFromStream(s);
    auto dst = FilledBitmap(16, 16, clBlue);
    dst->Canvas()->Draw(0, 0, &back);
    EXPECT_EQ(dst->Canvas()->Pixel(2, 2), clBlue);
    EXPECT_EQ(dst->Canvas()->Pixel(12, 2), clRed);
    // An icon's size comes from its image, so setting the width throws instead of resizing.
    EXPECT_THROW(back.SetWidth(3), EInvalidGraphicOperation);
}

TEST(Icon, RefusesALyingDirectory)
{
    TIcon icon;
    // The fixture's directory is refused, and the icon must still be empty afterwards.
    EXPECT_THROW(icon.LoadFromFile(FixturePath("lying-count.ico")), EInvalidGraphic);
    EXPECT_TRUE(icon.Empty());
    // A bitmap handed to an icon is refused as well.
    EXPECT_THROW(icon.LoadFromFile(FixturePath("quad24.bmp")), EInvalidGraphic);
}

TEST(Jpeg, DecodesScalesAndEncodes)
{
    TJPEGImage jpeg;
    // quad.jpg is 16x8; the points checked below sit in its red, lime and blue parts.
    jpeg.LoadFromFile(FixturePath("quad.jpg"));
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);
    auto dst = FilledBitmap(16, 8, clBlack);
    dst->Canvas()->Draw(0, 0, &jpeg);
    EXPECT_TRUE(Near(dst->Canvas()->Pixel(2, 1), clRed));
    EXPECT_TRUE(Near(dst->Canvas()->Pixel(13, 1), clLime));
    EXPECT_TRUE(Near(dst->Canvas()->Pixel(2, 6), clBlue));
    // jsHalf halves both the reported width and the decoded bitmap, from 16 to 8.
    jpeg.SetScale(jsHalf);
    EXPECT_EQ(jpeg.Width(), 8);
    EXPECT_EQ(jpeg.Bitmap()->Width(), 8);
    jpeg.SetGrayscale(true);
    // Grayscale decoding yields an 8-bit bitmap.
    EXPECT_EQ(jpeg.Bitmap()->PixelFormat(), pf8bit);

    // A bitmap compressed and read back.
    auto src = FilledBitmap(16, 16, 0x305AC8);
    TJPEGImage made;
    made.Assign(src.get());
    // Quality 95 keeps the flat colour close enough for the tighter tolerance of 8 below.
    made.SetCompressionQuality(95);
    TMemoryStream s;
    made.SaveToStream(s);
    s.SetPosition(0);
    TJPEGImage back;
    back.LoadFromStream(s);
    TBitmap decoded;
    decoded.Assign(&back);
    EXPECT_TRUE(Near(decoded.Canvas()->Pixel(8, 8), 0x305AC8, 8));
}

TEST(Jpeg, BadDataAndPicturesPastTheCapRaiseAtLoadingInCzech)
{
    // The fixture with its frame header claiming 65500 x 65500: the size alone is read at loading.
    std::vector<uint8_t> huge = FileBytes(FixturePath("quad.jpg"));
    // Finds the first baseline or progressive frame header (FF C0 or FF C2); the bound keeps index
    // i + 8 inside the vector.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
            // Bytes i+5,i+6 hold the height and i+7,i+8 the width, big-endian, so FF DC in each
            // gives 65500 by 65500, about 4.3 billion points, far over the cap.
            huge[i + 5] = huge[i + 7] = 0xFF;
            huge[i + 6] = huge[i + 8] = 0xDC;
            break;
        }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"text", FileBytes(FixturePath("not-a-jpeg.jpg")), "Obrázek JPEG nelze načíst: soubor není obrázek JPEG"},
        {"bitmap", FileBytes(FixturePath("quad24.bmp")), "Obrázek JPEG nelze načíst: soubor není obrázek JPEG"},
        {"past the cap", huge,
         "Obrázek JPEG nelze načíst: obrázek je příliš velký (65500 × 65500 bodů, program zobrazí nejvýše 67 "
         "milionů bodů)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJPEGImage jpeg;
        try {
            // Each case loads from a stream, so the bytes need no file.
            TStringStream stream(std::string(c.bytes.begin(), c.bytes.end()));
            jpeg.LoadFromStream(stream);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A refused load leaves the JPEG empty.
        EXPECT_TRUE(jpeg.Empty());
    }
}

TEST(Metafile, EnhancedAndPlaceableRoundTrips)
{
    // 10x10 units of 0.01 mm per pixel-ish: a red rectangle over the whole frame.
    HDC ref = GetDC(nullptr);
    // A reference DC from the screen sets the metafile's resolution; with no file name, the
    // picture stays in memory.
    HDC mf = CreateEnhMetaFileW(ref, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, ref);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 20, 20};
    FillRect(mf, &r, red);
    DeleteObject(red);
    TMetafile meta;
    meta.SetHandle(CloseEnhMetaFile(mf));
    ASSERT_FALSE(meta.Empty());
    EXPECT_GT(meta.Width(), 0);
    // Each pass saves in one form and reads it back; an enhanced stream starts with record type 1,
    // and the placeable form starts with its fixed key.
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced);
        meta.SetEnhanced(enhanced);
        TMemoryStream s;
        meta.SaveToStream(s);
        uint32_t first = 0;
        std::memcpy(&first, s.Memory(), 4);
        EXPECT_EQ(first, enhanced ? 1u : 0x9AC6CDD7u);
        s.SetPosition(0);
        TMetafile back;
        back.LoadFromStream(s);
        EXPECT_EQ(back.Enhanced(), enhanced);
        // The width is allowed to drift by 2 across the round trip.
        EXPECT_NEAR(back.Width(), meta.Width(), 2);
        auto dst = FilledBitmap(20, 20, clWhite);
        dst->Canvas()->StretchDraw(Rect(0, 0, 20, 20), &back);
        EXPECT_EQ(dst->Canvas()->Pixel(10, 10), clRed);
    }
    TMetafile bad;
    TStringStream junk(std::string(64, 'x'));
    // 64 bytes of 'x' match neither form, so loading throws.
    EXPECT_THROW(bad.LoadFromStream(junk), EInvalidGraphic);
}

TEST(Picture, ChoosesTheFormatByExtension)
{
    TPicture p;
    int changes = 0;
    // Counts OnChange calls; the three loads below fire it once each.
    p.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    struct Case {
        const char* file;
        const char* cls;
    };
    for (const Case& k :
         {Case{"quad24.bmp", "TBitmap"}, Case{"two-sizes.ico", "TIcon"}, Case{"quad.jpg", "TJPEGImage"}}) {
        p.LoadFromFile(FixturePath(k.file));
        ASSERT_NE(p.Graphic(), nullptr);
        EXPECT_EQ(p.Graphic()->ClassName(), k.cls);
    }
    EXPECT_EQ(changes, 3);
    // The width is that of the last graphic loaded, the 16-pixel-wide quad.jpg.
    EXPECT_EQ(p.Width(), 16);
    // Failures leave the picture as it was.
    EXPECT_THROW(p.LoadFromFile(FixturePath("not-a-jpeg.jpg")), EInvalidGraphic);
    // A file with an extension that no format is registered for is refused too.
    EXPECT_THROW(p.LoadFromFile(FixturePath("make-fixtures.sh")), EInvalidGraphic);
    EXPECT_EQ(p.Graphic()->ClassName(), "TJPEGImage");
    // Bitmap replaces another kind.
    p.Bitmap()->SetSize(2, 2);
    EXPECT_EQ(p.Graphic()->ClassName(), "TBitmap");
}

TEST(Picture, AssignsCopiesAndStoresFormData)
{
    TPicture a, b;
    a.LoadFromFile(FixturePath("quad24.bmp"));
    // Assign makes a separate graphic with equal content, so a later change to a leaves b alone.
    b.Assign(&a);
    ASSERT_NE(b.Graphic(), a.Graphic());
    EXPECT_TRUE(b.Graphic()->Equals(a.Graphic()));
    a.Bitmap()->Canvas()->SetPixel(0, 0, clBlack);
    EXPECT_EQ(b.Bitmap()->Canvas()->Pixel(0, 0), clRed);

    TMemoryStream s;
    // WriteData and ReadData are the form-storage pair; c gets a bitmap back whose top-right pixel
    // is the fixture's lime.
    b.WriteData(s);
    s.SetPosition(0);
    TPicture c;
    c.ReadData(s);
    ASSERT_NE(c.Bitmap(), nullptr);
    EXPECT_EQ(c.Bitmap()->Canvas()->Pixel(15, 0), clLime);

    UINT format;
    HANDLE data;
    HPALETTE palette;
    // The bitmap is handed out as a clipboard format, data handle and palette, then loaded into d;
    // the data handle is released with DeleteObject once d has loaded it.
    c.SaveToClipboardFormat(format, data, palette);
    TPicture d;
    d.LoadFromClipboardFormat(format, data, palette);
    DeleteObject(data);
    EXPECT_EQ(d.Graphic()->ClassName(), "TBitmap");
    // A format number that no class handles is refused.
    EXPECT_THROW(d.LoadFromClipboardFormat(0xC123, nullptr, nullptr), EInvalidGraphic);
}

TEST(Picture, SavesFilesWholeOrNotAtAll)
{
    const std::string path = std::string(KASOMAT_BINARY_DIR) + "/graphics-saved.bmp";
    TPicture p;
    p.Bitmap()->SetSize(5, 3);
    p.Bitmap()->Canvas()->Brush()->SetColor(clNavy);
    p.Bitmap()->Canvas()->FillRect(Rect(0, 0, 5, 3));
    p.SaveToFile(path);
    TPicture back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Bitmap()->Canvas()->Pixel(4, 2), clNavy);
    std::remove(path.c_str());
    // A path inside a folder that does not exist makes SaveToFile throw EStreamError.
    EXPECT_THROW(p.SaveToFile(std::string(KASOMAT_BINARY_DIR) + "/no-such-folder/x.bmp"), EStreamError);
}

// A format registered later (as the GIF picture will be) takes its extension.
class TTestGraphic : public TBitmap {
public:
    bool loaded = false;
    // Ignores the stream's content and marks the load, which proves that this class was the one
    // created.
    void LoadFromStream(TStream&) override
    {
        loaded = true;
        SetSize(3, 3);
    }
};

TEST(Picture, LaterFormatsPlugIn)
{
    // Registers the extension tst with a filter description, a class name and a factory;
    // GraphicFilter reads from the same registry.
    RegisterFileFormat("tst", "Test pictures", "TTestGraphic", [] { return std::make_unique<TTestGraphic>(); });
    const std::string path = std::string(KASOMAT_BINARY_DIR) + "/graphics-plugin.tst";
    {
        // The block closes the stream, so the byte is on disk before loading.
        std::ofstream(path) << "x";
    }
    TPicture p;
    p.LoadFromFile(path);
    auto* g = dynamic_cast<TTestGraphic*>(p.Graphic());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->loaded);
    EXPECT_NE(GraphicFilter().find("*.tst"), std::string::npos);
    // Once the class is unregistered, the extension is unknown again and loading throws.
    UnregisterGraphicClass("TTestGraphic");
    EXPECT_THROW(p.LoadFromFile(path), EInvalidGraphic);
    std::remove(path.c_str());
}

} // namespace
