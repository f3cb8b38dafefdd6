// The image list: masked strips, drawing enabled and disabled into bitmaps, editing, resources, form data.
#include "extctrls_test_support.h"
#include "platform/classes/formdata.h"
#include "platform/controls/imglist.h"
#include "platform/graphics/icon.h"

#include <gtest/gtest.h>

namespace {

// A strip of Count 8 × 8 images on a fuchsia key colour: image i has a 4 × 4 square at (2, 2) in Colors[i].
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> Colors)
{
    // Each image is 8 × 8, so the strip is 8n wide and 8 high. For three colours that is 24 × 8,
    // and image 1's square covers x 10 to 13 and y 2 to 5.
    int n = static_cast<int>(Colors.size());
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(8 * n, 8);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 8 * n, 8));
    int i = 0;
    for (TColor color : Colors) {
        c->Brush()->SetColor(color);
        c->FillRect(Rect(8 * i + 2, 2, 8 * i + 6, 6));
        ++i;
    }
    return b;
}

// Makes a 10 × 10 24-bit target filled with background, so any pixel that Draw leaves alone keeps
// that colour.
std::unique_ptr<TBitmap> Canvas8(TColor background)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(10, 10);
    b->Canvas()->Brush()->SetColor(background);
    b->Canvas()->FillRect(Rect(0, 0, 10, 10));
    return b;
}

TEST(ImageList, MaskedStripGivesOneImagePerWidthAndDrawsThroughItsMask)
{
    TImageList list(8, 8);
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    auto strip = Strip({clRed, clBlue, clLime});
    // AddMasked returns the index of the first image it added. The 24-pixel strip is cut into
    // three images, and the list fires one OnChange for the whole strip.
    EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(changes, 1);
    // The caller's bitmap is left as it was.
    EXPECT_EQ(strip->Canvas()->Pixel(0, 0), clFuchsia);
    for (int i = 0; i < 3; ++i) {
        auto target = Canvas8(clGray);
        // Drawn at (1, 1), the square lands on 3 to 6, so (4, 4) lies inside it. (1, 1) and (8, 8)
        // are image pixels (0, 0) and (7, 7), which are fuchsia and so masked out.
        list.Draw(target->Canvas(), 1, 1, i);
        TColor expected = i == 0 ? clRed : i == 1 ? clBlue : clLime;
        EXPECT_EQ(target->Canvas()->Pixel(4, 4), expected) << i;
        EXPECT_EQ(target->Canvas()->Pixel(1, 1), clGray) << i; // masked out: background stays
        EXPECT_EQ(target->Canvas()->Pixel(8, 8), clGray) << i;
    }
    // clDefault takes the bottom-left pixel as the mask colour; indexes outside draw nothing.
    EXPECT_EQ(list.AddMasked(Strip({clYellow}).get(), clDefault), 3);
    auto target = Canvas8(clGray);
    list.Draw(target->Canvas(), 0, 0, 3);
    EXPECT_EQ(target->Canvas()->Pixel(0, 0), clGray);
    EXPECT_EQ(target->Canvas()->Pixel(3, 3), clYellow);
    auto untouched = Canvas8(clGray);
    // Index 4 equals Count and -1 is below zero; both are outside 0 to 3 and leave the target as
    // it was.
    list.Draw(untouched->Canvas(), 0, 0, 4);
    list.Draw(untouched->Canvas(), 0, 0, -1);
    EXPECT_EQ(untouched->Canvas()->Pixel(3, 3), clGray);
}

