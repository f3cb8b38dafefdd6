// Push buttons with Enter and Esc, bit buttons, speed buttons, check boxes, radio buttons and radio groups.
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/mask.h"
#include "platform/controls/testing.h"
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The native window's button type is BS_DEFPUSHBUTTON exactly while the button shows the default
// frame.
bool ShowsDefaultFrame(TButton* b)
{
    return (GetWindowLongW(b->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The dialog starts with the edit active, so Enter and Esc arrive at a control that is not a
// button. OK is the default button with mrOk, and Storno is the cancel button with mrCancel.
struct Dialog {
    TForm* form = NewForm<TForm>(nullptr);
    TEdit* edit = new TEdit(form);
    TButton* ok = new TButton(form);
    TButton* cancel = new TButton(form);
    Dialog()
    {
        form->SetCaption("Dotaz");
        edit->SetParent(form);
        ok->SetParent(form);
        ok->SetCaption("OK");
        ok->SetTop(40);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel->SetParent(form);
        cancel->SetCaption("Storno");
        cancel->SetTop(70);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        form->SetActiveControl(edit);
    }
    ~Dialog() { form->Free(); }
};

TEST(PushButton, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    Dialog d;
    int okClicks = 0;
    d.ok->OnClick = [&](TObject*) { ++okClicks; };
    TScriptedUser user;
    // Each Act is set up just before the ShowModal it acts in, and closes that run by sending the
    // key to the edit.
    user.Act("Dotaz", [&](TCustomForm*) { SimulateKey(d.edit, VK_RETURN); });
    EXPECT_EQ(d.form->ShowModal(), mrOk);
    EXPECT_EQ(okClicks, 1);
    user.Act("Dotaz", [&](TCustomForm*) { SimulateKey(d.edit, VK_ESCAPE); });
    // In the second run, Esc ends the dialog with mrCancel without calling OK's handler, so the
    // count stays at 1.
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(user.Unexpected().empty());
}

TEST(PushButton, FocusedButtonTakesEnterAndTheDefaultFrame)
{
    Dialog d;
    // okFrameWithCancel starts as true so that the EXPECT_FALSE below fails if the scripted action
    // never ran.
    bool okFrameWithEdit = false, okFrameWithCancel = true, cancelFrame = false;
    TScriptedUser user;
    user.Act("Dotaz", [&](TCustomForm*) {
        okFrameWithEdit = ShowsDefaultFrame(d.ok);
        d.cancel->SetFocus();
        okFrameWithCancel = ShowsDefaultFrame(d.ok);
        cancelFrame = ShowsDefaultFrame(d.cancel);
        // With Storno focused, Enter presses Storno rather than the default OK, so ShowModal
        // returns mrCancel.
        SimulateKey(d.cancel, VK_RETURN);
    });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
    EXPECT_TRUE(okFrameWithEdit);
    EXPECT_FALSE(okFrameWithCancel);
    EXPECT_TRUE(cancelFrame);
}

TEST(PushButton, EscOnAChangedMaskedEditResetsItInsteadOfCancelling)
{
    Dialog d;
    auto* mask = new TMaskEdit(d.form);
    mask->SetParent(d.form);
    mask->SetTop(100);
    // Mask "000;1;_" means three digit positions with '_' as the blank, so the empty edit text is
    // "___".
    mask->SetEditMask("000;1;_");
    d.form->SetActiveControl(mask);
    TScriptedUser user;
    std::string afterEsc;
    user.Act("Dotaz", [&](TCustomForm*) {
        mask->SetSelStart(0);
        // WM_CHAR sent straight to the edit's window types 7 at position 0, so the text differs
        // from its starting value.
        SendMessageW(mask->Handle(), WM_CHAR, '7', 1);
        SimulateKey(mask, VK_ESCAPE);
        afterEsc = mask->EditText();
    });
    // In the second scripted run the text is unchanged, so this Esc reaches the cancel button and
    // ends the dialog with mrCancel.
    user.Act("Dotaz", [&](TCustomForm*) { SimulateKey(mask, VK_ESCAPE); });
    EXPECT_EQ(d.form->ShowModal(), mrCancel);
    EXPECT_EQ(afterEsc, "___");
    // Done confirms that both scripted actions ran.
    EXPECT_TRUE(user.Done());
}

TEST(BitBtn, KindGivesCaptionResultDefaultAndPicture)
{
    TForm* f = NewForm<TForm>(nullptr);
    f->SetCaption("Kinds");
    auto* yes = new TBitBtn(f);
    yes->SetParent(f);
    yes->SetKind(bkYes);
    auto* no = new TBitBtn(f);
    no->SetParent(f);
    no->SetKind(bkNo);
    no->SetTop(30);
    EXPECT_EQ(yes->Caption(), "&Ano");
    EXPECT_EQ(yes->ModalResult(), mrYes);
    EXPECT_TRUE(yes->Default());
    EXPECT_EQ(no->Caption(), "&Ne");
    EXPECT_TRUE(no->Cancel());
    // Each kind's built-in picture is 18 pixels wide.
    EXPECT_EQ(yes->Glyph()->Width(), 18);
    for (TBitBtnKind k : {bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll}) {
        auto g = MakeKindGlyph(k);
        EXPECT_EQ(g->Width(), 18) << k;
    }
    // A custom strip of two square pictures counts as two glyphs.
    TBitmap strip;
    // A 32 x 16 strip holds two 16 x 16 squares, so it counts as two glyphs. An 80 x 16 strip
    // would be five squares, which counts as one glyph.
    strip.SetSize(32, 16);
    yes->SetGlyph(&strip);
    EXPECT_EQ(yes->NumGlyphs(), 2);
    strip.SetSize(80, 16); // five squares are no strip of states
    yes->SetGlyph(&strip);
    EXPECT_EQ(yes->NumGlyphs(), 1);
    TScriptedUser user;
    user.Act("Kinds", [&](TCustomForm*) { SimulateKey(yes, VK_ESCAPE); });
    // Setting the kind bkNo made that button the cancel button with mrNo, so Esc ends the modal
    // run with mrNo.
    EXPECT_EQ(f->ShowModal(), mrNo);
    f->Free();
}

TEST(BitBtn, CloseKindClosesItsForm)
{
    TForm* f = NewForm<TForm>(nullptr);
    auto* close = new TBitBtn(f);
    close->SetParent(f);
    close->SetKind(bkClose);
    f->Show();
    // Clicking a bkClose button hides its form.
    close->Click();
    EXPECT_FALSE(f->Visible());
    f->Free();
}

struct LayoutCase {
    TButtonLayout layout;
    int margin, spacing;
    TPoint glyph;
    TRect text;
};

// Vertically, the glyph sits at (30-16)/2 = 7 and the text at (30-12)/2 = 9. With margin -1 the 16
// + 4 + 40 = 60 wide pair is centred at 20. With margin -1 and spacing -1, the free 44 pixels are
// split three ways as 14, 14 and 16. With margin 2 and spacing -1, the other 42 pixels are split
// into a gap of 21 and a far margin of 21. The top and bottom layouts centre horizontally, at 42
// for the glyph and 30 for the text.
TEST(BitBtn, GlyphAndCaptionLayout)
{
    // A 100 x 30 face, a 16 x 16 glyph, a 40 x 12 caption.
    const LayoutCase cases[] = {
        {blGlyphLeft, -1, 4, Point(20, 7), Rect(40, 9, 80, 21)}, // the pair centred
        {blGlyphLeft, 5, 4, Point(5, 7), Rect(25, 9, 65, 21)},
        {blGlyphRight, 5, 4, Point(79, 7), Rect(35, 9, 75, 21)},
        {blGlyphLeft, -1, -1, Point(14, 7), Rect(44, 9, 84, 21)}, // margins and gap alike
        {blGlyphLeft, 2, -1, Point(2, 7), Rect(39, 9, 79, 21)},
        {blGlyphTop, -1, 0, Point(42, 1), Rect(30, 17, 70, 29)},
        {blGlyphBottom, 1, 0, Point(42, 13), Rect(30, 1, 70, 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.margin << " " << c.spacing);
        TButtonLayoutResult r =
            LayoutButton(Rect(0, 0, 100, 30), TSize{16, 16}, TSize{40, 12}, c.layout, c.margin, c.spacing);
        EXPECT_EQ(r.glyph, c.glyph);
        EXPECT_EQ(r.text, c.text);
    }
    // Without a caption the glyph stands in the middle.
    TButtonLayoutResult alone = LayoutButton(Rect(0, 0, 30, 30), TSize{16, 16}, TSize{0, 0}, blGlyphLeft, -1, 4);
    // In a 30 x 30 face, the glyph alone goes to (30-16)/2 = 7 on both axes.
    EXPECT_EQ(alone.glyph, Point(7, 7));
}

TEST(BitBtn, GlyphsAreDrawnTransparentOrEmbossed)
{
    TBitmap glyph;
    glyph.SetSize(4, 4);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    glyph.Canvas()->SetPixel(1, 1, clRed);
    TBitmap target;
    target.SetSize(10, 10);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 10, 10));
    // The olive background is left out, so only the red pixel at glyph (1,1) lands on the target,
    // at (3,3). Target (2,2), the glyph's olive corner, stays white.
    DrawGlyph(target.Canvas()->Handle(), &glyph, 1, 0, 2, 2, false);
    EXPECT_EQ(target.Canvas()->Pixel(3, 3), clRed);
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(target.Canvas()->Pixel(5, 5), clWhite);
    // Embossed at (5,5), the red pixel shows in the shadow colour at (6,6) and in the highlight
    // colour one pixel down and to the right, at (7,7). The olive corner at (5,5) again leaves
    // white.
    DrawGlyph(target.Canvas()->Handle(), &glyph, 1, 0, 5, 5, true);
    EXPECT_EQ(target.Canvas()->Pixel(6, 6), ColorToRGB(clBtnShadow));
    EXPECT_EQ(target.Canvas()->Pixel(7, 7), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(target.Canvas()->Pixel(5, 5), clWhite);
}

// ---- Speed buttons --------------------------------------------------------------------------------------
struct SpeedForm {
    // The borderless form holds three 25 x 25 buttons at x = 0, 30 and 60, all in the given group.
    // Mouse messages are sent to the form's window in its client coordinates.
    TForm* form = NewForm<TForm>(nullptr);
    TSpeedButton* b[3];
    SpeedForm(int group)
    {
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 60);
        for (int i = 0; i < 3; ++i) {
            b[i] = new TSpeedButton(form);
            b[i]->SetParent(form);
            b[i]->SetBounds(i * 30, 0, 25, 25);
            b[i]->SetGroupIndex(group);
        }
        form->Show();
    }
    ~SpeedForm() { form->Free(); }
    // The press goes down at (5,5) inside button i. The release is at upX, upY from the button's
    // left edge and top, so upX or upY of 25 or more releases outside.
    void Press(int i, int upX = 5, int upY = 5)
    {
        HWND h = form->Handle();
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(i * 30 + 5, 5));
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(i * 30 + upX, upY));
    }
};

