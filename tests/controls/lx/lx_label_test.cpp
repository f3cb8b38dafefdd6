// TLxLabel: the shadow's place, auto size with an empty caption, the embossed disabled text, the accelerator.
#include "controls/lx/lx_label.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"

namespace {

// A label painted into a bitmap instead of its parent's window.
class PaintedLabel : public TLxLabel {
public:
    using TLxLabel::TLxLabel;
    // Paint runs with the label's canvas drawing onto the bitmap's device context, so the bitmap
    // holds what Paint draws at the label's current size.
    std::unique_ptr<TBitmap> Photograph()
    {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(Width(), Height());
        static_cast<TControlCanvas*>(Canvas())->PaintOn(b->Canvas()->Handle(), [this] { Paint(); });
        return b;
    }
};

struct LabelFixture {
    TForm* form = nullptr;
    LabelFixture()
    {
        Application();
        form = new TForm(nullptr);
    }
    ~LabelFixture() { delete form; }
    template <class L = TLxLabel>
    L* Make(const std::string& caption)
    {
        auto* l = new L(form);
        l->SetParent(form);
        l->SetCaption(caption);
        return l;
    }
};

TEST(LxLabel, ShadowLiesTowardsItsPosition)
{
    const TRect r = Rect(10, 10, 50, 30);
    struct Case {
        TShadowPosition pos;
        TRect expected;
    };
    // The rectangle keeps its 40 x 20 size and moves 3 pixels on each axis towards the named
    // corner. For example, spLeftBottom shifts x by -3 and y by +3, giving (7,13,47,33).
    const Case cases[] = {{spLeftTop, Rect(7, 7, 47, 27)},
                          {spLeftBottom, Rect(7, 13, 47, 33)},
                          {spRightBottom, Rect(13, 13, 53, 33)},
                          {spRightTop, Rect(13, 7, 53, 27)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        EXPECT_EQ(ShadowRect(r, 3, c.pos), c.expected);
    }
}

TEST(LxLabel, AutoSizeMeasuresAnEmptyCaptionOrALoneAmpersandAsABlank)
{
    LabelFixture f;
    TLxLabel* blank = f.Make(" ");
    TLxLabel* empty = f.Make("");
    TLxLabel* amp = f.Make("&");
    // A blank still measures at least one line of text, so the empty and ampersand captions must
    // match it rather than collapse.
    EXPECT_GT(blank->Height(), 2);
    EXPECT_EQ(empty->Height(), blank->Height());
    EXPECT_EQ(empty->Width(), blank->Width());
    EXPECT_EQ(amp->Height(), blank->Height());

    // A bigger shadow makes a bigger label; a right-aligned one keeps its right edge.
    TLxLabel* wide = f.Make("Zůstatek");
    int w = wide->Width(), h = wide->Height();
    wide->SetShadowSize(4);
    EXPECT_EQ(wide->Width(), w + 3);
    EXPECT_EQ(wide->Height(), h + 3);
    wide->SetAlignment(taRightJustify);
    // The right edge is fixed at 100 + Width. The longer caption below must then grow the label
    // leftwards.
    wide->SetBounds(100, 0, wide->Width(), wide->Height());
    int right = wide->Left() + wide->Width();
    wide->SetCaption("Zůstatek účtu");
    EXPECT_EQ(wide->Left() + wide->Width(), right);
    EXPECT_GT(wide->Width(), w + 3);
}

TEST(LxLabel, DisabledWithoutShadowIsEmbossedOnePixelRightAndDown)
{
    LabelFixture f;
    auto* l = f.Make<PaintedLabel>("l");
    l->Font()->SetName("Liberation Sans");
    l->Font()->SetHeight(-60);
    l->Font()->SetStyle({fsBold});
    l->SetShadowSize(0);
    // A yellow background cannot be mistaken for either the grey text or the highlight when pixels
    // are counted.
    l->SetColor(clYellow); // apart from the highlight
    l->SetEnabled(false);
    auto shot = l->Photograph();
    // System colours are turned into plain RGB so they compare with the pixels read back.
    TColor grey = static_cast<TColor>(ColorToRGB(clGrayText));
    TColor light = static_cast<TColor>(ColorToRGB(clBtnHighlight));
    // Text edges are smoothed, so the highlight shows whole only where it is not mixed: below the stroke.
    int greys = 0, lights = 0, lightsBelowRightOfGrey = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) {
            TColor p = shot->Canvas()->Pixel(x, y);
            greys += p == grey;
            if (p == light) {
                ++lights;
                // The pixel one left and one up is checked. Every pure-highlight pixel must have
                // grey there, which places the highlight one pixel right and down of the stroke.
                lightsBelowRightOfGrey += x > 0 && y > 0 && shot->Canvas()->Pixel(x - 1, y - 1) == grey;
            }
        }
    EXPECT_GT(greys, 50);
    EXPECT_GE(lights, 5);
    EXPECT_EQ(lightsBelowRightOfGrey, lights);
}

TEST(LxLabel, AcceleratorFocusesTheFocusControlOnlyWhenItMay)
{
    LabelFixture f;
    TLxLabel* l = f.Make("&Jméno");
    auto* edit = new TEdit(f.form);
    edit->SetParent(f.form);
    // Perform returns the message result: 1 when the label took the key and focused its control, 0
    // when the key passed on.
    EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'j'), 0); // no focus control
    l->SetFocusControl(edit);
    EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'j'), 1);
    EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'x'), 0);
    l->SetShowAccelChar(false);
    EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'j'), 0);
    l->SetShowAccelChar(true);
    l->SetEnabled(false);
    EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'j'), 0);
    delete edit; // the label forgets it
    EXPECT_EQ(l->FocusControl(), nullptr);
}

} // namespace