// Drawing with the enabled argument false does not paint the image's colours. The opaque square is
// drawn in the highlight colour one pixel down and right, and then in the shadow colour at its own
// place.
TEST(ImageList, DisabledLookIsEmbossedInHighlightAndShadow)
{
    TImageList list(8, 8);
    list.AddMasked(Strip({clNavy}).get(), clFuchsia);
    auto target = Canvas8(clWhite);
    list.Draw(target->Canvas(), 0, 0, 0, false);
    TCanvas* c = target->Canvas();
    // Rgb turns the system colours into the RGB values that Pixel reads back from the bitmap.
    EXPECT_EQ(c->Pixel(3, 3), Rgb(clBtnShadow));
    EXPECT_EQ(c->Pixel(2, 2), Rgb(clBtnShadow));
    // The square covers 2 to 5, so its highlight copy covers 3 to 6, and only (6, 6) keeps the
    // highlight. (2, 2) and (3, 3) show the shadow drawn on top.
    EXPECT_EQ(c->Pixel(6, 6), Rgb(clBtnHighlight)); // the highlight copy, one pixel down and right
    EXPECT_EQ(c->Pixel(0, 0), clWhite);
    EXPECT_EQ(c->Pixel(8, 8), clWhite);
    EXPECT_NE(c->Pixel(4, 4), clNavy);
}

TEST(ImageList, DeleteReplaceMoveAndClearKeepIndexesInOrder)
{
    TImageList list(8, 8);
    list.AddMasked(Strip({clRed, clBlue, clLime}).get(), clFuchsia);
    // Copies one image out with GetBitmap and reads its centre, which lies inside the 4 × 4
    // square.
    auto colourAt = [&](int index) {
        TBitmap b;
        list.GetBitmap(index, &b);
        EXPECT_EQ(b.Width(), 8);
        return b.Canvas()->Pixel(4, 4);
    };
    // Deleting index 0 moves blue from index 1 down to index 0.
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(colourAt(0), clBlue);
    // Replacing keeps the count; only the image at index 1 changes.
    list.ReplaceMasked(1, Strip({clYellow}).get(), clFuchsia);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(colourAt(1), clYellow);
    // In the mask, white marks transparent pixels and black marks opaque ones. The black square at
    // 2 to 5 matches the square in the strip.
    auto mask = std::make_unique<TBitmap>();
    mask->SetMonochrome(true);
    mask->SetSize(8, 8);
    mask->Canvas()->Brush()->SetColor(clWhite); // white: transparent
    mask->Canvas()->FillRect(Rect(0, 0, 8, 8));
    mask->Canvas()->Brush()->SetColor(clBlack);
    mask->Canvas()->FillRect(Rect(2, 2, 6, 6));
    list.Replace(0, Strip({clAqua}).get(), mask.get());
    EXPECT_EQ(colourAt(0), clAqua);
    // With two images, moving 0 to 1 swaps them.
    list.Move(0, 1);
    EXPECT_EQ(colourAt(0), clYellow);
    EXPECT_EQ(colourAt(1), clAqua);
    // Only indexes 0 and 1 exist, so both this Delete and the Replace at -1 throw.
    EXPECT_THROW(list.Delete(2), EInvalidOperation);
    EXPECT_THROW(list.Replace(-1, Strip({clRed}).get(), nullptr), EInvalidOperation);
    TImageList copy(16, 16);
    // Assign also takes the source's 8-pixel size, replacing the 16 × 16 the copy was made with.
    copy.Assign(&list);
    EXPECT_EQ(copy.Width(), 8);
    ASSERT_EQ(copy.Count(), 2);
    list.Delete(0); // the copy has its own images
    EXPECT_EQ(copy.Count(), 2);
    list.ReplaceMasked(0, Strip({clAqua}).get(), clFuchsia);
    list.AddMasked(Strip({clYellow}).get(), clFuchsia);
    TIcon icon;
    // The icon is made from image 1, the yellow one, and adding it back gives index 2.
    list.GetIcon(1, &icon);
    EXPECT_FALSE(icon.Empty());
    EXPECT_EQ(list.AddIcon(&icon), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, ChangeLinksHearChangesAndForgetEachOther)
{
    auto list = std::make_unique<TImageList>(8, 8);
    int heard = 0;
    TChangeLink link;
    link.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, list.get());
        ++heard;
    };
    // Registering links the link to the list, and the list becomes the link's Sender.
    list->RegisterChanges(&link);
    EXPECT_EQ(link.Sender(), list.get());
    list->AddMasked(Strip({clRed}).get(), clFuchsia);
    // Both the add and the background colour change notify, so heard is 2.
    list->SetBkColor(clWhite);
    EXPECT_EQ(heard, 2);
    {
        TChangeLink shortLived;
        // shortLived is destroyed at the end of this block while still registered. The Clear below
        // reaches only link, so the destroyed link must have removed itself.
        list->RegisterChanges(&shortLived);
    }
    list->Clear(); // the freed link is no longer called
    EXPECT_EQ(heard, 3);
    // Destroying the list clears Sender on every link still registered.
    list.reset();
    EXPECT_EQ(link.Sender(), nullptr);
}

