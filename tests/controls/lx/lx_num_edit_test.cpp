// TCustomNumEdit and TCurrencyEdit on Czech separators: typed and pasted input -> text, Value and the
// unfocused display; the range rule and its message on leaving; the currency picture.
#include "controls/lx/lx_num_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

const std::string kNbsp = "\u00A0"; // the Czech thousands separator

struct NumFixture {
    // Declared first, so the Czech separators are in force before the form and edit are made.
    // Being destroyed last, they stay in force until after the destructor body has deleted the
    // form.
    ScopedFormatSettings czech{CzechFormatSettings()};
    TForm* form = nullptr;
    TCustomNumEdit* edit = nullptr;
    int changes = 0;
    explicit NumFixture(bool currency = false)
    {
        Application();
        form = new TForm(nullptr);
        edit = currency ? new TCurrencyEdit(form) : new TCustomNumEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 150, 24);
        // Refused input in the cases below would otherwise beep.
        edit->SetBeepOnError(false);
        edit->HandleNeeded();
        edit->OnChange = [this](TObject*) { ++changes; };
    }
    ~NumFixture() { delete form; }
    // Each UTF-16 unit goes as its own WM_CHAR, one per keystroke; a character outside the basic
    // plane would arrive as two surrogate halves.
    void Type(const std::string& keys)
    {
        std::wstring w = Utf8ToUtf16(keys);
        for (wchar_t ch : w)
            edit->Perform(WM_CHAR, ch, 0);
    }
    // The clipboard gets the text as CF_UNICODETEXT, including its terminating null, in movable
    // memory as the clipboard requires. After SetClipboardData the system owns that memory, so it
    // is not freed here.
    void Paste(const std::string& text)
    {
        std::wstring w = Utf8ToUtf16(text);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
        memcpy(GlobalLock(mem), w.c_str(), (w.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(mem);
        SetClipboardData(CF_UNICODETEXT, mem);
        CloseClipboard();
        edit->Perform(WM_PASTE);
    }
};

struct InputCase {
    const char* name;
    bool currency;
    // Min and max both 0 mean no limit, as the negative cases with 0, 0 show.
    double min, max;
    bool paste;
    std::string input;
    std::string text; // the edit's text after the input
    double value;
    std::string display; // the unfocused look
};

TEST(LxNumEdit, TypedAndPastedInputGivesValueAndDisplay)
{
    const InputCase cases[] = {
        {"typed with comma", false, 0, 0, false, "1234,5", "1234,5", 1234.5, "1" + kNbsp + "234,5"},
        {"typed dot becomes comma", false, 0, 0, false, "1234.5", "1234,5", 1234.5, "1" + kNbsp + "234,5"},
        {"third decimal refused", false, 0, 0, false, "12,345", "12,34", 12.34, "12,34"},
        {"letters refused", false, 0, 0, false, "1a2b", "12", 12, "12"},
        {"negative", false, 0, 0, false, "-50,25", "-50,25", -50.25, "-50,25"},
        {"no sign when the limits forbid it", false, 0, 100, false, "-50", "50", 50, "50"},
        {"over the limit reads as the limit", false, 0, 100, false, "150", "150", 100, "100"},
        {"empty", false, 0, 0, false, "", "", 0, "0"},
        {"currency", true, 0, 0, false, "1234,5", "1234,5", 1234.5, "1" + kNbsp + "234,50 Kč"},
        {"negative currency", true, 0, 0, false, "-1234567,5", "-1234567,5", -1234567.5,
         "-1" + kNbsp + "234" + kNbsp + "567,50 Kč"},
        {"pasted number", false, 0, 0, true, "99,5", "99,5", 99.5, "99,5"},
        {"pasted with grouping", true, 0, 0, true, "1" + kNbsp + "250,00", "1" + kNbsp + "250,00", 1250,
         "1" + kNbsp + "250,00 Kč"},
        {"pasted word refused", false, 0, 0, true, "sto", "", 0, "0"},
        {"pasted too many decimals refused", false, 0, 0, true, "1,999", "", 0, "0"},
        {"pasted negative refused by the limits", false, 0, 100, true, "-5", "", 0, "0"},
    };
    // A fresh fixture for each case keeps text, limits and the change count from carrying over.
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        NumFixture f(c.currency);
        f.edit->SetMinValue(c.min);
        f.edit->SetMaxValue(c.max);
        if (c.paste)
            f.Paste(c.input);
        else
            f.Type(c.input);
        EXPECT_EQ(f.edit->Text(), c.text);
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.value);
        // DisplayText is the unfocused look. For example, "150" typed under max 100 keeps its
        // text, yet Value and the display read 100.
        EXPECT_EQ(f.edit->DisplayText(), c.display);
    }
}

TEST(LxNumEdit, LeavingAppliesTheRangeOrRaisesWithTheMessage)
{
    NumFixture f;
    f.edit->SetMaxValue(100);
    f.edit->Perform(CM_ENTER);
    f.Type("150");
    // CM_EXIT is sent directly, so leaving is simulated without moving real focus.
    f.edit->Perform(CM_EXIT); // without CheckOnExit the limit is taken silently
    EXPECT_EQ(f.edit->Text(), "100");

    f.edit->SetCheckOnExit(true);
    f.edit->Perform(CM_ENTER);
    // Selecting all makes the typed "150" replace the "100" left by the first exit.
    f.edit->SelectAll();
    f.Type("150");
    try {
        f.edit->Perform(CM_EXIT);
        ADD_FAILURE() << "no range error";
    } catch (const ERangeError& e) {
        // The limits appear with two decimals and the Czech comma.
        EXPECT_STREQ(e.what(), "Value must be between 0,00 and 100,00");
    }
    EXPECT_EQ(f.edit->Text(), "150"); // kept for the user to mend, all selected
    EXPECT_EQ(f.edit->SelLength(), 3);
    EXPECT_TRUE(f.edit->HasFocusLook());
}

