// Form data describing panels and common controls: read, checked, written and read back.
#include "platform/classes/formdata.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/extctrls_scroll.h"
#include "platform/controls/imglist.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"

#include <gtest/gtest.h>

namespace {

// The form text that all three reads and both writes in the first test start from. Nesting decides
// the parent, as the Parent checks in CheckForm show. ActivePage = TabSheet2 and Associate = Edit1
// name other components, and Edit1 appears only after UpDown1, so the reader has to resolve names
// that come later in the text. The two TPage objects have no names. The status bar panels use the
// item list syntax, and the Czech captions check that non-ASCII text survives.
const char* const kForm = R"(object Form11: TForm
  Caption = 'Nastavení'
  Width = 420
  Height = 340
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 40
    Caption = 'Souhrn'
    Alignment = taLeftJustify
    BevelInner = bvLowered
    BevelOuter = bvRaised
    BevelWidth = 2
    BorderWidth = 1
    BorderStyle = bsSingle
    Color = clSilver
    object Bevel1: TBevel
      Left = 4
      Top = 4
      Width = 50
      Height = 2
      Shape = bsTopLine
      Style = bsRaised
    end
  end
  object Shape1: TShape
    Left = 220
    Top = 8
    Shape = stCircle
    Brush.Color = clRed
    Pen.Width = 2
  end
  object Image0: TImage
    Left = 10
    Top = 60
    Width = 32
    Height = 32
    Stretch = True
    Center = True
    Visible = False
  end
  object PageControl1: TPageControl
    Left = 8
    Top = 100
    Width = 300
    Height = 150
    ActivePage = TabSheet2
    object TabSheet1: TTabSheet
      Caption = 'Zobrazení v menu'
      object UpDown1: TUpDown
        Left = 90
        Top = 10
        Associate = Edit1
        Min = 1
        Max = 12
        Position = 5
        Wrap = True
      end
      object Edit1: TPanel
        Left = 10
        Top = 10
        Width = 80
        Height = 21
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Grafika okna'
      object ProgressBar1: TProgressBar
        Max = 200
        Position = 150
        Step = 5
      end
      object TrackBar1: TTrackBar
        Top = 30
        Max = 20
        Position = 7
        Frequency = 5
        Orientation = trHorizontal
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'Skrytá'
      TabVisible = False
    end
  end
  object Notebook1: TNotebook
    Left = 320
    Top = 100
    PageIndex = 1
    object TPage
      Caption = 'Page1'
    end
    object TPage
      Caption = 'Page2'
      object ScrollBar1: TScrollBar
        Kind = sbVertical
        Align = alRight
        Max = 50
        Position = 20
        LargeChange = 10
      end
    end
  end
  object ScrollBox1: TScrollBox
    Left = 8
    Top = 260
    Width = 100
    Height = 50
    BorderStyle = bsNone
    VertScrollBar.Increment = 16
  end
  object StatusBar1: TStatusBar
    SimplePanel = False
    SizeGrip = False
    Panels = <
      item
        Text = 'Řádků'
        Width = 120
      end
      item
        Alignment = taCenter
        Bevel = pbRaised
        Width = 80
      end
      item
        Style = psOwnerDraw
      end>
  end
  object ImageList1: TImageList
    Width = 8
    Height = 8
    BkColor = clWhite
  end
end
)";

