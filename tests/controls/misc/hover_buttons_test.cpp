// Flat hover buttons: where glyph and caption go, and the colours of rest, hover and pressed.
#include "controls/misc/hover_buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

// Builds a shown 300 x 200 form holding one TEncartaButton at (20, 30), counts its clicks and
// keeps the face colours noted during a test, in the order they were noted.
struct HoverFixture {
    TForm* form = nullptr;
    TEncartaButton* button = nullptr;
    std::vector<TColor> faces;
    int clicks = 0;

    HoverFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(60, 60, 300, 200);
        button = new TEncartaButton(form);
        // The button takes its caption from this name: the first test expects Caption() to be
        // "Dnes" and Width() to be 86.
        button->SetName("Dnes");
        button->SetParent(form);
        button->SetLeft(20);
        button->SetTop(30);
        // The lambda captures this, so the fixture must outlive the button; the destructor frees
        // the form while the fixture is still whole.
        button->OnClick = [this](TObject*) { ++clicks; };
        form->Show();
        form->Update();
    }
    ~HoverFixture() { form->Free(); }
    // The point is given relative to the button and is shifted into the form's client coordinates.
    // For example, (10, 10) becomes (30, 40).
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0)
    {
        SendMessageW(form->Handle(), msg, keys, MAKELPARAM(button->Left() + x, button->Top() + y));
    }
    // Records the face as the button last drew it, not a colour property, so each entry shows what
    // a step actually painted.
    void Note() { faces.push_back(button->DrawnFace()); }
};

}  // namespace

// Each case runs an 86 x 22 button with a 40 x 14 caption through EncartaLayout. A lone part is
// centred: the caption goes to ((86-40)/2, (22-14)/2) = (23, 4) and a 16 x 16 glyph to (35, 3).
// With both parts shown, the glyph ends at x 30 in both cases and the caption starts at 35.
TEST(EncartaButton, LayoutOfGlyphAndCaption)
{
    struct Case {
        const char* name;
        int gw, gh;
        bool showCaption;
        TEncartaLayout expected;
    };
    // An 86 x 22 button with a caption of 40 x 14.
    const std::vector<Case> cases = {
        {"caption only", 0, 0, true, {false, {}, true, {23, 4}}},
        {"nothing to show", 0, 0, false, {false, {}, false, {23, 4}}},
        {"glyph only, centred", 16, 16, false, {true, {35, 3}, false, {}}},
        {"glyph and caption", 16, 16, true, {true, {14, 3}, true, {35, 4}}},
        {"odd glyph and caption", 15, 13, true, {true, {15, 5}, true, {35, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TEncartaLayout l = EncartaLayout(86, 22, c.gw, c.gh, 40, 14, c.showCaption);
        EXPECT_EQ(l.ShowGlyph, c.expected.ShowGlyph);
        EXPECT_EQ(l.ShowText, c.expected.ShowText);
        // Positions are compared only for the parts that are shown, because the expectations leave
        // a hidden part's position empty.
        if (l.ShowGlyph)
            EXPECT_EQ(l.Glyph, c.expected.Glyph);
        if (l.ShowText)
            EXPECT_EQ(l.Text, c.expected.Text);
    }
}

TEST(EncartaButton, EnterPressReleaseLeaveGoesThroughTheColours)
{
    HoverFixture f;
    EXPECT_EQ(f.button->Caption(), "Dnes");
    EXPECT_EQ(f.button->Width(), 86);
    // Enter and leave are sent straight to the control, so no real mouse movement is needed to
    // start the hover.
    f.button->Perform(CM_MOUSEENTER);
    f.Note();
    EXPECT_EQ(f.button->DrawnCaption(), clBlack);
    f.Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    f.Note();
    f.Mouse(WM_LBUTTONUP, 10, 10);
    f.Note();
    f.button->Perform(CM_MOUSELEAVE);
    f.Note();
    // The face keeps the same colour through enter, press and release. Only leaving brings back
    // clBtnFace.
    EXPECT_EQ(f.faces, (std::vector<TColor>{TColor(704216), TColor(704216), TColor(704216), clBtnFace}));
    EXPECT_EQ(f.clicks, 1);

    // The hover and pressed colours told apart.
    f.faces.clear();
    // With the pressed colour set to red, the hover and pressed faces can be told apart in the
    // second pass.
    f.button->SetColorDown(clRed);
    f.button->Perform(CM_MOUSEENTER);
    f.Note();
    f.Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    f.Note();
    // Released away from the button: no click, and the button rests.
    f.Mouse(WM_LBUTTONUP, 10, 60);
    f.Note();
    // No leave message is sent here, yet the face returns to clBtnFace after the release outside,
    // and the click count stays at 1.
    EXPECT_EQ(f.faces, (std::vector<TColor>{TColor(704216), clRed, clBtnFace}));
    EXPECT_EQ(f.clicks, 1);
}

TEST(EncartaButton, DisabledShowsNoColoursAndFiresNoClick)
{
    HoverFixture f;
    int baseDowns = 0;
    // The qualified name reaches the TControl event, which must still fire once even though the
    // disabled button gives no click.
    f.button->TControl::OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++baseDowns; };
    f.button->SetEnabled(false);
    f.button->Perform(CM_MOUSEENTER);
    f.Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    f.Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(baseDowns, 1);   // the control itself still gets the mouse
    // This checks only that the hover colour is absent; it does not name the colour that is drawn
    // instead.
    EXPECT_NE(f.button->DrawnFace(), TColor(704216));
}

// A parented, shown button paints its hover colour at once. A button with no parent must still
// take setter calls without drawing.
TEST(EncartaButton, DrawsAtOnceOnScreenAndWaitsWithoutAWindow)
{
    HoverFixture f;
    f.button->SetColorOver(clLime);
    f.button->Perform(CM_MOUSEENTER);
    HDC dc = GetDC(f.form->Handle());
    // The point (3, 3) inside the button lies on its face, away from the caption in the middle.
    const COLORREF seen = GetPixel(dc, f.button->Left() + 3, f.button->Top() + 3);
    ReleaseDC(f.form->Handle(), dc);
    // GetPixel returns CLR_INVALID when the pixel cannot be read, and in that case the colour
    // check is skipped.
    if (seen != CLR_INVALID)   // a display that keeps no pixels cannot show it
        EXPECT_EQ(seen, static_cast<COLORREF>(ColorToRGB(clLime)));

    TEncartaButton loose(nullptr);   // no parent: setters only note the change
    loose.SetColorOver(clRed);
    loose.SetButtonCaption("x");
    EXPECT_EQ(loose.Caption(), "x");
}

// The button is left at its starting position, and the test relies on form point (10, 10) falling
// on it. Pressed() is true only while the left button is held, and a disabled button neither
// presses nor clicks.
TEST(AOLButton, PressedWhileHeld)
{
    Application();
    TForm* form = new TForm(nullptr);
    form->SetBounds(60, 60, 300, 200);
    auto* b = new TAOLButton(form);
    b->SetName("Potvrdit");
    b->SetParent(form);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    EXPECT_EQ(b->Caption(), "Potvrdit");
    EXPECT_EQ(b->Width(), 89);
    // The message goes to the form's window, which hands the mouse to the control under the point.
    SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_TRUE(b->Pressed());
    SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(clicks, 1);
    b->SetEnabled(false);
    SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_FALSE(b->Pressed());
    SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks, 1);
    form->Free();
}
