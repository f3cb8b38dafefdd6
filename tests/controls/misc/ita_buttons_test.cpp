// Glyph strips and the toolbar's flat buttons: cutting cells, the press-and-release states, groups, and the
// drop-down button's menu.
#include "controls/misc/ita_buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/clock.h"

namespace {

// A 128 x 32 strip of 8 x 2 cells of 16 x 16; cell i is filled with the colour RGB(10 * i, 100, 0).
TColor CellColour(int i) { return TColor(RGB(10 * i, 100, 0)); }

// Fills a 128 x 32 strip where cell i sits at column i % 8 and row i / 8. For example, cell 9
// covers x 16..31 and y 16..31. The picture is set once, which is the single OnChange counted by
// the glyph test.
void FillStrip(TitaGlyphs& g)
{
    TBitmap strip;
    strip.SetSize(128, 32);
    for (int i = 0; i < 16; ++i) {
        strip.Canvas()->Brush()->SetColor(CellColour(i));
        strip.Canvas()->FillRect(Bounds((i % 8) * 16, (i / 8) * 16, 16, 16));
    }
    g.Picture()->SetBitmap(&strip);
}

// A shown form and mouse input as the system delivers it: to the form's window, at the button's place.
struct ButtonFixture {
    TForm* form = nullptr;

    ButtonFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(60, 60, 300, 200);
        form->Show();
    }
    ~ButtonFixture() { form->Free(); }

    // Every button is 22 x 22. The edge case below depends on this, since y 22 is the line just
    // under the button.
    template <class T>
    T* Add(int x, int y)
    {
        auto* b = new T(form);
        b->SetParent(form);
        b->SetBounds(x, y, 22, 22);
        return b;
    }
    // The coordinates are relative to the control and are shifted into the form's client
    // coordinates. The message goes to the form, as the system would deliver it.
    void Send(UINT msg, TControl* c, int x, int y, WPARAM keys)
    {
        SendMessageW(form->Handle(), msg, keys, MAKELPARAM(c->Left() + x, c->Top() + y));
    }
    void Press(TControl* c, int x = 5, int y = 5) { Send(WM_LBUTTONDOWN, c, x, y, MK_LBUTTON); }
    void Drag(TControl* c, int x, int y) { Send(WM_MOUSEMOVE, c, x, y, MK_LBUTTON); }
    void Release(TControl* c, int x = 5, int y = 5) { Send(WM_LBUTTONUP, c, x, y, 0); }
};

// Records where it would pop up instead of running the system's menu loop.
class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Only the position is recorded, so a test can count pops and check where each one would
    // appear without a modal menu loop.
    void Popup(int X, int Y) override { shown.push_back(Point(X, Y)); }
    std::vector<TPoint> shown;
};

}  // namespace

// The argument order of CopyCell is cols, index, rows. Out-of-range counts and indexes are folded:
// 0 columns and 0 rows give one cell of 128 x 32; with 8 columns and rows -1, index 2 is the third
// column at full height (16 x 32); a negative index takes cell 0.
TEST(ItaGlyphs, CellsAreCutByColumnsAndRows)
{
    struct Case {
        const char* name;
        int cols, rows, index;
        TSize size;
        int cell;   // the strip's cell whose colour the result shows
    };
    const std::vector<Case> cases = {
        {"index 9 is the second cell of the second row", 8, 2, 9, {16, 16}, 9},
        {"a negative index is the first cell", 8, 2, -3, {16, 16}, 0},
        {"zero columns and rows count as one", 0, 0, 0, {128, 32}, 0},
        {"rows below one give cells of the full height", 8, -1, 2, {16, 32}, 2},
    };
    TitaGlyphs g(nullptr);
    FillStrip(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap cell;
        TitaGlyphs::CopyCell(g.Picture()->Graphic(), &cell, c.cols, c.index, c.rows);
        EXPECT_EQ(cell.Width(), c.size.cx);
        EXPECT_EQ(cell.Height(), c.size.cy);
        // Pixel (1, 1) lies inside every cell size tested, and its colour names the strip cell
        // that was copied.
        EXPECT_EQ(cell.Canvas()->Pixel(1, 1), CellColour(c.cell));
    }
}