// Looks up name among the components owned by root and casts the result to T. A missing component,
// or one of another class, records a non-fatal failure that names it and gives null, so each
// caller follows with ASSERT_TRUE.
template <class T>
T* Find(TComponent* root, const char* name)
{
    auto* c = dynamic_cast<T*>(root->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Checks the properties set in kForm. It runs after the first read, again after the windows exist,
// and on the copy read back from the written text. An ASSERT failure here ends only this function,
// not the calling test.
void CheckForm(TForm* form)
{
    auto* panel = Find<TPanel>(form, "Panel1");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Caption(), "Souhrn");
    EXPECT_EQ(panel->Alignment(), taLeftJustify);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->BorderWidth(), 1);
    EXPECT_EQ(panel->BorderStyle(), bsSingle);
    EXPECT_EQ(panel->Color(), clSilver);
    auto* bevel = Find<TBevel>(form, "Bevel1");
    ASSERT_TRUE(bevel);
    EXPECT_EQ(bevel->Parent(), panel);
    EXPECT_EQ(bevel->Shape(), bsTopLine);
    EXPECT_EQ(bevel->Style(), bsRaised);
    auto* shape = Find<TShape>(form, "Shape1");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Shape(), stCircle);
    EXPECT_EQ(shape->Brush()->Color(), clRed);
    EXPECT_EQ(shape->Pen()->Width(), 2);
    auto* image = Find<TImage>(form, "Image0");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->Stretch());
    EXPECT_TRUE(image->Center());
    EXPECT_FALSE(image->Visible());

    auto* pc = Find<TPageControl>(form, "PageControl1");
    ASSERT_TRUE(pc);
    ASSERT_EQ(pc->PageCount(), 3);
    // The name TabSheet2 was resolved to the sheet object itself.
    EXPECT_EQ(pc->ActivePage(), form->FindComponent("TabSheet2"));
    EXPECT_EQ(pc->Pages(0)->Caption(), "Zobrazení v menu");
    // A sheet with TabVisible off still counts as a page; the count above is 3.
    EXPECT_FALSE(pc->Pages(2)->TabVisible());
    // Only the active sheet is shown: the second one is visible and the first is not.
    EXPECT_TRUE(pc->Pages(1)->Visible());
    EXPECT_FALSE(pc->Pages(0)->Visible());
    auto* ud = Find<TUpDown>(form, "UpDown1");
    ASSERT_TRUE(ud);
    // This is resolved even though Edit1 is declared after UpDown1 in the text.
    EXPECT_EQ(ud->Associate(), form->FindComponent("Edit1"));
    EXPECT_EQ(ud->Min(), 1);
    EXPECT_EQ(ud->Max(), 12);
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_TRUE(ud->Wrap());
    EXPECT_EQ(ud->Parent(), pc->Pages(0));
    auto* progress = Find<TProgressBar>(form, "ProgressBar1");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->Max(), 200);
    EXPECT_EQ(progress->Position(), 150);
    EXPECT_EQ(progress->Step(), 5);
    auto* track = Find<TTrackBar>(form, "TrackBar1");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->Position(), 7);
    EXPECT_EQ(track->Frequency(), 5);

    auto* nb = Find<TNotebook>(form, "Notebook1");
    ASSERT_TRUE(nb);
    ASSERT_EQ(nb->PageCount(), 2);
    EXPECT_EQ(nb->PageIndex(), 1);
    // A notebook's ActivePage is the caption of the page at PageIndex, so index 1 gives 'Page2'.
    EXPECT_EQ(nb->ActivePage(), "Page2");
    auto* sb = Find<TScrollBar>(form, "ScrollBar1");
    ASSERT_TRUE(sb);
    // The scroll bar nested in the second unnamed TPage ends up parented to Page(1).
    EXPECT_EQ(sb->Parent(), nb->Page(1));
    EXPECT_EQ(sb->Kind(), sbVertical);
    EXPECT_EQ(sb->Position(), 20);
    EXPECT_EQ(sb->LargeChange(), 10);
    auto* box = Find<TScrollBox>(form, "ScrollBox1");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->BorderStyle(), bsNone);
    // The dotted property VertScrollBar.Increment sets a value on the box's sub-object.
    EXPECT_EQ(box->VertScrollBar()->Increment(), 16);

    auto* status = Find<TStatusBar>(form, "StatusBar1");
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->SizeGrip());
    ASSERT_EQ(status->Panels()->Count(), 3);
    // Collection items keep the order they had in the text.
    EXPECT_EQ(status->Panels()->Items(0)->Text(), "Řádků");
    EXPECT_EQ(status->Panels()->Items(0)->Width(), 120);
    EXPECT_EQ(status->Panels()->Items(1)->Alignment(), taCenter);
    EXPECT_EQ(status->Panels()->Items(1)->Bevel(), pbRaised);
    EXPECT_EQ(status->Panels()->Items(2)->Style(), psOwnerDraw);
    auto* images = Find<TImageList>(form, "ImageList1");
    ASSERT_TRUE(images);
    EXPECT_EQ(images->Width(), 8);
    EXPECT_EQ(images->BkColor(), clWhite);
}

