// Dockable toolbars on a real form: floating and hiding, dragging off and back on by the grip with the mouse
// capture kept across the change of parent, and the panel's area for aligned children.
#include "controls/misc/ita_toolbar.h"

#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

// A 520 x 360 form with a top dock of two rows (29 and 30 high) and an empty bottom dock.
struct DockFixture {
    TForm* form = nullptr;
    TitaDock* top = nullptr;
    TitaDock* bottom = nullptr;
    TitaToolBar* text = nullptr;
    TitaToolBar* buttons = nullptr;

    DockFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 520, 360);
        top = new TitaDock(form);
        top->SetParent(form);
        top->SetHeight(59);
        bottom = new TitaDock(form);
        bottom->SetParent(form);
        bottom->SetAlign(alBottom);
        bottom->Loaded(); // empty: it takes no room
        text = Bar(0, 300, 29);
        buttons = Bar(29, 340, 30);
        form->Show();
    }
    ~DockFixture() { form->Free(); }

    TitaToolBar* Bar(int y, int w, int h)
    {
        auto* t = new TitaToolBar(form);
        t->SetParent(top);
        t->SetBounds(0, y, w, h);
        return t;
    }
    // Mouse input as the system delivers it: to the window holding the capture (else Target), in its client
    // coordinates.
    void Mouse(UINT msg, TWinControl* Target, TPoint screen, WPARAM keys)
    {
        HWND to = GetCapture() ? GetCapture() : Target->Handle();
        POINT p{screen.X, screen.Y};
        ScreenToClient(to, &p);
        SendMessageW(to, msg, keys, MAKELPARAM(p.x, p.y));
    }
    TPoint FormPoint(int x, int y) { return form->ClientToScreen(Point(x, y)); }
};

} // namespace

TEST(ItaToolBar, FloatAtMakesOneToolWindowAndClosingItHides)
{
    DockFixture f;
    int floats = 0, hides = 0;
    f.text->OnFloat = [&](TObject*) { ++floats; };
    f.text->OnHide = [&](TObject*) { ++hides; };
    f.text->SetCaption("Celkem");
    // Its one control ends at 215: the floating toolbar ends 4 pixels after it, not at the dock's 300.
    auto* label = new TPanel(f.form);
    label->SetParent(f.text);
    label->SetBounds(15, 3, 200, 22);
    f.text->RemoveFromDock();
    f.text->FloatAt(200, 300);
    TFPForm97* window = f.text->FloatingForm();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(f.text->Floating());
    EXPECT_EQ(f.text->Parent(), window);
    EXPECT_EQ(window->Left(), 200);
    EXPECT_EQ(window->Top(), 280);
    EXPECT_EQ(window->ClientWidth(), 219);
    EXPECT_EQ(f.text->Width(), 219);
    EXPECT_EQ(window->ClientHeight(), 29);
    EXPECT_EQ(window->Caption(), "Celkem");
    EXPECT_EQ(window->FormStyle(), fsStayOnTop);
    EXPECT_EQ(window->BorderStyle(), bsToolWindow);
    EXPECT_EQ(f.top->Height(), 30); // its row is gone
    EXPECT_EQ(f.buttons->Top(), 0);

    f.text->FloatAt(250, 320);
    EXPECT_EQ(f.text->FloatingForm(), window);
    EXPECT_EQ(window->Left(), 250);
    EXPECT_EQ(window->Top(), 300);
    EXPECT_EQ(floats, 1);

    window->Close();
    EXPECT_FALSE(f.text->Visible());
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(hides, 1);

    // A toolbar never given a caption shows none: not the name it was made up with.
    f.buttons->RemoveFromDock();
    f.buttons->FloatAt(100, 100);
    ASSERT_NE(f.buttons->FloatingForm(), nullptr);
    EXPECT_EQ(f.buttons->FloatingForm()->Caption(), "");
}

TEST(ItaToolBar, HidingADockedToolbarGivesUpItsRow)
{
    DockFixture f;
    f.buttons->Hide();
    EXPECT_FALSE(f.buttons->Visible());
    EXPECT_EQ(f.top->Height(), 29);
    f.text->Hide();
    EXPECT_EQ(f.top->Height(), 0);
}

