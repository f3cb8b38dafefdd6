// Fonts, colours and pictures as form data set and store them.
#include "gdi_support.h"

#include "platform/classes/formdata.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

// A component holding what forms hold: a colour, a font, a picture and a glyph.
class TGfxHolder : public TComponent {
    DECLARE_CLASS(TGfxHolder, TComponent)
public:
    explicit TGfxHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // Publish maps each name used in form text to accessors, and Color gets a setter with
    // clBtnFace passed as its default. Font, Picture and Glyph get only getters, so reading text
    // sets sub-properties such as Font.Name or Picture.Data on objects the holder already has.
    static void Publish(TPublisher<TGfxHolder>& p)
    {
        p.Color("Color", &TGfxHolder::Color, &TGfxHolder::SetColor, clBtnFace);
        p.Object("Font", &TGfxHolder::Font);
        p.Object("Picture", &TGfxHolder::Picture);
        p.Object("Glyph", &TGfxHolder::Glyph);
    }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TFont* Font() const { return font_.get(); }
    TPicture* Picture() const { return picture_.get(); }
    TBitmap* Glyph() const { return glyph_.get(); }

private:
    TColor color_ = clBtnFace;
    // Each graphic object is made with the holder and owned by it, so the getters never return
    // null and every published sub-property has a target.
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::unique_ptr<TPicture> picture_ = std::make_unique<TPicture>();
    std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
};
IMPLEMENT_CLASS(TGfxHolder)

namespace {

TEST(FormData, SetsFontsAndColoursByName)
{
    TGfxHolder h(nullptr);
    // Font.Color is given in hex as $00FF00, yet it reads as clLime and is written back by that
    // name, as checked below.
    ReadComponentFromText("object H: TGfxHolder\n"
                          "  Color = clRed\n"
                          "  Font.Name = 'Arial'\n"
                          "  Font.Style = [fsBold, fsUnderline]\n"
                          "  Font.Color = $00FF00\n"
                          "  Font.Height = -13\n"
                          "end\n",
                          &h);
    EXPECT_EQ(h.Color(), clRed);
    EXPECT_EQ(h.Font()->Name(), "Arial");
    EXPECT_EQ(h.Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(h.Font()->Color(), clLime);
    EXPECT_EQ(h.Font()->Height(), -13);
    const std::string text = WriteComponentToText(&h);
    EXPECT_NE(text.find("Color = clRed"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Color = clLime"), std::string::npos) << text;
    EXPECT_NE(text.find("fsBold"), std::string::npos) << text;
    // An unknown colour name makes the read throw EFilerError.
    EXPECT_THROW(ReadComponentFromText("object H: TGfxHolder\n  Color = clPink\nend\n", &h), EFilerError);
}

TEST(FormData, StoresPicturesAndGlyphsAsData)
{
    TGfxHolder h(nullptr);
    // The JPEG goes into Picture and the 4-bit BMP into Glyph, and writing must store each one as
    // a binary Data property.
    h.Picture()->LoadFromFile(FixturePath("quad.jpg"));
    h.Glyph()->LoadFromFile(FixturePath("quad4.bmp"));
    const std::string text = WriteComponentToText(&h);
    EXPECT_NE(text.find("Picture.Data"), std::string::npos) << text;
    EXPECT_NE(text.find("Glyph.Data"), std::string::npos) << text;

    TGfxHolder back(nullptr);
    ReadComponentFromText(text, &back);
    // The stored data keeps the picture's format and not just its pixels. ASSERT stops the test
    // here, before the picture is used further.
    ASSERT_NE(dynamic_cast<TJPEGImage*>(back.Picture()->Graphic()), nullptr);
    EXPECT_EQ(back.Picture()->Width(), 16);
    EXPECT_EQ(back.Glyph()->Canvas()->Pixel(15, 0), clLime);
    EXPECT_EQ(back.Glyph()->PixelFormat(), pf4bit);
}

TEST(FormData, BitmapsComeFromResources)
{
    TBitmap b;
    // GetModuleHandleW(nullptr) names the test executable, so TESTBMP and resource 101 must be
    // linked into it.
    b.LoadFromResourceName(GetModuleHandleW(nullptr), "TESTBMP");
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(b.Canvas()->Pixel(0, 7), clBlue);
    b.LoadFromResourceID(GetModuleHandleW(nullptr), 101);
    EXPECT_EQ(b.PixelFormat(), pf4bit);
    // A failed load throws EResNotFound and leaves the bitmap from resource 101 as it was, so its
    // width is still 16.
    EXPECT_THROW(b.LoadFromResourceName(GetModuleHandleW(nullptr), "NOSUCHBMP"), EResNotFound);
    EXPECT_EQ(b.Width(), 16);
}

} // namespace