TEST(LxNumEdit, WrittenTextMustBeANumber)
{
    NumFixture f;
    // Written text is cleaned like typed text, so both marks become the decimal separator.
    EXPECT_THROW(f.edit->SetText("1.234,5"), EConvertError);
    f.edit->SetText("7.5");
    EXPECT_EQ(f.edit->Text(), "7,5");
    // Surrounding blanks are trimmed before the text is checked.
    f.edit->SetText(" 42,5 ");
    EXPECT_EQ(f.edit->Text(), "42,5");
    EXPECT_THROW(f.edit->SetText("abc"), EConvertError);
    EXPECT_EQ(f.edit->Text(), "42,5"); // junk never reached the edit
    f.edit->SetValue(0);
    EXPECT_EQ(f.edit->Text(), ""); // zero shows empty
    f.edit->SetZeroEmpty(false);
    EXPECT_EQ(f.edit->Text(), "0");
    f.edit->SetDecimalPlaces(1);
    f.edit->SetValue(2.25);
    // With one decimal place, 2.25 rounds up to 2,3.
    EXPECT_EQ(f.edit->Text(), "2,3");
}

TEST(LxNumEdit, RangeRuleWithOneSidedLimits)
{
    NumFixture f;
    struct Case {
        double min, max, in, out;
    };
    // Each limit set to 0 means no limit on that side. For example, 10..0 only raises 5 to 10, and
    // 0..-10 only lowers 5 to -10. With min above max, as in 20..10, the value 5 is left alone.
    const Case cases[] = {{0, 0, -7, -7},    {0, 100, 150, 100}, {0, 100, -1, 0},    {10, 0, 5, 10},
                          {10, 0, 500, 500}, {0, -10, 5, -10},   {0, -10, -50, -50}, {20, 10, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " " << c.in);
        // Both limits return to 0 first, so each case starts with no limits and the previous pair
        // has no bearing on the new one.
        f.edit->SetMinValue(0);
        f.edit->SetMaxValue(0);
        f.edit->SetMinValue(c.min);
        f.edit->SetMaxValue(c.max);
        f.edit->SetValue(c.in);
        EXPECT_EQ(f.edit->Value(), c.out);
    }
}

TEST(LxNumEdit, EscapeRestoresAndGroupingWhileEditingMovesTheCaret)
{
    NumFixture f;
    // The form is shown so SetFocus below has a visible window to focus.
    f.form->Show();
    f.edit->SetValue(12.5);
    f.edit->Perform(CM_ENTER);
    f.edit->SelectAll();
    f.Type("99");
    // Escape drops the typed "99" and brings back the text the edit had on entering.
    f.edit->Perform(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(f.edit->Text(), "12,5");

    f.edit->SetFormatOnEditing(true);
    f.edit->SetText("");
    f.edit->SetFocus();
    f.Type("12345");
    // Had the caret stayed put when the separator was inserted, later digits would land before it.
    // The expected text shows each digit still goes at the end.
    EXPECT_EQ(f.edit->Text(), "12" + kNbsp + "345");
    EXPECT_EQ(f.edit->Value(), 12345);
}

TEST(LxCurrencyEdit, PictureQuotesTheWholeSymbol)
{
    struct Case {
        const char* symbol;
        int format;
        std::string shown; // -1234.5
    };
    // Formats 0 to 3 place the symbol before, after, before with a space, and after with a space.
    const Case cases[] = {
        {"Kč", 0, "-Kč1" + kNbsp + "234,50"},
        {"Kč", 1, "-1" + kNbsp + "234,50Kč"},
        {"Kč", 2, "-Kč 1" + kNbsp + "234,50"},
        {"Kč", 3, "-1" + kNbsp + "234,50 Kč"},
        // Picture characters inside the symbol stay text.
        {"E+0#", 3, "-1" + kNbsp + "234,50 E+0#"},
        {"a;b", 1, "-1" + kNbsp + "234,50a;b"},
        {"d'x", 1, "-1" + kNbsp + "234,50d'x"},
        {"", 3, "-1" + kNbsp + "234,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        TFormatSettings fs = CzechFormatSettings();
        fs.CurrencyString = c.symbol;
        fs.CurrencyFormat = static_cast<uint8_t>(c.format);
        ScopedFormatSettings scope(fs);
        // The symbol is quoted in the picture, so characters such as E, +, 0, #, ; and an
        // apostrophe print as themselves. An empty symbol under format 3 leaves no trailing space.
        EXPECT_EQ(FormatFloat(CurrencyDisplayFormat(), -1234.5), c.shown);
    }
    ScopedFormatSettings czech(CzechFormatSettings());
    // The positive and negative sections are split by ';'. ",0.00" asks for grouped thousands and
    // two decimals.
    EXPECT_EQ(CurrencyDisplayFormat(), ",0.00 'Kč';-,0.00 'Kč'");
}

} // namespace