TEST(ImageList, BadImagesAndSizesAreRefused)
{
    // Each case here is refused by throwing EInvalidOperation. Refused adds leave the list empty,
    // and a refused size leaves the width as it was.
    TImageList list(16, 16);
    TBitmap small;
    small.SetSize(8, 16);
    // The bitmap is 8 wide, less than one 16-pixel image.
    EXPECT_THROW(list.AddMasked(&small, clWhite), EInvalidOperation);
    TBitmap empty;
    EXPECT_THROW(list.Add(&empty, nullptr), EInvalidOperation);
    EXPECT_THROW(list.AddIcon(nullptr), EInvalidOperation);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.SetSize(0, 16), EInvalidOperation);
    EXPECT_EQ(list.Width(), 16);
    // A new size empties the list.
    TBitmap wide;
    wide.SetSize(32, 16);
    // A 32 × 16 bitmap makes two 16 × 16 images, and a later width change throws both away.
    list.AddMasked(&wide, clWhite);
    EXPECT_EQ(list.Count(), 2);
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, LoadsABitmapResourceCutToItsHeight)
{
    // The list has no owner, and ResourceLoad takes its size from the bitmap.
    TImageList list(nullptr);
    // The size is taken from the bitmap's height, 8. The 16-pixel width is then cut into two 8 × 8
    // images.
    list.ResourceLoad("EXTSTRIP", clWhite); // 16 × 8: two 8 × 8 images
    EXPECT_EQ(list.Width(), 8);
    EXPECT_EQ(list.Height(), 8);
    EXPECT_EQ(list.Count(), 2);
    // A failed load throws EResNotFound and keeps the two images already loaded.
    EXPECT_THROW(list.ResourceLoad("NOSUCHBITMAP", clWhite), EResNotFound);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ImageList, FormDataKeepsImagesAndMasks)
{
    TForm* form = NewForm<TForm>(nullptr);
    auto* list = new TImageList(form);
    list->SetName("ImageList1");
    list->SetSize(8, 8);
    list->SetBkColor(clNone);
    // With the background colour clNone, both images keep their masks, and the written text has to
    // carry them in the Bitmap property.
    list->AddMasked(Strip({clRed, clBlue}).get(), clFuchsia);
    std::string text = WriteComponentToText(form);
    EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
    EXPECT_NE(text.find("Width = 8"), std::string::npos);
    form->Free();

    TForm* copy = NewForm<TForm>(nullptr);
    ReadComponentFromText(text, copy);
    auto* read = dynamic_cast<TImageList*>(copy->FindComponent("ImageList1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Count(), 2);
    EXPECT_EQ(read->Width(), 8);
    auto target = Canvas8(clGray);
    // Image 1 is the blue one. (3, 3) lies inside its square, and (0, 0) is masked, so the gray
    // background shows.
    read->Draw(target->Canvas(), 0, 0, 1);
    EXPECT_EQ(target->Canvas()->Pixel(3, 3), clBlue);
    EXPECT_EQ(target->Canvas()->Pixel(0, 0), clGray);
    copy->Free();

    // Damaged data gives an error and leaves nothing half made.
    TForm* bad = NewForm<TForm>(nullptr);
    // The hex data is too short for an image list, so the read throws EFilerError and the
    // half-read list L is not left on the form.
    EXPECT_THROW(
        ReadComponentFromText("object Form1: TForm\n object L: TImageList\n  Bitmap = {0200000008}\n end\nend\n", bad),
        EFilerError);
    EXPECT_EQ(bad->FindComponent("L"), nullptr);
    bad->Free();
}

} // namespace
