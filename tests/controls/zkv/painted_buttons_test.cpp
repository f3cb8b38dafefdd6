// The painted button, check box and radio button driven by real window messages on a shown form, and the
// glyph strip drawn into real bitmaps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "controls/zkv/background.h"
#include "controls/zkv/bevel.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/graphics/bitmap.h"

namespace {

// Test fixture that creates a borderless 400 x 200 form with no owner and frees it in the
// destructor. Each control that Add makes is created with this form as its owner.
struct Form {
    TForm* form = NewForm<TForm>(nullptr);
    Form()
    {
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 400, 200);
    }
    ~Form() { form->Free(); }
    template <class C>
    C* Add(int Left, int Top, TWinControl* Parent = nullptr)
    {
        auto* c = new C(form);
        c->SetParent(Parent ? Parent : form);
        c->SetLeft(Left);
        c->SetTop(Top);
        return c;
    }
};

// Sends a mouse message synchronously to the control's own window, with X and Y in its client
// coordinates. Only a left-button down carries MK_LBUTTON, so a button-up reports no button held,
// as a real release does.
void Mouse(TWinControl* c, UINT Msg, int X, int Y)
{
    SendMessageW(c->Handle(), Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(X, Y));
}

// Sends Space as a key message. For a key-down, lParam 1 is a repeat count of one. For a key-up,
// 0xC0000001 also sets the previous-state and transition bits, as the system reports a release.
void Key(TWinControl* c, UINT Msg)
{
    SendMessageW(c->Handle(), Msg, VK_SPACE, Msg == WM_KEYUP ? 0xC0000001 : 1);
}

