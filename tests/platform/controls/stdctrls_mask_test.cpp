// The edit-mask engine as tables of masks and inputs, and the masked edit driven through its window.
#include "platform/controls/application.h"
#include "platform/controls/mask.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct ParseCase {
    const char* mask;
    const char* emptyEditText;
    bool saveLiterals;
    const char* blank;
};

TEST(EditMask, ParsesFieldsDirectivesAndLiterals)
{
    const ParseCase cases[] = {
        {"!99/99/9999;1;_", "__.__.____", true, "_"},
        {"!99/99/9999;1; ", "  .  .    ", true, " "},
        {"!99/99/99;1;", "__.__.__", true, "_"},
        {"000;0;*", "***", false, "*"},
        {"99:99", "__-__", true, "_"}, // ':' is the time separator, '-' in this test
        {">LL<ll", "____", true, "_"}, // case directives take no position
        {"\\(999\\) 000", "(___) ___", true, "_"}, // escaped literals, a plain blank literal
        {"a_a", "_ _", true, "_"}, // '_' is a blank literal
        {"\\;0", ";_", true, "_"}, // an escaped ';' belongs to the mask
        {"", "", true, "_"},
    };
    TFormatSettings fs = CzechFormatSettings();
    fs.TimeSeparator = "-";
    for (const auto& c : cases) {
        TEditMask m(c.mask, fs.DateSeparator, fs.TimeSeparator);
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(m.EmptyEditText(), c.emptyEditText);
        EXPECT_EQ(m.SaveLiterals(), c.saveLiterals);
        std::string blank;
        AppendUtf8(blank, m.Blank());
        EXPECT_EQ(blank, c.blank);
    }
}

struct TextCase {
    const char* mask;
    const char* text; // Text set by the program
    const char* editText; // what the window then shows
    const char* readBack; // Text read back
};

TEST(EditMask, TextAndEditTextConvertBothWays)
{
    const TextCase cases[] = {
        // Dates: a short part fills its field from the right when blanks lead ('!').
        {"!99/99/9999;1;_", "05.09.2001", "05.09.2001", "05.09.2001"},
        {"!99/99/9999;1;_", "5.9.2001", "_5._9.2001", " 5. 9.2001"},
        {"!99/99/9999;1;_", "", "__.__.____", "  .  .    "},
        {"!99/99/9999;1;_", "05092001", "05.09.2001", "05.09.2001"}, // no literals: fields by length
        {"99/99/9999;1;_", "5.9.2001", "5_.9_.2001", "5 .9 .2001"},
        // Literals left out of Text.
        {"!000/000;0;_", "123456", "123.456", "123456"},
        {"!000/000;0;_", "12", "___._12", "    12"},
        {"000/000;0;_", "12", "12_.___", "12    "},
        // Case conversion and refused characters.
        {">LLL;1;_", "abč", "ABČ", "ABČ"},
        {"<LLL;1;_", "ABČ", "abč", "abč"},
        {"LL0;1;_", "a1b", "a__", "a  "}, // '1' is no letter, 'b' no digit
        {"#99;1;_", "-12", "-12", "-12"},
        {"AAA;1;_", "x-1", "x_1", "x 1"},
        {"CCC;1;_", "?! ", "?!_", "?! "},
    };
    for (const auto& c : cases) {
        TEditMask m(c.mask, ".", ":");
        SCOPED_TRACE(std::string(c.mask) + " <- '" + c.text + "'");
        std::string edit = m.EditTextFromText(c.text);
        EXPECT_EQ(edit, c.editText);
        EXPECT_EQ(m.TextFromEditText(edit), c.readBack);
    }
}

struct ValidateCase {
    const char* mask;
    const char* editText;
    bool valid;
    int errorPos;
};

