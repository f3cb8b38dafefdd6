// Edits, memos and labels driven through their windows.
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Test fixture holding a captioned form with one edit, shown and focused. The edit has the form as
// its owner, and the destructor frees only the form.
struct EditForm {
    TForm* form = NewForm<TForm>(nullptr);
    // Members are initialized in declaration order, so the form already exists when the edit is
    // created with it as owner.
    TEdit* edit = new TEdit(form);
    EditForm()
    {
        form->SetCaption("Úpravy");
        edit->SetParent(form);
        // The form is shown before SetFocus so that the edit has a visible window to take the
        // focus.
        form->Show();
        edit->SetFocus();
    }
    ~EditForm() { form->Free(); }
    // Converts the UTF-8 text to UTF-16 and sends each code unit as its own WM_CHAR with a repeat
    // count of 1 in lParam. A two-letter word such as "Kč" therefore arrives as two separate
    // keystrokes, each of which can fire OnChange.
    void Type(TWinControl* target, const std::string& text)
    {
        for (wchar_t c : Utf8ToUtf16(text))
            SendMessageW(target->Handle(), WM_CHAR, c, 1);
    }
};

TEST(Edit, OnChangeFiresForTypingAndForTheProgramsText)
{
    EditForm f;
    std::vector<std::string> seen;
    // Records the text as it is at each change, so the test can check both how many events fire
    // and in what order.
    f.edit->OnChange = [&](TObject*) { seen.push_back(f.edit->Text()); };
    // Each typed character fires its own change, giving "a" and then "ab".
    f.Type(f.edit, "ab");
    // The program's text fires once. Repeating the same text adds nothing, so seen ends with
    // exactly three entries.
    f.edit->SetText("Kč");
    f.edit->SetText("Kč"); // the same text: nothing happens
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "Kč"}));
    EXPECT_TRUE(f.edit->Modified() == false); // the program's text is no user change
    // A single typed character is enough to set Modified.
    f.Type(f.edit, "x");
    EXPECT_TRUE(f.edit->Modified());
}

TEST(Edit, OnChangeMayRewriteItsOwnText)
{
    EditForm f;
    int calls = 0;
    // The handler re-enters itself through SetText. That second call sees text already in upper
    // case and does not rewrite again, which ends the recursion.
    f.edit->OnChange = [&](TObject*) {
        ++calls;
        std::string t = f.edit->Text();
        std::string upper = AnsiUpperCase(t);
        if (t != upper) {
            f.edit->SetText(upper);
            // SelStart counts UTF-16 units, so the caret is placed from the converted length. This
            // puts it after the last letter, and the next typed character is appended there.
            f.edit->SetSelStart(static_cast<int>(Utf8ToUtf16(upper).size()));
        }
    };
    f.Type(f.edit, "čs");
    EXPECT_EQ(f.edit->Text(), "ČS");
    EXPECT_EQ(f.edit->SelStart(), 2);
    // Trace: 'č' gives call 1, which rewrites to "Č" and causes call 2 with no change. Then 's'
    // gives call 3, which rewrites to "ČS" and causes call 4.
    EXPECT_EQ(calls, 4); // each typed letter, then each rewrite
}