// The whole trip by the grip: off the top dock into a floating window, onto the empty bottom dock's edge line,
// then back onto the top dock, the capture held by the toolbar's new window at every step.
TEST(ItaToolBar, CaptureSurvivesFloatingAndDocking)
{
    DockFixture f;
    int statics = 0;
    f.text->OnStatic = [&](TObject*) { ++statics; };
    const TPoint grip = f.text->ClientToScreen(Point(5, 10));
    f.Mouse(WM_LBUTTONDOWN, f.text, grip, MK_LBUTTON);
    ASSERT_TRUE(f.text->Dragging());
    EXPECT_EQ(GetCapture(), f.text->Handle());

    f.Mouse(WM_MOUSEMOVE, f.text, f.FormPoint(250, 150), MK_LBUTTON);
    ASSERT_TRUE(f.text->Floating());
    EXPECT_EQ(f.text->GrabOffset(), Point(250, 20)); // it stays where it was across
    EXPECT_EQ(GetCapture(), f.text->Handle());
    EXPECT_FALSE(f.text->Grip()->Visible());
    EXPECT_EQ(f.top->Height(), 30);
    EXPECT_EQ(f.buttons->Top(), 0);

    // The empty bottom dock: zero high, found on its edge line.
    // A floating toolbar is looked for by its window's area, which reaches the dock with the next move.
    ASSERT_EQ(f.bottom->Height(), 0);
    f.Mouse(WM_MOUSEMOVE, f.text, f.bottom->ClientToScreen(Point(60, 0)), MK_LBUTTON);
    f.Mouse(WM_MOUSEMOVE, f.text, f.bottom->ClientToScreen(Point(60, 0)), MK_LBUTTON);
    ASSERT_EQ(f.text->Parent(), f.bottom);
    EXPECT_FALSE(f.text->Floating());
    EXPECT_EQ(f.bottom->Height(), 29);
    EXPECT_EQ(f.text->Top(), 0);
    EXPECT_TRUE(f.text->Grip()->Visible());
    EXPECT_EQ(f.text->BevelInner(), bvRaised);
    EXPECT_EQ(GetCapture(), f.text->Handle());
    EXPECT_EQ(statics, 1);
    Application()->ProcessMessages();

    // Straight on to the top dock: a new row below the buttons, the bottom dock empty again.
    f.Mouse(WM_MOUSEMOVE, f.text, f.top->ClientToScreen(Point(60, 20)), MK_LBUTTON);
    ASSERT_EQ(f.text->Parent(), f.top);
    EXPECT_EQ(f.bottom->Height(), 0);
    EXPECT_EQ(f.top->Height(), 59);
    EXPECT_EQ(f.text->Top(), 30);
    EXPECT_EQ(GetCapture(), f.text->Handle());

    f.Mouse(WM_LBUTTONUP, f.text, f.top->ClientToScreen(Point(60, 40)), 0);
    EXPECT_FALSE(f.text->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

// Dragged by the floating window's caption: the caption is client area and the toolbar docks again.
TEST(ItaToolBar, TheFloatingWindowsCaptionDragsTheToolbar)
{
    DockFixture f;
    f.buttons->RemoveFromDock();
    f.buttons->FloatAt(f.FormPoint(100, 200).X, f.FormPoint(100, 200).Y);
    TFPForm97* window = f.buttons->FloatingForm();
    ASSERT_NE(window, nullptr);
    RECT w;
    GetWindowRect(window->Handle(), &w);
    const TPoint caption = Point(w.left + 30, w.top + 6);
    const LRESULT hit = SendMessageW(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(caption.X, caption.Y));
    EXPECT_EQ(hit, HTCLIENT);
    f.Mouse(WM_LBUTTONDOWN, window, caption, MK_LBUTTON);
    ASSERT_TRUE(f.buttons->Dragging());
    f.Mouse(WM_MOUSEMOVE, window, Point(caption.X + 40, caption.Y + 10), MK_LBUTTON);
    EXPECT_TRUE(f.buttons->Floating());
    f.Mouse(WM_MOUSEMOVE, window, f.top->ClientToScreen(Point(80, 10)), MK_LBUTTON);
    f.Mouse(WM_MOUSEMOVE, window, f.top->ClientToScreen(Point(80, 10)), MK_LBUTTON);
    ASSERT_EQ(f.buttons->Parent(), f.top);
    EXPECT_EQ(f.buttons->Top(), 29);
    EXPECT_EQ(f.top->Height(), 59);
    EXPECT_EQ(GetCapture(), f.buttons->Handle());
    f.Mouse(WM_LBUTTONUP, f.buttons, f.top->ClientToScreen(Point(80, 10)), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    Application()->ProcessMessages(); // the old window goes
    EXPECT_EQ(f.buttons->FloatingForm(), nullptr);
}

// Within its own dock the toolbar follows the mouse along its row and changes rows.
TEST(ItaToolBar, DraggingWithinTheDockRearrangesIt)
{
    DockFixture f;
    f.Mouse(WM_LBUTTONDOWN, f.buttons, f.buttons->ClientToScreen(Point(5, 10)), MK_LBUTTON);
    f.Mouse(WM_MOUSEMOVE, f.buttons, f.buttons->ClientToScreen(Point(45, 10)), MK_LBUTTON);
    EXPECT_EQ(f.buttons->Left(), 40);
    f.Mouse(WM_MOUSEMOVE, f.buttons, f.top->ClientToScreen(Point(45, 5)), MK_LBUTTON);
    EXPECT_EQ(f.buttons->Top(), 0); // rows of 29 and 30 change places
    EXPECT_EQ(f.text->Top(), 30);
    EXPECT_EQ(f.top->Height(), 59);
    f.Mouse(WM_LBUTTONUP, f.buttons, f.top->ClientToScreen(Point(45, 5)), 0);
}

TEST(ItaPanel, AlignAreaLosesBorderSidesBevelsAndBorderWidth)
{
    struct Case {
        const char* name;
        TSides sides;
        TPanelBevel inner, outer;
        int bevelWidth, borderWidth;
        TRect area;
    };
    const std::vector<Case> cases = {
        {"plain raised", {}, bvNone, bvRaised, 1, 0, Rect(1, 1, 99, 39)},
        {"no bevels", {}, bvNone, bvNone, 1, 0, Rect(0, 0, 100, 40)},
        {"both bevels 2 wide and a border of 3", {}, bvLowered, bvRaised, 2, 3, Rect(7, 7, 93, 33)},
        {"black lines left and bottom", {sdLeft, sdBottom}, bvNone, bvRaised, 1, 0, Rect(2, 1, 99, 38)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItaPanelAlignRect(Rect(0, 0, 100, 40), c.sides, c.inner, c.outer, c.bevelWidth, c.borderWidth),
                  c.area);
    }
    // A new dock takes no room once loaded empty; a toolbar starts with its grip at the left.
    DockFixture f;
    EXPECT_EQ(f.bottom->Height(), 0);
    EXPECT_EQ(f.text->Grip()->Align(), alLeft);
    EXPECT_EQ(f.text->Grip()->Width(), 12);
}