// Reads, checks, creates the windows, checks again, writes, then reads the written text into a
// fresh form and checks that too.
TEST(ExtFormData, ControlsAreReadWrittenAndReadBack)
{
    TForm* form = NewForm<TForm>(nullptr);
    ReadComponentFromText(kForm, form);
    CheckForm(form);
    // With windows made, the values come from them.
    form->Handle();
    CheckForm(form);
    // The text is written after the handles exist, so it comes from the state the windows hold.
    std::string written = WriteComponentToText(form);
    form->Free();

    TForm* copy = NewForm<TForm>(nullptr);
    ReadComponentFromText(written, copy);
    CheckForm(copy);
    // Writing the copy must give exactly the first text, so a read followed by a write loses and
    // adds nothing.
    EXPECT_EQ(WriteComponentToText(copy), written);
    copy->Free();
}

// Writes an image holding an icon and an image that was drawn into, then checks that both the
// picture class and its content come back.
TEST(ExtFormData, ImagePicturesTravelInTheFormData)
{
    TForm* form = NewForm<TForm>(nullptr);
    auto* image = new TImage(form);
    image->SetName("Image1");
    image->SetParent(form);
    TIcon icon;
    // CopyIcon gives the TIcon a handle of its own instead of the shared system icon that
    // LoadIconW returns.
    icon.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_QUESTION)));
    image->Picture()->SetGraphic(&icon);
    auto* drawn = new TImage(form);
    drawn->SetName("Image2");
    drawn->SetParent(form);
    // The bounds are set before Canvas() is used, and that first use makes a bitmap of the
    // control's 6 × 4 size.
    drawn->SetBounds(0, 0, 6, 4);
    drawn->Canvas()->Brush()->SetColor(clTeal);
    drawn->Canvas()->FillRect(Rect(0, 0, 6, 4));
    std::string text = WriteComponentToText(form);
    form->Free();

    TForm* copy = NewForm<TForm>(nullptr);
    ReadComponentFromText(text, copy);
    auto* readIcon = Find<TImage>(copy, "Image1");
    auto* readBitmap = Find<TImage>(copy, "Image2");
    ASSERT_TRUE(readIcon && readBitmap);
    // The graphic has to come back as a TIcon, not just as some picture.
    ASSERT_TRUE(readIcon->Picture()->Graphic() && readIcon->Picture()->Graphic()->Is<TIcon>());
    EXPECT_FALSE(readIcon->Picture()->Graphic()->Empty());
    auto* bmp = dynamic_cast<TBitmap*>(readBitmap->Picture()->Graphic());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width(), 6);
    // (5, 3) is the bottom-right pixel of the 6 × 4 bitmap, so both the size and the content came
    // through the text.
    EXPECT_EQ(bmp->Canvas()->Pixel(5, 3), clTeal);
    copy->Free();
}

// A value that is not a member of the property's enumeration must raise EFilerError. The message
// has to mention the line, and the half-read component must be gone afterwards.
TEST(ExtFormData, UnknownValuesAreReportedWithTheirLine)
{
    TForm* form = NewForm<TForm>(nullptr);
    try {
        // The bad value bvDeep is on the third line of this text, which is why the message is
        // searched for "3".
        ReadComponentFromText("object F: TForm\n object P: TPanel\n  BevelOuter = bvDeep\n end\nend\n", form);
        // This is reached only if the read did not throw.
        ADD_FAILURE() << "no error";
    } catch (const EFilerError& e) {
        EXPECT_NE(std::string(e.what()).find("3"), std::string::npos) << e.what();
    }
    // The panel P, created before its bad property was read, is not left on the form.
    EXPECT_EQ(form->FindComponent("P"), nullptr);
    form->Free();
}

} // namespace