TEST(EditMask, ValidateWantsEveryRequiredPosition)
{
    const ValidateCase cases[] = {
        {"!99/99/9999;1;_", "__.__.____", true, -1}, // optional digits may stay empty
        {"!00/00/0000;1;_", "05.09.2001", true, -1},
        {"!00/00/0000;1;_", "05.09.201_", false, 9},
        {"!00/00/0000;1;_", "0_.09.2001", false, 1},
        {"!00/00/0000;1;_", "05-09.2001", false, 2}, // a literal out of place
        {"LL;1;_", "a1", false, 1},
        {"ll;1;_", "a ", true, -1},
        {"000;1;_", "12", false, 2}, // too short
        {"", "anything", true, -1},
    };
    for (const auto& c : cases) {
        TEditMask m(c.mask, ".", ":");
        SCOPED_TRACE(std::string(c.mask) + " '" + c.editText + "'");
        int pos = -2;
        EXPECT_EQ(m.Validate(c.editText, pos), c.valid);
        EXPECT_EQ(pos, c.errorPos);
    }
}

// Types Keys one by one from the caret at Start; '\b' is Backspace, '\x7f' Delete.
std::string Type(const TEditMask& m, std::string start, int caret, const std::u32string& keys, int* caretOut = nullptr,
                 int* refused = nullptr)
{
    TEditMask::TState s{Utf8ToU32(start.empty() ? m.EmptyEditText() : start), caret, 0};
    int no = 0;
    for (char32_t k : keys) {
        if (k == U'\b')
            m.DeleteChars(s, true);
        else if (k == 0x7f)
            m.DeleteChars(s, false);
        else if (!m.InputChar(s, k))
            ++no;
    }
    if (caretOut)
        *caretOut = s.selStart;
    if (refused)
        *refused = no;
    return U32ToUtf8(s.text);
}

TEST(EditMask, TypingSkipsLiteralsAndRefusesWhatDoesNotFit)
{
    TEditMask date("!99/99/9999;1;_", ".", ":");
    int caret = 0, refused = 0;
    EXPECT_EQ(Type(date, "", 0, U"05092001", &caret, &refused), "05.09.2001");
    EXPECT_EQ(caret, 10);
    EXPECT_EQ(refused, 0);
    // Letters are refused; the separator typed early jumps to the next field.
    EXPECT_EQ(Type(date, "", 0, U"5x.9.2001", &caret, &refused), "5_.9_.2001");
    EXPECT_EQ(refused, 1);
    // Past the end nothing more fits.
    Type(date, "05.09.2001", 10, U"1", &caret, &refused);
    EXPECT_EQ(refused, 1);
    // Backspace over a literal clears the digit before it; Delete clears the one under the caret.
    EXPECT_EQ(Type(date, "05.09.2001", 3, U"\b", &caret), "0_.09.2001");
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(Type(date, "05.09.2001", 2, U"\x7f", &caret), "05._9.2001");
    EXPECT_EQ(caret, 3);

    TEditMask upper(">LL<LL;1;_", ".", ":");
    EXPECT_EQ(Type(upper, "", 0, U"abCD"), "ABcd");
    TEditMask phone("\\(999\\) 000-0000;0;_", ".", ":");
    EXPECT_EQ(Type(phone, "", 0, U"6025551234"), "(602) 555-1234");
    EXPECT_EQ(phone.TextFromEditText("(602) 555-1234"), "6025551234");
}

TEST(EditMask, SelectionIsClearedBeforeTypingAndPasteStopsAtLineBreak)
{
    TEditMask m("000/000;1;_", ".", ":");
    TEditMask::TState s{Utf8ToU32("123.456"), 1, 5}; // "23.45" selected
    ASSERT_TRUE(m.InputChar(s, U'9'));
    EXPECT_EQ(U32ToUtf8(s.text), "19_.__6");
    EXPECT_EQ(s.selStart, 2);
    TEditMask::TState p{Utf8ToU32(m.EmptyEditText()), 0, 0};
    EXPECT_TRUE(m.Paste(p, U"12a34\r\n56"));
    EXPECT_EQ(U32ToUtf8(p.text), "123.4__");
}