TEST(SpeedButton, GroupKeepsOneButtonDown)
{
    SpeedForm f(1);
    int clicks = 0;
    f.b[1]->OnClick = [&](TObject*) { ++clicks; };
    f.Press(0);
    EXPECT_TRUE(f.b[0]->Down());
    f.Press(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(f.b[0]->Down());
    EXPECT_TRUE(f.b[1]->Down());
    EXPECT_EQ(f.b[1]->State(), bsExclusive);
    // The down button stays down unless the group allows all up.
    f.Press(1);
    EXPECT_TRUE(f.b[1]->Down());
    // AllowAllUp set on b[2] reaches the other buttons of the group, as b[1] shows.
    f.b[2]->SetAllowAllUp(true); // tells the whole group
    EXPECT_TRUE(f.b[1]->AllowAllUp());
    f.Press(1);
    EXPECT_FALSE(f.b[1]->Down());
    // Released outside: no click, no change.
    f.Press(2, 100);
    EXPECT_FALSE(f.b[2]->Down());
    f.b[2]->SetDown(true);
    EXPECT_TRUE(f.b[2]->Down());
    EXPECT_FALSE(f.b[0]->Down());
}

TEST(SpeedButton, WithoutGroupItNeverStaysDown)
{
    SpeedForm f(0);
    int clicks = 0;
    f.b[0]->OnClick = [&](TObject*) { ++clicks; };
    f.Press(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(f.b[0]->Down());
    EXPECT_EQ(f.b[0]->State(), bsUp);
    // The row just below the button is outside, as the column just right of it.
    f.Press(0, 5, 25);
    f.Press(0, 25, 5);
    EXPECT_EQ(clicks, 1);
    f.Press(0, 24, 24);
    EXPECT_EQ(clicks, 2);
    // In group 0, SetDown(true) is refused.
    f.b[0]->SetDown(true);
    EXPECT_FALSE(f.b[0]->Down());
    f.b[0]->SetEnabled(false);
    // Once disabled, the button shows bsDisabled and ignores the press, so the count stays at 2.
    EXPECT_EQ(f.b[0]->State(), bsDisabled);
    f.Press(0);
    EXPECT_EQ(clicks, 2);
    f.form->Repaint(); // paints the disabled look without a glyph strip
}

// A control of another kind that tells its group number to its siblings, as other speed buttons do; its
// memory is all set, so a button that took it for one of its own kind would read it as down.
struct ForeignGroupButton : TGraphicControl {
    // 1024 bytes, all set to 0xFF.
    std::array<unsigned char, 1024> bytes;
    explicit ForeignGroupButton(TComponent* AOwner) : TGraphicControl(AOwner) { bytes.fill(0xFF); }
};

TEST(SpeedButton, AnotherKindOfButtonWithTheSameGroupNumberLeavesTheGroupAlone)
{
    SpeedForm f(1);
    f.b[0]->SetDown(true);
    auto* other = new ForeignGroupButton(f.form);
    other->SetParent(f.form);
    // The notice comes from a control that is not a speed button. b[0] stays down and exclusive,
    // and b[1] takes no AllowAllUp from it.
    NotifyButtonGroup(other, 1);
    EXPECT_TRUE(f.b[0]->Down());
    EXPECT_EQ(f.b[0]->State(), bsExclusive);
    EXPECT_FALSE(f.b[1]->AllowAllUp());
}

// ---- Check boxes, radio buttons, radio groups -----------------------------------------------------------
TEST(CheckBox, UserClicksCycleTheStatesAndSettingAStateClicks)
{
    TForm* f = NewForm<TForm>(nullptr);
    auto* c = new TCheckBox(f);
    c->SetParent(f);
    c->SetCaption("Zobrazovat");
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    f->Show();
    // BM_CLICK cycles unchecked to checked to unchecked. Once AllowGrayed is set, it goes on to
    // grayed and then checked. Each of the four clicks calls OnClick.
    SendMessageW(c->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(c->State(), cbChecked);
    EXPECT_EQ(SendMessageW(c->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(c->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(c->State(), cbUnchecked);
    c->SetAllowGrayed(true);
    SendMessageW(c->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(c->State(), cbGrayed);
    EXPECT_EQ(SendMessageW(c->Handle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    SendMessageW(c->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(c->State(), cbChecked);
    EXPECT_EQ(clicks, 4);
    // Setting the state it already has gives no click, while a real change to unchecked makes the
    // fifth click.
    c->SetChecked(true); // no change, no click
    EXPECT_EQ(clicks, 4);
    c->SetChecked(false);
    EXPECT_EQ(clicks, 5);
    // The state survives a new window.
    c->SetChecked(true);
    // The left-justified alignment shows as BS_LEFTTEXT on the native window, and the checked
    // state is kept there.
    c->SetAlignment(taLeftJustify);
    EXPECT_EQ(SendMessageW(c->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(GetWindowLongW(c->Handle(), GWL_STYLE) & BS_LEFTTEXT);
    f->Free();
}

TEST(RadioButton, CheckingOneUnchecksItsSiblings)
{
    TForm* f = NewForm<TForm>(nullptr);
    TRadioButton* r[3];
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        r[i] = new TRadioButton(f);
        r[i]->SetParent(f);
        r[i]->SetTop(i * 20);
        r[i]->OnClick = [&](TObject*) { ++clicks; };
    }
    // The check is set before the window exists and still reaches the native button once the form
    // is shown.
    r[1]->SetChecked(true);
    f->Show();
    EXPECT_EQ(SendMessageW(r[1]->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(r[2]->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(r[2]->Checked());
    EXPECT_FALSE(r[1]->Checked());
    EXPECT_EQ(SendMessageW(r[1]->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(clicks, 2);
    // Only the checked radio button is a tab stop.
    EXPECT_TRUE(r[2]->TabStop());
    EXPECT_FALSE(r[1]->TabStop());
    // Arrow keys move through the group and check the button they reach.
    r[2]->SetFocus();
    SimulateKey(r[2], VK_UP);
    EXPECT_TRUE(r[1]->Focused());
    EXPECT_TRUE(r[1]->Checked());
    EXPECT_FALSE(r[2]->Checked());
    f->Free();
}

TEST(RadioGroup, ItemIndexChecksItsButtonAndClicksReportTheChoice)
{
    TForm* f = NewForm<TForm>(nullptr);
    auto* g = new TRadioGroup(f);
    g->SetParent(f);
    g->SetBounds(0, 0, 200, 120);
    g->SetCaption("Hledat v");
    for (const char* s : {"Datum", "Informační text", "Doplněk", "Částka"})
        g->Items()->Add(s);
    EXPECT_EQ(g->ButtonCount(), 4);
    EXPECT_EQ(g->ItemIndex(), -1);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->SetItemIndex(1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 0); // the program's choice is no click
    f->Show();
    SendMessageW(g->Buttons(3)->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(g->ItemIndex(), 3);
    EXPECT_FALSE(g->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g->Buttons(3)->Caption(), "Částka");
    // Out of range: clamped to the items.
    g->SetItemIndex(9);
    EXPECT_EQ(g->ItemIndex(), 3);
    g->SetItemIndex(-5);
    EXPECT_EQ(g->ItemIndex(), -1);
    // Two columns: the third item starts the second column.
    g->SetColumns(2);
    EXPECT_GT(g->Buttons(2)->Left(), g->Buttons(0)->Left());
    EXPECT_EQ(g->Buttons(2)->Top(), g->Buttons(0)->Top());
    // Fewer items, fewer buttons; the choice beyond them goes.
    g->SetItemIndex(3);
    // The chosen item 3 is deleted, and ItemIndex falls back to the new last index, 2.
    g->Items()->Delete(3);
    EXPECT_EQ(g->ButtonCount(), 3);
    EXPECT_EQ(g->ItemIndex(), 2);
    f->Free();
}

} // namespace
