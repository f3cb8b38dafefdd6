// TLxSpeedButton: glyph and caption layout, glyph counts and images, the shared glyph cache, and the
// press/move/release state machine with groups.
#include "controls/lx/lx_speed_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_label.h"
#include "controls/lx/lx_popup_menu.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

namespace {

// Builds a w by h bitmap filled with one colour. The glyph tests take their glyph count from its
// shape, so its size is the input that matters.
std::unique_ptr<TBitmap> SolidBitmap(int w, int h, TColor color)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

TEST(LxGlyphLayout, GlyphAndCaptionPositions)
{
    // glyphAt is the expected top-left of the glyph and textAt the expected caption rect. Only
    // that rect's left, top, width and height are compared, never its right or bottom.
    struct Case {
        const char* name;
        TRect client;
        TPoint offset;
        TSize glyph, text;
        TButtonLayout layout;
        int margin, spacing;
        bool mark;
        TPoint glyphAt;
        TRect textAt;
    };
    // Worked values: in "top, fixed margin" the glyph sits at the 4-pixel margin and is centred
    // across, (100 - 16) / 2 = 42, and the text starts below glyph and spacing, 4 + 16 + 2 = 22,
    // centred at (100 - 40) / 2 = 30. In "left, centred" the text follows at 20 + 16 + 4 = 40. In
    // "face inset and pressed" the 21-pixel face starting at 2 centres the glyph at 2 + (21 - 16)
    // / 2 = 4, and the offset of 1 moves it to 5.
    const Case cases[] = {
        // Margin -1 centres glyph, spacing and text: (100 - 60) / 2 = 20.
        {"left, centred",
         Rect(0, 0, 100, 30),
         {},
         {16, 16},
         {40, 13},
         blGlyphLeft,
         -1,
         4,
         false,
         {20, 7},
         Bounds(40, 9, 40, 13)},
        {"top, fixed margin",
         Rect(0, 0, 100, 60),
         {},
         {16, 16},
         {40, 13},
         blGlyphTop,
         4,
         2,
         false,
         {42, 4},
         Bounds(30, 22, 40, 13)},
        // Spacing -1: half of what is left after margin and glyph, less half the text: 39 - 20.
        {"right, shared spacing",
         Rect(0, 0, 100, 30),
         {},
         {16, 16},
         {40, 13},
         blGlyphRight,
         5,
         -1,
         false,
         {79, 7},
         Bounds(20, 9, 40, 13)},
        // Both -1: thirds of the free room, (100 - 29) / 3 = 23.
        {"bottom, thirds",
         Rect(0, 0, 40, 100),
         {},
         {16, 16},
         {30, 13},
         blGlyphBottom,
         -1,
         -1,
         false,
         {12, 61},
         Bounds(5, 25, 30, 13)},
        {"no text, no spacing",
         Rect(0, 0, 25, 25),
         {},
         {16, 16},
         {0, 0},
         blGlyphLeft,
         -1,
         1,
         false,
         {4, 4},
         Bounds(20, 12, 0, 0)},
        // The mark widens the glyph beside which it sits ...
        {"top with mark",
         Rect(0, 0, 40, 40),
         {},
         {16, 16},
         {0, 0},
         blGlyphTop,
         -1,
         1,
         true,
         {9, 12},
         Bounds(20, 28, 0, 0)},
        // ... or the text it follows.
        {"left with mark",
         Rect(0, 0, 100, 30),
         {},
         {16, 16},
         {40, 13},
         blGlyphLeft,
         2,
         3,
         true,
         {2, 7},
         Bounds(21, 9, 49, 13)},
        {"face inset and pressed",
         Rect(2, 2, 23, 23),
         {1, 1},
         {16, 16},
         {0, 0},
         blGlyphTop,
         -1,
         1,
         false,
         {5, 5},
         Bounds(13, 21, 0, 0)},
    };
    // SCOPED_TRACE labels every failure with its case name, so a failing row can be told apart
    // from the others in one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGlyphCaptionLayout l =
            LayoutGlyphAndCaption(c.client, c.offset, c.glyph, c.text, c.layout, c.margin, c.spacing, c.mark);
        EXPECT_EQ(l.Glyph.X, c.glyphAt.X);
        EXPECT_EQ(l.Glyph.Y, c.glyphAt.Y);
        EXPECT_EQ(l.Text.Left, c.textAt.Left);
        EXPECT_EQ(l.Text.Top, c.textAt.Top);
        EXPECT_EQ(l.Text.Width(), c.textAt.Width());
        EXPECT_EQ(l.Text.Height(), c.textAt.Height());
    }
}