// ---- The control ---------------------------------------------------------------------------------------
struct MaskForm {
    TForm* form = NewForm<TForm>(nullptr);
    TMaskEdit* edit = new TMaskEdit(form);
    TEdit* other = new TEdit(form);
    MaskForm()
    {
        form->SetCaption("Maska");
        edit->SetParent(form);
        other->SetParent(form);
        other->SetTop(40);
        edit->SetEditMask("!99/99/9999;1;_");
        form->Show();
        edit->SetFocus();
    }
    ~MaskForm() { form->Free(); }
    void Type(const std::string& keys)
    {
        for (char32_t c : Utf8ToU32(keys))
            SendMessageW(edit->Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    }
};

TEST(MaskEdit, TypedCharactersGoThroughTheMask)
{
    MaskForm f;
    int changes = 0;
    f.edit->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(f.edit->EditText(), "__.__.____");
    f.edit->SetSelStart(0);
    f.Type("05a092001");
    EXPECT_EQ(f.edit->EditText(), "05.09.2001");
    EXPECT_EQ(f.edit->Text(), "05.09.2001");
    EXPECT_TRUE(f.edit->Modified());
    EXPECT_GE(changes, 1);
    // The program's Text goes through the mask too.
    f.edit->SetText("1.2.2003");
    EXPECT_EQ(f.edit->EditText(), "_1._2.2003");
    EXPECT_EQ(f.edit->Text(), " 1. 2.2003");
}

TEST(MaskEdit, IncompleteValueIsRefusedOnExitAndTheFocusStays)
{
    MaskForm f;
    f.edit->SetEditMask("!00/00/0000;1;_");
    f.edit->SetSelStart(0);
    f.Type("05");
    EXPECT_THROW(f.edit->ValidateEdit(), EDBEditError);
    TScriptedUser user;
    user.AnswerMessageBox("Neplatná hodnota", IDOK);
    f.other->SetFocus();
    PumpUntil([&] { return user.Done(); }, 2000);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].second, "Neplatná hodnota. Změny zrušíte klávesou Esc.");
    EXPECT_TRUE(f.edit->Focused());
    EXPECT_EQ(f.edit->EditText(), "05.__.____");
    // Esc gives back the text the edit had when it got the focus; then it may be left.
    SimulateKey(f.edit, VK_ESCAPE);
    SendMessageW(f.edit->Handle(), WM_CHAR, 27, 1);
    EXPECT_EQ(f.edit->EditText(), "__.__.____");
    EXPECT_FALSE(f.edit->Modified());
    f.other->SetFocus();
    EXPECT_TRUE(f.other->Focused());
    EXPECT_TRUE(user.Unexpected().empty());
}

void SetClipboardText(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(mem)));
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
}

TEST(MaskEdit, PastedTextGoesThroughTheMaskWhicheverWayItComes)
{
    MaskForm f;
    SetClipboardText(f.edit->Handle(), L"1x2.2003");
    f.edit->SetSelStart(0);
    SendMessageW(f.edit->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(f.edit->EditText(), "12.__.2003"); // 'x' refused, the separator moves on to the year
    f.edit->SetText("");
    f.edit->SetSelStart(0);
    SimulateKey(f.edit, VK_INSERT, {ssShift});
    EXPECT_EQ(f.edit->EditText(), "12.__.2003");
    f.edit->SetSelStart(0);
    f.Type(std::string(1, '\x16')); // Ctrl+V
    EXPECT_EQ(f.edit->EditText(), "12.__.2003");
    // Cut takes the selection out and leaves blanks.
    f.edit->SetSelStart(0);
    f.edit->SetSelLength(2);
    SendMessageW(f.edit->Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(f.edit->EditText(), "__.__.2003");
}

TEST(MaskEdit, ChangingTheMaskKeepsTheValueAndAnEmptyMaskIsAPlainEdit)
{
    MaskForm f;
    f.edit->SetText("05.09.2001");
    f.edit->SetEditMask("!99/99/99;1;_");
    EXPECT_EQ(f.edit->EditText(), "05.09.20");
    EXPECT_EQ(f.edit->MaxLength(), 8);
    f.edit->SetEditMask("");
    EXPECT_FALSE(f.edit->IsMasked());
    f.edit->SetText("cokoli");
    EXPECT_EQ(f.edit->Text(), "cokoli");
}

} // namespace