TEST(Edit, SelectionMaxLengthPasswordAndCase)
{
    EditForm f;
    f.edit->SetText("Pravidelné platby");
    // The offsets count characters, not UTF-8 bytes. "Pravidelné " is 11 characters even though
    // 'é' takes two bytes, so 11 and 6 select "platby".
    f.edit->SetSelStart(11);
    f.edit->SetSelLength(6);
    EXPECT_EQ(f.edit->SelText(), "platby");
    f.edit->SetSelText("výdaje");
    EXPECT_EQ(f.edit->Text(), "Pravidelné výdaje");
    f.edit->SelectAll();
    // 17 is the length in characters of "Pravidelné výdaje": 10 letters, one space, then 6
    // letters.
    EXPECT_EQ(f.edit->SelLength(), 17);

    f.edit->SetText("");
    f.edit->SetMaxLength(3);
    // With MaxLength 3, the last two of the five typed characters are refused.
    f.Type(f.edit, "12345");
    EXPECT_EQ(f.edit->Text(), "123");

    f.edit->SetPasswordChar(U'*');
    // Asking the window itself shows that the password character reached the control's window and
    // not just the object.
    EXPECT_EQ(SendMessageW(f.edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(f.edit->Text(), "123"); // the text outlives the new window
    EXPECT_EQ(f.edit->MaxLength(), 3);
    f.edit->SetPasswordChar(0);

    // Setting 0 lifts the three-character limit, so the longer texts below are not cut.
    f.edit->SetMaxLength(0);
    f.edit->SetText("žluť");
    // Switching CharCase converts the text already in the edit, not only text typed later.
    f.edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(f.edit->Text(), "ŽLUŤ");
    f.edit->SetSelStart(4);
    // The caret is at 4, the end of "ŽLUŤ". The lower-case 'a' is stored upper-cased because of
    // ecUpperCase.
    f.Type(f.edit, "a");
    EXPECT_EQ(f.edit->Text(), "ŽLUŤA");

    f.edit->SetReadOnly(true);
    // A read-only edit drops typed characters, so the text stays unchanged.
    f.Type(f.edit, "b");
    EXPECT_EQ(f.edit->Text(), "ŽLUŤA");
}

TEST(Edit, AutoSizeHeightFollowsTheFont)
{
    EditForm f;
    int normal = f.edit->Height();
    // A negative font height sets the character height in pixels. Because AutoSize is on, the edit
    // grows with the font.
    f.edit->Font()->SetHeight(-24);
    EXPECT_GT(f.edit->Height(), normal + 8);
    f.edit->SetAutoSize(false);
    // With AutoSize off, the height set here stays fixed, even when the font shrinks afterwards.
    f.edit->SetHeight(30);
    f.edit->Font()->SetHeight(-11);
    EXPECT_EQ(f.edit->Height(), 30);
    f.edit->SetCtl3D(false); // a flat line (the edit draws it itself)
    // Turning Ctl3D off removes the client-edge extended style from the window.
    EXPECT_FALSE(GetWindowLongW(f.edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST(Edit, AutoSelectSelectsTheTextWhenEntered)
{
    EditForm f;
    auto* second = new TEdit(f.form);
    second->SetParent(f.form);
    second->SetTop(30);
    second->SetText("vše");
    second->SetFocus();
    // AutoSelect is on by default, so entering the edit selects all three characters of "vše".
    EXPECT_EQ(second->SelLength(), 3);
    second->SetAutoSelect(false);
    second->SetSelStart(0);
    // Focus has to leave and come back, because AutoSelect acts only when the control is entered.
    // With it off, the caret at 0 is kept and nothing is selected.
    f.edit->SetFocus();
    second->SetFocus();
    EXPECT_EQ(second->SelLength(), 0);
}

// ---- Memo -----------------------------------------------------------------------------------------------
TEST(Memo, LinesAreTheWindowsTextBeforeAndAfterItExists)
{
    TForm* form = NewForm<TForm>(nullptr);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->Lines()->Add("první");
    memo->Lines()->Add("druhý");
    // Before any window exists, Text joins the lines with CRLF and adds no break after the last
    // line.
    EXPECT_EQ(memo->Text(), "první\r\ndruhý");
    form->Show();
    // All later checks talk to the window, so the test stops here if showing the form did not
    // create it.
    ASSERT_TRUE(memo->HandleAllocated());
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // Trace: [první, druhý] becomes [první, vložený, druhý] after Insert, then [1., vložený,
    // druhý] after SetStrings, then [1., vložený] after Delete(2).
    memo->Lines()->Insert(1, "vložený");
    memo->Lines()->SetStrings(0, "1.");
    memo->Lines()->Delete(2);
    EXPECT_EQ(memo->Text(), "1.\r\nvložený");
    EXPECT_EQ(SendMessageW(memo->Handle(), EM_GETLINECOUNT, 0, 0), 2);
    memo->Lines()->SetText("a\r\nb\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 2); // a final break adds no line
    // Lines()->Text ends every line with a break, unlike memo->Text above.
    EXPECT_EQ(memo->Lines()->Text(), "a\r\nb\r\n");
    // Index 5 is past the two lines, so the call throws.
    EXPECT_THROW(memo->Lines()->Strings(5), EStringListError);
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Lines()->Count(), 0);
    form->Free();
}

TEST(Memo, ReturnsAndTabsGoToTheMemoOnlyWhenItWantsThem)
{
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Poznámka");
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetTop(100);
    // Making this the default button with mrOk means pressing it ends ShowModal with mrOk.
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    form->SetActiveControl(memo);
    std::string withReturns, withoutReturns;
    TScriptedUser user;
    // The script is keyed by the caption set above. The captured texts are checked only after
    // ShowModal returns.
    user.Act("Poznámka", [&](TCustomForm*) {
        SendMessageW(memo->Handle(), WM_CHAR, 'a', 1);
        // While WantReturns is on, Enter inserts a line break, giving "a\r\n".
        SimulateKey(memo, VK_RETURN);
        withReturns = memo->Text();
        memo->SetWantReturns(false);
        SendMessageW(memo->Handle(), WM_CHAR, '\r', 1); // a stray Enter character is dropped too
        withoutReturns = memo->Text();
        // This Enter press is what closes the form. Without it, ShowModal would not return mrOk.
        SimulateKey(memo, VK_RETURN); // ... and the key reaches the default button
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(withReturns, "a\r\n");
    EXPECT_EQ(withoutReturns, "a\r\n");
    EXPECT_TRUE(SendMessageW(memo->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS ? false : true);
    EXPECT_FALSE(SendMessageW(memo->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
    memo->SetWantTabs(true);
    // WantTabs decides whether the memo asks the dialog manager for Tab keys.
    EXPECT_TRUE(SendMessageW(memo->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
    form->Free();
}

// ---- Label ----------------------------------------------------------------------------------------------
TEST(Label, AutoSizeFollowsTheTextAndWordWrapKeepsTheWidth)
{
    TForm* form = NewForm<TForm>(nullptr);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("Krátký");
    int shortWidth = label->Width();
    label->SetCaption("Mnohem delší text otázky");
    // AutoSize is on by default, so the width follows the caption.
    EXPECT_GT(label->Width(), shortWidth);
    int oneLine = label->Height();
    // A right-aligned label grows to the left.
    label->SetLeft(200);
    label->SetAlignment(taRightJustify);
    // The right edge is remembered so the test can show that a shorter caption shrinks the label
    // from the left.
    int right = label->Left() + label->Width();
    label->SetCaption("Krátký");
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetAlignment(taLeftJustify);
    // Word wrap keeps the width and takes more lines.
    label->SetCaption("Mnohem delší text otázky");
    label->SetWordWrap(true);
    // With WordWrap on, the label keeps the width it was given and grows in height instead.
    label->SetWidth(60);
    label->SetCaption("Mnohem delší text otázky ");
    EXPECT_LE(label->Width(), 60);
    // At 60 pixels the caption needs more than two lines.
    EXPECT_GT(label->Height(), oneLine * 2);
    // With AutoSize off, a shorter caption no longer changes the width.
    label->SetAutoSize(false);
    int kept = label->Width();
    label->SetCaption("x");
    EXPECT_EQ(label->Width(), kept);
    form->Show();
    // These repaints fail the test only by crashing or throwing. Nothing they draw is compared.
    form->Repaint(); // paints wrapped, transparent and disabled text without trouble
    label->SetTransparent(true);
    label->SetEnabled(false);
    label->SetLayout(tlCenter);
    form->Repaint();
    form->Free();
}

// A static text is as wide as its caption unless AutoSize is off.
TEST(StaticText, AutoSizeFollowsTheCaption)
{
    TForm* form = NewForm<TForm>(nullptr);
    auto* text = new TStaticText(form);
    text->SetParent(form);
    text->SetCaption("Krátký");
    int shortWidth = text->Width();
    text->SetCaption("Doplněk k položce na celou šířku");
    EXPECT_GT(text->Width(), shortWidth);
    // Doubling the font size makes the autosized static text taller than 20 pixels.
    text->Font()->SetSize(text->Font()->Size() * 2);
    EXPECT_GT(text->Height(), 20);
    text->SetAutoSize(false);
    int kept = text->Width();
    text->SetCaption("x");
    EXPECT_EQ(text->Width(), kept);
    form->Free();
}

TEST(Label, AcceleratorFocusesItsControl)
{
    EditForm f;
    auto* other = new TEdit(f.form);
    other->SetParent(f.form);
    other->SetTop(40);
    auto* label = new TLabel(f.form);
    label->SetParent(f.form);
    label->SetCaption("&Hledat:");
    // The accelerator moves focus to the second edit, not to the fixture's edit, which stays the
    // one that starts focused.
    label->SetFocusControl(other);
    // The lower-case 'h' matches the 'H' marked by '&' in the caption. The result 1 means the form
    // handled the character.
    EXPECT_EQ(f.form->Perform(CM_DIALOGCHAR, L'h', 0), 1);
    EXPECT_TRUE(other->Focused());
    // With ShowAccelChar off, '&' is plain text, so 'h' goes unhandled and the focus stays where
    // it is.
    label->SetShowAccelChar(false);
    f.edit->SetFocus();
    EXPECT_EQ(f.form->Perform(CM_DIALOGCHAR, L'h', 0), 0);
    EXPECT_TRUE(f.edit->Focused());
    // The control going away leaves no dangling reference.
    label->SetShowAccelChar(true);
    delete other;
    // Deleting the target clears the label's FocusControl, so the accelerator then has nothing to
    // focus and returns 0.
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(f.form->Perform(CM_DIALOGCHAR, L'h', 0), 0);
    // "&&" is a literal ampersand, so the hotkey comes from "&Soubor".
    EXPECT_EQ(GetHotkey("&&a &Soubor"), U'S');
    EXPECT_TRUE(IsAccel(L'č', "Po&čet"));
}

} // namespace