// After 8 columns and 2 rows the cell is 128/8 by 32/2 = 16 x 16. The mask colour is read from the
// picture's bottom-left pixel, which lies in cell 8.
TEST(ItaGlyphs, GetGlyphReusesOneWorkBitmapAndSizesFollowThePicture)
{
    TitaGlyphs g(nullptr);
    int changes = 0;
    g.OnChange = [&](TObject*) { ++changes; };
    FillStrip(g);
    EXPECT_EQ(changes, 1);
    // The mask colour follows the new picture: its bottom-left pixel (cell 8).
    EXPECT_EQ(g.MaskColor(), CellColour(8));
    g.SetCols(8);
    g.SetRows(2);
    EXPECT_EQ(g.Width(), 16);
    EXPECT_EQ(g.Height(), 16);

    TBitmap* first = g.GetGlyph(3);
    TBitmap* second = g.GetGlyph(12);
    // GetGlyph returns the same work bitmap on every call. The pointer from the first call now
    // shows cell 12, so a caller must copy a glyph before asking for the next one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Canvas()->Pixel(8, 8), CellColour(12));

    // Drawing leaves out the mask colour (all of cell 8) unless the strip is unmasked.
    TBitmap target;
    target.SetSize(16, 16);
    auto drawn = [&](int index) {
        target.Canvas()->Brush()->SetColor(clWhite);
        target.Canvas()->FillRect(Rect(0, 0, 16, 16));
        g.Draw(target.Canvas(), 0, 0, index);
        return target.Canvas()->Pixel(5, 5);
    };
    // Cell 8 is entirely the mask colour, so a masked draw leaves the white background untouched.
    EXPECT_EQ(drawn(8), clWhite);
    EXPECT_EQ(drawn(9), CellColour(9));
    g.SetMasked(false);
    EXPECT_EQ(drawn(8), CellColour(8));

    // The column count is the picture width divided by the cell width: 128 / 32 = 4. A width of
    // 500 leaves no whole cell, so the change is ignored.
    g.SetWidth(32);
    EXPECT_EQ(g.Cols(), 4);
    g.SetWidth(500);   // not even one cell: nothing changes
    EXPECT_EQ(g.Cols(), 4);
}

// One press and release: (group, AllowAllUp, down before, released inside) -> down after, state, clicked.
TEST(ItaSpeedButton, PressAndReleaseStates)
{
    struct Case {
        const char* name;
        int group;
        bool allowAllUp, downBefore, inside;
        bool downAfter;
        TButtonState state;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"plain button, inside", 0, false, false, true, false, bsUp, 1},
        {"plain button, outside", 0, false, false, false, false, bsUp, 0},
        {"grouped, goes down", 3, false, false, true, true, bsExclusive, 1},
        {"grouped and down, cannot be let up", 3, false, true, true, true, bsExclusive, 1},
        {"grouped and down with AllowAllUp, comes up", 3, true, true, true, false, bsUp, 1},
        {"grouped and down, released outside stays", 3, true, true, false, true, bsExclusive, 0},
        {"grouped and up, released outside stays", 3, false, false, false, false, bsUp, 0},
        {"released on the bottom edge line counts as inside", 3, false, false, true, true, bsExclusive, 1},
    };
    // A fresh fixture is built for each case, so no state from an earlier case is carried into the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonFixture f;
        auto* b = f.Add<TitaSpeedButton>(20, 20);
        int clicks = 0;
        b->OnClick = [&](TObject*) { ++clicks; };
        b->SetGroupIndex(c.group);
        // AllowAllUp is on only while the starting Down is set, so a grouped button can begin up
        // or down. The case's own AllowAllUp then governs the press.
        b->SetAllowAllUp(true);
        b->SetDown(c.downBefore);
        b->SetAllowAllUp(c.allowAllUp);
        f.Press(b);
        // The edge case is picked out by its name. y 22 is the bottom edge line of the 22-high
        // button, and a release there still counts as inside. y 40 is outside.
        const bool edge = std::string(c.name).find("edge") != std::string::npos;
        const int y = edge ? 22 : c.inside ? 5 : 40;
        f.Release(b, 5, y);
        EXPECT_EQ(b->Down(), c.downAfter);
        EXPECT_EQ(b->State(), c.state);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// While the button is held, the state follows the pointer: x 40 is past the 22-wide button, giving
// bsUp, and (10, 10) gives bsDown again. After release the state is bsUp.
TEST(ItaSpeedButton, HeldButtonFollowsTheMouseInAndOut)
{
    ButtonFixture f;
    auto* b = f.Add<TitaSpeedButton>(20, 20);
    std::vector<TButtonState> states;
    f.Press(b);
    states.push_back(b->State());
    f.Drag(b, 40, 5);
    states.push_back(b->State());
    f.Drag(b, 10, 10);
    states.push_back(b->State());
    f.Release(b);
    states.push_back(b->State());
    EXPECT_EQ(states, (std::vector<TButtonState>{bsDown, bsUp, bsDown, bsUp}));
}