// Room left for the caption along the layout's axis. Glyph on top: 60 - 4 margin - 16 glyph - 2
// spacing = 38 rows. With margin and spacing both -1 nothing is taken for them, so 60 - 16 = 44,
// and the mark leaves that height alone. On the left the mark costs 9 more columns: 100 - 16 - 4 -
// 9 = 71. On the right, 20 - 4 - 16 - 4 is negative and comes back as 0.
TEST(LxGlyphLayout, CaptionRoomLeavesOutGlyphMarginSpacingAndMark)
{
    EXPECT_EQ(CaptionRoom(Rect(0, 0, 100, 60), {16, 16}, blGlyphTop, 4, 2, false), (TSize{100, 38}));
    EXPECT_EQ(CaptionRoom(Rect(0, 0, 100, 60), {16, 16}, blGlyphBottom, -1, -1, true), (TSize{100, 44}));
    EXPECT_EQ(CaptionRoom(Rect(0, 0, 100, 30), {16, 16}, blGlyphLeft, -1, 4, true), (TSize{71, 30}));
    EXPECT_EQ(CaptionRoom(Rect(0, 0, 20, 30), {16, 16}, blGlyphRight, 4, 4, false), (TSize{0, 30}));
}

// Slices are as wide as the bitmap is high. A width that is a whole multiple of the height gives
// that many glyphs, as 80 / 16 = 5. A width of 96 would make six, more than these cases accept,
// and is expected to come out as one.
TEST(LxButtonGlyph, NumGlyphsFollowsTheBitmapsShape)
{
    struct Case {
        int w, h, numGlyphs;
    };
    const Case cases[] = {{64, 16, 4}, {96, 16, 1}, {16, 16, 1}, {32, 16, 2}, {80, 16, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TLxButtonGlyph g;
        auto b = SolidBitmap(c.w, c.h, clRed);
        g.SetGlyph(b.get());
        EXPECT_EQ(g.NumGlyphs(), c.numGlyphs);
    }
    TLxButtonGlyph g;
    g.SetNumGlyphs(3);
    auto odd = SolidBitmap(30, 16, clRed); // not a whole multiple: the count stays
    g.SetGlyph(odd.get());
    EXPECT_EQ(g.NumGlyphs(), 3);
    // A requested count of seven is held at five, both on the glyph object itself and through the
    // button's own setter.
    g.SetNumGlyphs(7);
    EXPECT_EQ(g.NumGlyphs(), 5);
    TLxSpeedButton button(nullptr);
    button.SetNumGlyphs(7);
    EXPECT_EQ(button.NumGlyphs(), 5);
}

TEST(LxButtonGlyph, StateImagesShareSlicesAndTheInactiveOneIsGrey)
{
    TLxButtonGlyph g;
    auto b = SolidBitmap(32, 16, clRed); // two glyphs: up and disabled
    // The bottom-left pixel gets a colour apart from the red fill. The drawn inactive image later
    // shows the lime background there, so that pixel's colour is the one drawn as transparent.
    b->Canvas()->SetPixel(0, 15, clFuchsia);
    b->Canvas()->SetPixel(3, 3, clBtnFace);
    g.SetGlyph(b.get());
    // Slot of the up image in the list, non-negative once the image exists. The other states are
    // compared with it to see whether they share its slice.
    int up = g.CreateButtonGlyph(lbsUp);
    EXPECT_GE(up, 0);
    EXPECT_EQ(g.CreateButtonGlyph(lbsDown), up); // fewer than 3 glyphs: the down state shows the up image
    EXPECT_NE(g.CreateButtonGlyph(lbsExclusive), up);

    // The inactive image: neither the transparent colour nor clBtnFace keeps its colour.
    int inactive = g.CreateButtonGlyph(lbsInactive);
    // Paints a lime square under the inactive image, so transparent pixels show lime and greyed
    // ones show their grey level.
    TBitmap out;
    out.SetSize(16, 16);
    out.Canvas()->Brush()->SetColor(clLime);
    out.Canvas()->FillRect(Rect(0, 0, 16, 16));
    ImageList_Draw(g.List()->Handle(), inactive, out.Canvas()->Handle(), 0, 0, ILD_TRANSPARENT);
    // In integer arithmetic 77 * 255 / 256 is 76. The red fill is expected to come out as that
    // grey on all three channels.
    int level = 77 * 255 / 256;
    EXPECT_EQ(out.Canvas()->Pixel(8, 8), static_cast<TColor>(RGB(level, level, level)));
    EXPECT_EQ(out.Canvas()->Pixel(3, 3), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(out.Canvas()->Pixel(0, 15), clLime); // transparent
}

// Two buttons have 16x16 glyphs and one has an 8x8 glyph. The cache keeps one list per glyph size,
// so there are two lists; buttons of one size get the same list but different slots in it.
TEST(LxGlyphCache, ButtonsOfOneGlyphSizeShareAListThatGoesWithTheLast)
{
    auto b16 = SolidBitmap(16, 16, clRed);
    auto b8 = SolidBitmap(8, 8, clBlue);
    auto a = std::make_unique<TLxSpeedButton>(nullptr);
    auto b = std::make_unique<TLxSpeedButton>(nullptr);
    auto c = std::make_unique<TLxSpeedButton>(nullptr);
    a->SetGlyph(b16.get());
    b->SetGlyph(b16.get());
    c->SetGlyph(b8.get());
    int ia = a->ButtonGlyph()->CreateButtonGlyph(lbsUp);
    int ib = b->ButtonGlyph()->CreateButtonGlyph(lbsUp);
    c->ButtonGlyph()->CreateButtonGlyph(lbsUp);
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 2);
    EXPECT_EQ(a->ButtonGlyph()->List(), b->ButtonGlyph()->List());
    EXPECT_NE(ia, ib);

    // A freed slot is handed out again before the list grows.
    TGlyphList* shared = a->ButtonGlyph()->List();
    // The count is taken while a still holds its slot. b's disabled image is then the only image
    // added after a goes.
    int count = shared->Count();
    a.reset();
    b->ButtonGlyph()->CreateButtonGlyph(lbsDisabled);
    EXPECT_EQ(shared->Count(), count);

    // With c gone its 8x8 list goes too, leaving one list. Once b, the last owner, is gone the
    // cache itself is null.
    c.reset();
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    b.reset();
    EXPECT_EQ(GlyphCache(), nullptr);
}

// The state machine: a script of mouse events on two buttons of one parent, then what shows.
struct ButtonFixture {
    // The form owns both buttons, so deleting it in the destructor frees them as well.
    TForm* form = nullptr;
    TLxSpeedButton* a = nullptr;
    TLxSpeedButton* b = nullptr;
    int clicksA = 0, clicksB = 0;

    ButtonFixture()
    {
        Application();
        form = new TForm(nullptr);
        a = new TLxSpeedButton(form);
        a->SetParent(form);
        a->SetBounds(0, 0, 25, 25);
        b = new TLxSpeedButton(form);
        b->SetParent(form);
        // Messages go straight to a button with Perform, so script points are in that button's own
        // coordinates. On a 25 by 25 button, 25 is one past an edge.
        b->SetBounds(30, 0, 25, 25);
        a->OnClick = [this](TObject*) { ++clicksA; };
        b->OnClick = [this](TObject*) { ++clicksB; };
    }
    ~ButtonFixture() { delete form; }
    // A button-up message carries no key flags. Down and move report the left button held, which
    // is what a drag with the button pressed looks like.
    static void Send(TLxSpeedButton* button, UINT msg, int x, int y)
    {
        button->Perform(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // For "am30,5" the button letter is at i, the operation at i + 1, and the point runs from i +
    // 2 to the next space or the end, giving x 30 and y 5. Every step's point must contain a
    // comma, or stoi gets an empty or wrong string.
    void Run(const std::string& script)
    {
        // Steps: "a" or "b", then d(own), m(ove), u(p) with a point, e.g. "ad5,5 am30,5 au30,5".
        size_t i = 0;
        while (i < script.size()) {
            if (script[i] == ' ') {
                ++i;
                continue;
            }
            TLxSpeedButton* button = script[i] == 'a' ? a : b;
            char op = script[i + 1];
            size_t end = script.find(' ', i);
            std::string point = script.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
            int x = std::stoi(point.substr(0, point.find(','))), y = std::stoi(point.substr(point.find(',') + 1));
            Send(button, op == 'd' ? WM_LBUTTONDOWN : op == 'm' ? WM_MOUSEMOVE : WM_LBUTTONUP, x, y);
            i = end == std::string::npos ? script.size() : end;
        }
    }
};

TEST(LxSpeedButtonStates, PressMoveReleaseScripts)
{
    struct Case {
        const char* name;
        int group;
        bool allowAllUp;
        const char* script;
        TLxButtonState stateA;
        bool downA, downB;
        int clicksA, clicksB;
    };
    // A press shows lbsDown and dragging off raises it without a click; the click comes only on a
    // release inside. The two edge cases pin that a release at y 25, the height, still clicks,
    // while one at x 25, the width, does not. In a group a click leaves the button down as
    // lbsExclusive. A second click raises it only with AllowAllUp, and clicking b raises a.
    const Case cases[] = {
        {"click", 0, false, "ad5,5 au5,5", lbsUp, false, false, 1, 0},
        {"held", 0, false, "ad5,5", lbsDown, false, false, 0, 0},
        {"dragged off", 0, false, "ad5,5 am30,5", lbsUp, false, false, 0, 0},
        {"dragged off and released", 0, false, "ad5,5 am30,5 au30,5", lbsUp, false, false, 0, 0},
        {"dragged off and back", 0, false, "ad5,5 am30,5 am5,5", lbsDown, false, false, 0, 0},
        {"released on the bottom edge row", 0, false, "ad5,5 au5,25", lbsUp, false, false, 1, 0},
        {"released on the right edge column", 0, false, "ad5,5 au25,5", lbsUp, false, false, 0, 0},
        {"grouped click stays down", 1, false, "ad5,5 au5,5", lbsExclusive, true, false, 1, 0},
        {"grouped pressed again without AllowAllUp", 1, false, "ad5,5 au5,5 ad5,5 au5,5", lbsExclusive, true, false, 2,
         0},
        {"grouped pressed again with AllowAllUp", 1, true, "ad5,5 au5,5 ad5,5 au5,5", lbsUp, false, false, 2, 0},
        {"the other button of the group", 1, false, "ad5,5 au5,5 bd5,5 bu5,5", lbsUp, false, true, 1, 1},
        {"grouped released outside", 1, false, "ad5,5 au5,5 ad5,5 am40,5 au40,5", lbsExclusive, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no button state or click counter carries over from one
        // script to the next.
        ButtonFixture f;
        f.a->SetGroupIndex(c.group);
        f.b->SetGroupIndex(c.group);
        f.a->SetAllowAllUp(c.allowAllUp);
        f.Run(c.script);
        EXPECT_EQ(f.a->State(), c.stateA);
        EXPECT_EQ(f.a->Down(), c.downA);
        EXPECT_EQ(f.b->Down(), c.downB);
        EXPECT_EQ(f.clicksA, c.clicksA);
        EXPECT_EQ(f.clicksB, c.clicksB);
    }
}

TEST(LxSpeedButtonStates, DownFollowsTheGroupRules)
{
    ButtonFixture f;
    f.a->SetDown(true);
    EXPECT_FALSE(f.a->Down()); // not grouped

    f.a->SetGroupIndex(2);
    f.b->SetGroupIndex(2);
    // Both buttons are now in group 2, so setting b down raises a: only one member of a group
    // stays down.
    f.a->SetDown(true);
    f.b->SetDown(true);
    EXPECT_FALSE(f.a->Down());
    EXPECT_TRUE(f.b->Down());
    f.b->SetDown(false);
    EXPECT_TRUE(f.b->Down()); // the down one can't be raised without AllowAllUp

    f.b->SetAllowAllUp(true); // told to the whole group
    EXPECT_TRUE(f.a->AllowAllUp());
    f.b->SetDown(false);
    EXPECT_FALSE(f.b->Down());
}

// Buttons of other kinds on the same parent may use the same group numbers: their notices are not theirs.
TEST(LxSpeedButtonStates, AClassLibraryButtonOfTheSameGroupNumberIsLeftAlone)
{
    ButtonFixture f;
    auto* plain = new TSpeedButton(f.form);
    plain->SetParent(f.form);
    plain->SetBounds(60, 0, 25, 25);
    plain->SetGroupIndex(2);
    // The plain button is down in group 2 before a joins that group. a going down and spreading
    // AllowAllUp must leave the plain one down, exclusive and unchanged. The plain one raising
    // itself must not reach a either.
    plain->SetDown(true);
    f.a->SetGroupIndex(2);
    f.a->SetAllowAllUp(true);
    f.a->SetDown(true);
    EXPECT_TRUE(plain->Down());
    EXPECT_FALSE(plain->AllowAllUp());
    EXPECT_EQ(plain->State(), bsExclusive);
    plain->SetAllowAllUp(true);
    plain->SetDown(false);
    EXPECT_TRUE(f.a->Down());
    EXPECT_TRUE(f.a->AllowAllUp());
}

TEST(LxSpeedButtonStates, ClickGivesTheModalResultAndSimulateClickToggles)
{
    ButtonFixture f;
    // Clicking a button that has a modal result sets that result on its parent form.
    f.a->SetModalResult(mrOk);
    f.Run("ad5,5 au5,5");
    EXPECT_EQ(f.form->ModalResult(), mrOk);

    f.b->SetGroupIndex(3);
    f.b->SetAllowAllUp(true);
    // With group 3 and AllowAllUp, each simulated click flips Down and fires OnClick, so two calls
    // mean two clicks and b ends up again.
    f.b->SimulateClick();
    EXPECT_TRUE(f.b->Down());
    EXPECT_EQ(f.b->State(), lbsExclusive);
    f.b->SimulateClick();
    EXPECT_FALSE(f.b->Down());
    EXPECT_EQ(f.clicksB, 2);

    // While a is disabled, neither a simulated click nor a mouse press and release counts. clicksA
    // stays at the one from the first script.
    f.a->SetEnabled(false);
    f.a->SimulateClick();
    f.Run("ad5,5 au5,5");
    EXPECT_EQ(f.clicksA, 1);
}

// Runs the thread's messages (the repeat timer's among them) for a while, or until Done says so.
void PumpFor(
    DWORD ms, const std::function<bool()>& Done = [] { return false; })
{
    // Subtracting DWORD tick counts stays right across a wrap of the counter, because unsigned
    // arithmetic wraps as well.
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms && !Done()) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps between drains of the queue, so the loop doesn't spin at full speed while it
        // waits for timer messages.
        Sleep(5);
    }
}

TEST(LxSpeedButtonStates, HeldWithAllowTimerRepeatsTheClickUntilReleased)
{
    ButtonFixture f;
    f.a->SetAllowTimer(true);
    f.a->SetInitPause(400);
    f.a->SetRepeatInterval(20);
    // Through the parent, which takes the mouse capture for its graphic child.
    f.form->HandleNeeded();
    f.form->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpFor(50);
    EXPECT_EQ(f.clicksA, 0); // still in the first pause
    // Waits up to five seconds but stops as soon as three repeats, 20 ms apart, have arrived, so
    // the count is known before the release.
    PumpFor(5000, [&] { return f.clicksA >= 3; });
    int held = f.clicksA;
    EXPECT_GE(held, 3);
    // The release adds one click of its own, and after it the timer sends no more.
    f.form->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(f.clicksA, held + 1);
    PumpFor(100);
    EXPECT_EQ(f.clicksA, held + 1);
    // Turning AllowTimer off frees the repeat timer, so RepeatTimer returns null.
    f.a->SetAllowTimer(false);
    EXPECT_EQ(f.a->RepeatTimer(), nullptr);
}

TEST(LxSpeedButtonStates, MouseEnterAndLeaveNoticesWhileTheProgramIsActive)
{
    ButtonFixture f;
    f.form->Show();
    // The notices count only while the program is active, so the form is shown and brought to the
    // front first.
    SetForegroundWindow(f.form->Handle());
    int entered = 0, left = 0;
    f.a->OnMouseEnter = [&](TObject*) { ++entered; };
    f.a->OnMouseLeave = [&](TObject*) { ++left; };
    f.a->SetFlat(true);
    f.a->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(f.a->MouseInControl());
    f.a->Perform(CM_MOUSEENTER); // told twice, entered once
    EXPECT_EQ(entered, 1);
    // A held press keeps the button under the mouse until it is released.
    f.Run("ad5,5");
    f.a->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(f.a->MouseInControl());
    EXPECT_EQ(left, 0);
    f.Run("au5,5");
    f.a->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(f.a->MouseInControl());
    f.a->SetEnabled(false);
    f.a->Perform(CM_MOUSEENTER); // a disabled button never has the mouse
    EXPECT_FALSE(f.a->MouseInControl());
    EXPECT_EQ(entered, 1);
}

TEST(LxSpeedButtonStates, DropDownPositionFollowsAlignmentAndSide)
{
    ButtonFixture f;
    // With no drop-down menu the position is the origin.
    EXPECT_EQ(f.a->DropDownPosition(), Point(0, 0));
    TPopupMenu menu(nullptr);
    f.a->SetDropDownMenu(&menu);
    // Left alignment puts the menu below the button, one pixel left of it: y is the 25-pixel
    // height. Right alignment moves x to 26, one past the 25-pixel width.
    EXPECT_EQ(f.a->DropDownPosition(), Point(-1, 25));
    menu.SetAlignment(paRight);
    EXPECT_EQ(f.a->DropDownPosition(), Point(26, 25));
    // With dmpRight, right alignment gives (-1, -1). With left alignment x becomes the 25-pixel
    // width and y stays -1.
    f.a->SetMenuPosition(dmpRight);
    EXPECT_EQ(f.a->DropDownPosition(), Point(-1, -1));
    menu.SetAlignment(paLeft);
    EXPECT_EQ(f.a->DropDownPosition(), Point(25, -1));
    // The menu is destroyed before the fixture's form, so it is detached first and the button
    // isn't left pointing at it.
    f.a->SetDropDownMenu(nullptr);
}

} // namespace

namespace {

TEST(LxFormData, LabelsButtonsAndMenusLoadAndStoreOnlyWhatDiffers)
{
    Application();
    // The text sets Down before GroupIndex and names, as the label's FocusControl, an edit
    // declared after the label. Loading must resolve both orders and also take the menu's style.
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Okno: TForm\n"
                                                           "  object Popis: TLxLabel\n"
                                                           "    Caption = '&Částka'\n"
                                                           "    ShadowPos = spRightBottom\n"
                                                           "    Transparent = True\n"
                                                           "    FocusControl = Castka\n"
                                                           "  end\n"
                                                           "  object Castka: TEdit\n"
                                                           "  end\n"
                                                           "  object Tucne: TLxSpeedButton\n"
                                                           "    Down = True\n"
                                                           "    GroupIndex = 4\n"
                                                           "    Flat = True\n"
                                                           "    NumGlyphs = 2\n"
                                                           "  end\n"
                                                           "  object Nabidka: TLxPopupMenu\n"
                                                           "    Style = msBtnRaised\n"
                                                           "    ShowCheckMarks = False\n"
                                                           "    object Konec: TMenuItem\n"
                                                           "      Caption = '&Konec'\n"
                                                           "    end\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* label = static_cast<TLxLabel*>(form->FindComponent("Popis"));
    auto* button = static_cast<TLxSpeedButton*>(form->FindComponent("Tucne"));
    auto* menu = static_cast<TLxPopupMenu*>(form->FindComponent("Nabidka"));
    ASSERT_TRUE(label && button && menu);
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(label->ShadowPos(), spRightBottom);
    EXPECT_EQ(label->FocusControl(), form->FindComponent("Castka"));
    EXPECT_TRUE(button->Down()); // given before its group index
    EXPECT_EQ(button->State(), lbsExclusive);
    EXPECT_EQ(button->NumGlyphs(), 2);
    // The style read from the text is expected to leave the menu owner-drawn, by both of its
    // accessors.
    EXPECT_TRUE(menu->IsOwnerDrawn());
    EXPECT_TRUE(menu->OwnerDraw());

    // Writing back must store every property set away from its default, and must leave out those
    // still at their defaults. Both are checked by name in the written text.
    const std::string text = WriteComponentToText(form.get());
    for (const char* stored : {"Transparent = True", "ShadowPos = spRightBottom", "FocusControl = Castka",
                               "GroupIndex = 4", "Down = True", "Style = msBtnRaised", "ShowCheckMarks = False"})
        EXPECT_NE(text.find(stored), std::string::npos) << stored << "\n" << text;
    for (const char* dflt : {"ShadowSize", "AutoSize", "Layout", "Margin", "Spacing", "MarkDropDown", "InitPause",
                             "LeftMargin", "GrayedInactive"})
        EXPECT_EQ(text.find(dflt), std::string::npos) << dflt << "\n" << text;
    // The form is taken out of the unique_ptr and freed as a TForm through Free.
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