TEST(ZKVButton, MouseAndSpaceClickOnceAndOnlyWhenEnabled)
{
    Form f;
    auto* b = f.Add<TZKVButton>(10, 10);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // The form is shown before any message is sent, so the control receives them as a visible
    // window.
    f.form->Show();

    Mouse(b, WM_LBUTTONDOWN, 5, 5);
    EXPECT_TRUE(b->Pressed());
    Mouse(b, WM_LBUTTONUP, 5, 5);
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(clicks, 1);

    // Let go far outside: still a click, as the users of these dialogs are used to.
    Mouse(b, WM_LBUTTONDOWN, 5, 5);
    Mouse(b, WM_LBUTTONUP, 300, 150);
    EXPECT_EQ(clicks, 2);

    // A right-button press must neither press the button nor add a click.
    SendMessageW(b->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(b->Pressed());
    SendMessageW(b->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 2);

    Key(b, WM_KEYDOWN);
    EXPECT_TRUE(b->Pressed());
    // Both key-downs carry the same lParam, so nothing in the message marks the second as a
    // repeat. The test pins that a key-down while already pressed gives no second click on
    // release.
    Key(b, WM_KEYDOWN); // auto-repeat presses no further
    Key(b, WM_KEYUP);
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(clicks, 3);

    // Disabling the painted button turns off its presses and clicks, but by the next assertion the
    // underlying window is left enabled.
    b->SetEnabled(false);
    EXPECT_TRUE(b->TControl::Enabled()) << "the window stays enabled";
    Mouse(b, WM_LBUTTONDOWN, 5, 5);
    Mouse(b, WM_LBUTTONUP, 5, 5);
    Key(b, WM_KEYDOWN);
    Key(b, WM_KEYUP);
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(clicks, 3);
    b->Repaint(); // the disabled look paints without fault
}

TEST(ZKVButton, EnterAndEscEndADialogThroughTheDefaultAndCancelButtons)
{
    // Each ShowModal below is ended by the action handed to user.Act just before it, run on the
    // dialog captioned "Dotaz".
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Dotaz");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    auto* ok = new TZKVButton(form);
    ok->SetParent(form);
    ok->SetBounds(10, 40, 100, 30);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* storno = new TZKVButton(form);
    storno->SetParent(form);
    storno->SetBounds(120, 40, 100, 30);
    storno->SetCancel(true);
    storno->SetModalResult(mrCancel);
    // Focus starts in the edit, so Enter and Esc arrive at a non-button control and only the
    // default and cancel buttons can answer them.
    form->SetActiveControl(edit);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };

    TScriptedUser user;
    user.Act("Dotaz", [&](TCustomForm*) { SimulateKey(edit, VK_RETURN); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(okClicks, 1);
    user.Act("Dotaz", [&](TCustomForm*) { SimulateKey(edit, VK_ESCAPE); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // Storno pressed, then the mouse let go over OK: Storno is the one that answers.
    user.Act("Dotaz", [&](TCustomForm*) {
        Mouse(storno, WM_LBUTTONDOWN, 5, 5);
        // Storno's left edge is 120, so x -100 is form x 20, inside OK's 10..110. The release
        // still counts for Storno, the button that took the press.
        Mouse(storno, WM_LBUTTONUP, -100, 5);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // With OK disabled and no cancel button left, the action sets mrAbort only if neither key
    // ended the dialog. Getting mrAbort back proves both keys were ignored.
    ok->SetEnabled(false);
    storno->SetCancel(false);
    user.Act("Dotaz", [&](TCustomForm* f) {
        SimulateKey(edit, VK_RETURN);
        SimulateKey(edit, VK_ESCAPE);
        if (f->ModalResult() == mrNone)
            f->SetModalResult(mrAbort);
    });
    EXPECT_EQ(form->ShowModal(), mrAbort) << "a disabled default button and no cancel button leave the dialog open";
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(user.Unexpected().empty());
    form->Free();
}

// What the dialogs' plain push buttons, check boxes and radio buttons did for the keyboard user and the
// painted ones must do as well: Enter clicks the focused button (the default one only when no other button
// has the focus), Space gives the form the button's ModalResult, Alt and the underlined letter click, toggle
// or check.
TEST(ZKVButton, KeyboardWorksAsOnThePlainDialogControls)
{
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Klávesy");
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    // Adds a 90 x 30 button in the row at y 40; the & in each caption marks the letter that Alt
    // selects.
    auto add = [&](const char* Caption, int Left, TModalResult Result) {
        auto* b = new TZKVButton(form);
        b->SetParent(form);
        b->SetBounds(Left, 40, 90, 30);
        b->SetCaption(Caption);
        b->SetModalResult(Result);
        return b;
    };
    auto* ok = add("&OK", 10, mrOk);
    ok->SetDefault(true);
    auto* znovu = add("&Znovu", 110, mrRetry);
    auto* box = new TZKVCheckbox(form);
    box->SetParent(form);
    box->SetBounds(10, 80, 120, 20);
    box->SetCaption("&Tisknout");
    auto* r1 = new TZKVRadiobutton(form);
    r1->SetParent(form);
    r1->SetBounds(10, 110, 120, 20);
    r1->SetCaption("&Měsíc");
    r1->SetChecked(true);
    auto* r2 = new TZKVRadiobutton(form);
    r2->SetParent(form);
    r2->SetBounds(10, 130, 120, 20);
    r2->SetCaption("&Rok");

    // Each case runs one modal session on the same form, so the check box and radio buttons keep
    // what earlier cases did to them.
    const struct {
        const char* what;
        std::function<void(TCustomForm*)> act;
        TModalResult result;
    } cases[] = {
        {"Enter in the edit: the default button", [&](TCustomForm*) { SimulateKey(edit, VK_RETURN); }, mrOk},
        {"Enter on a focused button: that button",
         [&](TCustomForm*) {
             znovu->SetFocus();
             SimulateKey(znovu, VK_RETURN);
         },
         mrRetry},
        {"Space on a focused button: its ModalResult",
         [&](TCustomForm*) {
             ok->SetFocus();
             SimulateKey(ok, VK_SPACE);
         },
         mrOk},
        {"Alt+Z from the edit", [&](TCustomForm*) { SimulateKey(edit, 'Z', {ssAlt}); }, mrRetry},
        {"Alt+T and Alt+R: the check box toggles, the radio button is checked",
         [&](TCustomForm* f) {
             SimulateKey(edit, 'T', {ssAlt});
             SimulateKey(edit, 'R', {ssAlt});
             // Alt+T and Alt+R don't end the dialog, so the action ends it itself with mrAbort.
             f->SetModalResult(mrAbort);
         },
         mrAbort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit is made active again each round, because earlier cases moved the focus to Znovu
        // and OK.
        form->SetActiveControl(edit);
        TScriptedUser user;
        user.Act("Klávesy", c.act);
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_TRUE(user.Unexpected().empty());
    }
    // Only the last case touched these: Tisknout toggled from unchecked, and Rok checked. Měsíc,
    // which shares Rok's parent and default group, is cleared.
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(r2->Checked());
    EXPECT_FALSE(r1->Checked());
    form->Free();
}

// Over the dark blue of the desktop buttons the inset look showed only its white pass; such buttons get a white
// face with a black shadow, light backgrounds and pictures keep the look they have.
TEST(ZKVButton, CaptionFitsTheBackground)
{
    // When white is true, FitCaptionToBackground must give a white face with fontOnlyShadow.
    // Otherwise it keeps the button's own font colour with fontInset.
    const struct {
        const char* what;
        TZKVBackStyle style;
        TColor begin, end;
        bool white;
    } cases[] = {
        {"dark blue gradient", bGradient, TColor(0x800000), TColor(0x200000), true},
        {"light grey gradient", bGradient, TColor(0xC0C0C0), TColor(0x808080), false},
        {"dark solid colour", bSolidcolor, clNavy, clNavy, true},
        {"light solid colour", bSolidcolor, clYellow, clYellow, false},
        {"picture", bTexture, clBlack, clBlack, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        auto* background = new TZKVBackground(f.form);
        background->SetBackgroundStyle(c.style);
        background->Gradient()->SetBeginColor(c.begin);
        background->Gradient()->SetEndColor(c.end);
        // The solid colour is set to the begin colour, so the solid cases test the same colour as
        // their gradient ones.
        background->SetSolidColor(c.begin);
        auto* b = f.Add<TZKVButton>(10, 10);
        const TColor plain = b->Font()->Color();
        FitCaptionToBackground(b); // no background: nothing to fit
        EXPECT_EQ(b->Font()->Color(), plain);
        b->SetBackground(background);
        FitCaptionToBackground(b);
        EXPECT_EQ(b->Font()->Color(), c.white ? clWhite : plain);
        EXPECT_EQ(b->Font3D()->Style3D(), c.white ? fontOnlyShadow : fontInset);
        // The settings turn a dark background light again: the caption follows.
        if (c.style == bGradient && c.white) {
            background->Gradient()->SetBeginColor(clWhite);
            background->Gradient()->SetEndColor(clSilver);
            FitCaptionToBackground(b);
            EXPECT_EQ(b->Font()->Color(), plain);
            EXPECT_EQ(b->Font3D()->Style3D(), fontInset);
            EXPECT_EQ(b->Font3D()->Shadow(), clBtnShadow);
        }
    }
}

// A strip of N images 4 x 4, image i filled with Colors[i], the transparent olive in the top-left pixel.
std::unique_ptr<TBitmap> Strip(int N)
{
    // Image i takes colors[i], so N may be at most 3. Every image's top-left pixel, at x 4i and y
    // 0, is olive.
    static const TColor colors[] = {clRed, clLime, clBlue};
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(4 * N, 4);
    for (int i = 0; i < N; ++i) {
        b->Canvas()->Brush()->SetColor(colors[i]);
        b->Canvas()->FillRect(Rect(4 * i, 0, 4 * i + 4, 4));
        b->Canvas()->SetPixel(4 * i, 0, clOlive);
    }
    return b;
}

TEST(ZKVGlyph, ChoosesTheImageForTheStateAndDrawsItTransparent)
{
    // NumGlyphs, enabled, pressed -> image index (or the embossed strip).
    const std::tuple<int, bool, bool, int> cases[] = {
        {1, true, false, 0}, {1, true, true, 0}, {1, false, false, TZKVGlyph::kEmbossed},
        {2, true, false, 0}, {2, true, true, 0}, {2, false, true, TZKVGlyph::kEmbossed},
        {3, true, false, 0}, {3, true, true, 1}, {3, false, false, TZKVGlyph::kEmbossed},
    };
    // With three images a press shows image 1. With one or two, an enabled button shows image 0
    // pressed or not. Disabled always gives the embossed look, even pressed with two images.
    for (auto [num, enabled, pressed, expected] : cases) {
        SCOPED_TRACE(testing::Message() << num << " glyphs, enabled " << enabled << ", pressed " << pressed);
        TZKVGlyph g;
        g.SetBitmap(Strip(num).get());
        g.SetNumGlyphs(num);
        EXPECT_EQ(g.ImageFor(enabled, pressed), expected);

        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(8, 8);
        target.Canvas()->Brush()->SetColor(clWhite);
        target.Canvas()->FillRect(Rect(0, 0, 8, 8));
        // Drawn at (2, 2): the image's olive top-left pixel lands on (2, 2) and must leave the
        // white ground. (3, 3) is inside the image, red for image 0 and lime for image 1.
        g.Draw(target.Canvas(), 2, 2, enabled, pressed);
        if (expected >= 0) {
            EXPECT_EQ(GetPixel(target.Canvas()->Handle(), 3, 3), expected == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
            EXPECT_EQ(GetPixel(target.Canvas()->Handle(), 2, 2), RGB(255, 255, 255))
                << "the transparent colour lets the ground show";
        } else {
            EXPECT_NE(GetPixel(target.Canvas()->Handle(), 3, 3), RGB(255, 0, 0)) << "embossed, not the first image";
        }
    }
}

TEST(ZKVGlyph, NumGlyphsBelowOneIsIgnored)
{
    // The zero and negative counts are ignored, so the count stays 2. The width per image is the
    // strip's 8 pixels over 2 = 4. Without a bitmap both sizes are 0.
    TZKVGlyph g;
    g.SetBitmap(Strip(2).get());
    g.SetNumGlyphs(0);
    g.SetNumGlyphs(-3);
    EXPECT_EQ(g.NumGlyphs(), 2);
    EXPECT_EQ(g.GlyphWidth(), 4);
    TZKVGlyph empty;
    EXPECT_EQ(empty.GlyphWidth(), 0);
    EXPECT_EQ(empty.GlyphHeight(), 0);
}

TEST(ZKVCheckbox, StatesCheckedFromCodeAndDragging)
{
    Form f;
    auto* c = f.Add<TZKVCheckbox>(10, 10);
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    f.form->Show();

    // SetChecked fires OnClick only when the state changes: the second SetChecked(true) adds
    // nothing. SetChecked(false) on a grayed box leaves it cbGrayed.
    c->SetChecked(true);
    EXPECT_EQ(c->State(), cbChecked);
    EXPECT_EQ(clicks, 1) << "dialogs write their settings from OnClick";
    c->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    c->SetState(cbGrayed);
    c->SetChecked(false);
    EXPECT_EQ(c->State(), cbGrayed);
    c->SetState(cbUnchecked);
    // The count restarts, so the 2 checked below counts only the drag-back release and the Space
    // release. A release outside gives no click.
    clicks = 0;

    // Drag out and let go: no toggle; drag back in: down again, and the release toggles.
    Mouse(c, WM_LBUTTONDOWN, 5, 5);
    EXPECT_TRUE(c->Down());
    // At x 200 the pointer is outside the box, so the box stops looking down while the button is
    // still held.
    SendMessageW(c->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_FALSE(c->Down());
    Mouse(c, WM_LBUTTONUP, 200, 5);
    EXPECT_FALSE(c->Checked());
    Mouse(c, WM_LBUTTONDOWN, 5, 5);
    SendMessageW(c->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    SendMessageW(c->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(98, 20)); // the far edge counts as inside
    EXPECT_TRUE(c->Down());
    Mouse(c, WM_LBUTTONUP, 98, 20);
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(c->Down());

    Key(c, WM_KEYDOWN);
    EXPECT_TRUE(c->Down());
    Key(c, WM_KEYUP);
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(clicks, 2);

    c->SetButtonType(bButton);
    EXPECT_EQ(GetWindowLongW(c->Handle(), GWL_STYLE) & 0x1005, 0x1005);
    // Paints every type in every state once; only that each repaint completes is checked.
    for (auto type : {bPascal, bNormal, bButton})
        for (auto state : {cbUnchecked, cbChecked, cbGrayed}) {
            c->SetButtonType(type);
            c->SetState(state);
            c->Repaint();
        }
}

TEST(ZKVRadiobutton, ExclusiveWithinParentAndGroupAndCheckedOnEntry)
{
    Form f;
    auto* panel = new TPanel(f.form);
    panel->SetParent(f.form);
    panel->SetBounds(200, 0, 150, 150);
    TZKVRadiobutton* a[] = {f.Add<TZKVRadiobutton>(0, 0), f.Add<TZKVRadiobutton>(0, 25), f.Add<TZKVRadiobutton>(0, 50)};
    auto* otherGroup = f.Add<TZKVRadiobutton>(0, 75);
    otherGroup->SetGroupIndex(1);
    auto* otherParent = f.Add<TZKVRadiobutton>(0, 0, panel);
    int clicks = 0;
    a[1]->OnClick = [&](TObject*) { ++clicks; };
    f.form->Show();

    // The other-group and other-panel radios are checked first. Checking a[0] and then a[1] clears
    // a[0] but neither of them: exclusion holds only among siblings with the same parent and group
    // index.
    otherGroup->SetChecked(true);
    otherParent->SetChecked(true);
    a[0]->SetChecked(true);
    a[1]->SetChecked(true);
    EXPECT_FALSE(a[0]->Checked());
    EXPECT_TRUE(a[1]->Checked());
    // Only the checked radio of a group keeps its tab stop.
    EXPECT_TRUE(a[1]->TabStop());
    EXPECT_FALSE(a[0]->TabStop());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(otherGroup->Checked());
    EXPECT_TRUE(otherParent->Checked());

    // Clicking a checked one changes nothing; clicking another moves the mark.
    Mouse(a[1], WM_LBUTTONDOWN, 5, 5);
    Mouse(a[1], WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 1);
    Mouse(a[2], WM_LBUTTONDOWN, 5, 5);
    Mouse(a[2], WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(a[2]->Checked());
    EXPECT_FALSE(a[1]->Checked());

    // Focusing a radio checks it and clears the one checked in its group.
    a[0]->SetFocus(); // as tabbing in does
    EXPECT_TRUE(a[0]->Checked());
    EXPECT_FALSE(a[2]->Checked());

    Key(a[2], WM_KEYDOWN);
    Key(a[2], WM_KEYUP);
    EXPECT_TRUE(a[2]->Checked());
    EXPECT_TRUE(otherGroup->Checked());
}

TEST(ZKVBevel, PaintsInItsOwnColours)
{
    Form f;
    auto* b = new TZKVBevel(f.form);
    b->SetParent(f.form);
    b->SetBounds(0, 0, 40, 20);
    b->SetShadow(clRed);
    b->SetHighlight(clLime);
    f.form->Show();
    f.form->Repaint();
    // The bevel lies at 0, 0 and is 20 high, so row 0 is its top edge and row 19 its bottom edge.
    // Both are read from the form's screen after the repaint.
    HDC dc = GetDC(f.form->Handle());
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(255, 0, 0)) << "lowered: top in the shadow colour";
    EXPECT_EQ(GetPixel(dc, 5, 19), RGB(0, 255, 0));
    ReleaseDC(f.form->Handle(), dc);
}

} // namespace