// Pressing b in group 5 lets a up, while the down button in group 6 is untouched. Setting
// AllowAllUp on one member passes it to the others in the same group only.
TEST(ItaSpeedButton, GoingDownReleasesTheGroupAndHandsOverAllowAllUp)
{
    ButtonFixture f;
    auto* a = f.Add<TitaSpeedButton>(10, 10);
    auto* b = f.Add<TitaSpeedButton>(40, 10);
    auto* other = f.Add<TitaSpeedButton>(70, 10);
    for (auto* x : {a, b})
        x->SetGroupIndex(5);
    other->SetGroupIndex(6);
    other->SetDown(true);
    a->SetDown(true);
    f.Press(b);
    f.Release(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), bsUp);
    EXPECT_TRUE(other->Down());   // another group is left alone

    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());
}

// Enter and leave are reported only for the enabled button, which makes two events. The disabled
// button never sets MouseInside.
TEST(ItaSpeedButton, FlatEnabledButtonsReportTheMouse)
{
    ButtonFixture f;
    auto* flat = f.Add<TitaSpeedButton>(10, 10);
    auto* disabled = f.Add<TitaSpeedButton>(40, 10);
    disabled->SetEnabled(false);
    int events = 0;
    for (auto* b : {flat, disabled}) {
        b->OnMouseEnter = [&](TObject*) { ++events; };
        b->OnMouseLeave = [&](TObject*) { ++events; };
    }
    flat->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(flat->MouseInside());
    flat->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(flat->MouseInside());
    disabled->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(disabled->MouseInside());
    EXPECT_EQ(events, 2);
}

TEST(ItaPopupButton, DropsItsMenuUnderItselfAndPopsBackUp)
{
    ButtonFixture f;
    auto* menu = new TRecordingMenu(f.form);
    auto* b = f.Add<TitaTBPopup>(30, 40);
    // Toolbar buttons start aligned left, as the last test shows, so the alignment is cleared to
    // let the given bounds hold.
    b->SetAlign(alNone);
    b->SetBounds(30, 40, 22, 22);
    b->SetMenu(menu);
    std::vector<bool> downInClick;
    b->OnClick = [&](TObject*) {
        downInClick.push_back(b->Down());
        b->SetDown(false);   // the program's handler lets the button up again
    };
    f.Press(b);
    f.Release(b);
    ASSERT_EQ(menu->shown.size(), 1u);
    // The menu appears at the button's bottom-left corner, client point (0, 22), turned into
    // screen coordinates.
    EXPECT_EQ(menu->shown[0], b->ClientToScreen(Point(0, 22)));
    // Down is already true while OnClick runs. The handler lets the button up, and State then
    // follows to bsUp.
    EXPECT_EQ(downInClick, std::vector<bool>{true});
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->State(), bsUp);

    // Without a handler the button toggles on its own.
    b->OnClick = nullptr;
    f.Press(b);
    f.Release(b);
    EXPECT_TRUE(b->Down());
    f.Press(b);
    f.Release(b);
    EXPECT_FALSE(b->Down());
    // Every release pops the menu, whether the button goes down or comes up, which makes three
    // pops over the three clicks.
    EXPECT_EQ(menu->shown.size(), 3u);

    delete menu;   // the button forgets a menu that goes
    EXPECT_EQ(b->Menu(), nullptr);
}

TEST(ItaPopupButton, EveryPopupButtonHasAGroupOfItsOwn)
{
    ButtonFixture f;
    // A fixed seed makes the random group numbers repeat from run to run, so a collision would
    // show up every time.
    RandSeed = 7;
    std::set<int> groups;
    std::vector<TitaPopupButton*> buttons;
    for (int i = 0; i < 300; ++i) {
        auto* b = f.Add<TitaPopupButton>(0, 0);
        EXPECT_EQ(b->Align(), alNone);
        EXPECT_TRUE(b->AllowAllUp());
        EXPECT_GE(b->GroupIndex(), 1);
        EXPECT_LT(b->GroupIndex(), 10000);
        groups.insert(b->GroupIndex());
        buttons.push_back(b);
    }
    // The 300 buttons are given 300 different group numbers, each in 1..9999.
    EXPECT_EQ(groups.size(), buttons.size());
    // Two of them down at once: neither lets the other up.
    buttons[0]->SetDown(true);
    buttons[1]->SetDown(true);
    EXPECT_TRUE(buttons[0]->Down());
    // A toolbar button made without an owner starts aligned left, unlike the popup buttons above,
    // which start with alNone.
    EXPECT_EQ(TitaTBButton(nullptr).Align(), alLeft);
}
