// The calculator dialog: key sequences to the expression and the result, the clipboard, and its options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "platform/classes/inifile.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/clipboard.h"
#include "tests/support/gui_test_support.h"
#include "tools/calculator_dialog.h"

namespace {

// "VazeRuzi.INI" in the system's folder for profile files, as the test wants it, and gone again afterwards.
class TOptionsFile {
public:
    // Writes the given keys into the options section of the file in the Windows folder, creating
    // the file. The calculator reads its options from there when it is created.
    explicit TOptionsFile(const std::vector<std::pair<std::string, std::string>>& Keys)
    {
        wchar_t folder[MAX_PATH];
        GetWindowsDirectoryW(folder, MAX_PATH);
        path_ = std::filesystem::path(folder) / TdlgCalculator::OptionsFile;
        TIniFile ini(Utf16ToUtf8(path_.wstring()));
        for (const auto& [key, value] : Keys)
            ini.WriteString(TdlgCalculator::OptionsSection, key, value);
    }
    ~TOptionsFile()
    {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.wstring().c_str()); // drop the cached copy
        std::error_code ec;
        // The error_code overload keeps a missing file from throwing out of the destructor.
        std::filesystem::remove(path_, ec);
    }

private:
    std::filesystem::path path_;
};

// Each test gets a shown calculator whose expression edit has the focus, so sent keys reach it.
// Czech format settings stay in force for the fixture's life.
class Calculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = NewForm<TdlgCalculator>(Application());
        form_->Show();
        // Waits up to a second for the focus. The tests that need the keyboard check the focus
        // again themselves.
        PumpUntil([&] { return form_->edtExpression->Focused(); }, 1000);
    }
    void TearDown() override { form_->Free(); }

    // Finds the first button with the exact caption among the form's components. With no match the
    // test fails and the result is nullptr, which Run then skips.
    TZKVButton* Button(const std::string& Caption)
    {
        for (int i = 0; i < form_->ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TZKVButton*>(form_->Components(i)); b && b->Caption() == Caption)
                return b;
        ADD_FAILURE() << "no button " << Caption;
        return nullptr;
    }
    // Each step: a button's caption, "key:" and a virtual key sent to the edit, or "type:" and text that
    // the user types into the edit.
    void Run(const std::vector<std::string>& Steps)
    {
        for (const std::string& s : Steps) {
            // rfind with position 0 only matches at the start, so this tests for the prefix.
            if (s.rfind("key:", 0) == 0) {
                SimulateKey(form_->edtExpression, static_cast<WORD>(std::stoi(s.substr(4))));
            } else if (s.rfind("type:", 0) == 0) {
                // Each byte goes as a synchronous WM_CHAR, so the edit's own character handling
                // runs as when typed. For example "1,5" becomes "1.5" in the expression.
                for (char c : s.substr(5))
                    SendMessageW(form_->edtExpression->Handle(), WM_CHAR, static_cast<WPARAM>(c), 0);
            } else if (TZKVButton* b = Button(s)) {
                b->Click();
            }
        }
    }

    TdlgCalculator* form_ = nullptr;
    // The fixture's members are built before SetUp, so the Czech settings are in force before the
    // form exists.
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

// Step strings for Run: "key:" followed by the virtual key number.
const std::string Enter = "key:" + std::to_string(VK_RETURN);
const std::string Insert = "key:" + std::to_string(VK_INSERT);

TEST_F(Calculator, KeySequencesGiveTheExpressionAndTheResult)
{
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"buttons and =", {"1", "+", "2", "*", "3", "="}, "1+2*3", "7,00"},
        {"brackets and the Enter button", {"(", "1", "+", "2", ")", "/", "4", "Enter"}, "(1+2)/4", "0,75"},
        {"Enter in the edit", {"type:2*3.5", Enter}, "2*3.5", "7,00"},
        {"a typed decimal comma", {"type:1,5", "="}, "1.5", "1,50"},
        {"a comma mid-text", {"type:12", "type:,25*2", "="}, "12.25*2", "24,50"},
        {"<---- removes the last character", {"1", "2", "<----", "<----", "7", "="}, "7", "7,00"},
        {"<---- on an empty edit", {"<----", "3", "="}, "3", "3,00"},
        {"&C clears both", {"9", "=", "&C"}, "", ""},
        {"negative", {"-", "2", "*", "3", "="}, "-2*3", "-6,00"},
        {"functions typed", {"type:sqrt(16)+PI", "="}, "sqrt(16)+PI", "7,14"},
        // Errors are shown as errors, in Czech with the position, never as a value.
        {"2+", {"2", "+", "="}, "2+", "Chyba ve výrazu na pozici 3: za znaménkem chybí číslo"},
        {"1/0", {"1", "/", "0", "="}, "1/0", "Chyba ve výrazu na pozici 4: dělení nulou"},
        {"empty", {"="}, "", "Chyba ve výrazu na pozici 1: chybí výraz"},
        {"unknown function",
         {"type:odmocnina(4)", "="},
         "odmocnina(4)",
         "Chyba ve výrazu na pozici 13: neznámá funkce ODMOCNINA"},
        // Digits grouped by thousands, as Czech numbers are written.
        {"thousands", {"type:12 345+0,5", "="}, "12 345+0.5", "12345,50"},
        // A typed comma is a decimal point, also between arguments.
        {"comma in a call", {"type:ABS(1,5)", "="}, "ABS(1.5)", "1,50"},
    };
    // "&C" first, so no expression or result carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"&C"});
        Run(c.steps);
        EXPECT_EQ(form_->edtExpression->Text(), c.expression);
        EXPECT_EQ(form_->lblResult->Caption(), c.result);
    }
    // After an error the caret stands where it was found.
    Run({"&C", "type:2*(3+)", "="});
    // In "2*(3+)" the characters run 2,*,(,3,+,) from index 0, so caret 5 is the ")" where a
    // number was missing.
    EXPECT_EQ(form_->edtExpression->SelStart(), 5);
}

// The keys' signs are drawn large enough to be read at a glance, "." included: each has at least the ink of a
// 2 by 3 dot (an 8-point "." has one or two pixels).
TEST_F(Calculator, KeySignsAreLargeEnoughToRead)
{
    // Counts the pixels that are more than 100 in luma darker than the face colour sampled at
    // (4,4), skipping a 4-pixel border. A 2 by 3 dot gives 6.
    auto ink = [&](TZKVButton* b) {
        Snapshot shot(b);
        const COLORREF face = shot.At(4, 4); // inside the frame, away from the sign
        int n = 0;
        for (int x = 4; x < b->Width() - 4; ++x)
            for (int y = 4; y < b->Height() - 4; ++y)
                n += Luma(shot.At(x, y)) + 100 < Luma(face);
        return n;
    };
    for (const char* sign : {".", "-", "*", "/", "+", "(", ")", "8"}) {
        SCOPED_TRACE(sign);
        EXPECT_GE(ink(Button(sign)), 6);
    }
}

TEST_F(Calculator, SchrankaCopiesTheValueWithTheDecimalComma)
{
    TClipboard clipboard;
    clipboard.SetAsText("před");
    // 1/0 gives an error, so "Schránka" must leave the earlier clipboard text in place.
    Run({"1", "/", "0", "=", "Schránka"});
    EXPECT_EQ(clipboard.AsText(), "před") << "an error is no value to copy";

    Run({"&C", "type:1,5", "=", "Schránka"});
    EXPECT_EQ(form_->lblResult->Caption(), "1,50");
    EXPECT_EQ(clipboard.AsText(), "1,50");

    // The popup menu's shortcut Insert does the same.
    clipboard.SetAsText("");
    // -1/3 shows with two decimals and a comma: -0,33.
    Run({"&C", "type:-1/3", "=", Insert});
    EXPECT_EQ(clipboard.AsText(), "-0,33");
}

// Text typed on the keyboard, as the user types it, into the window that has the focus.
void TypeOnKeyboard(const std::wstring& Text)
{
    // Each character goes as a Unicode key down and up, except '\r', which goes as the Return key
    // so the edit evaluates. The pause after each one keeps the order of typing.
    for (wchar_t c : Text) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        if (c == L'\r') {
            in[0].ki.wVk = in[1].ki.wVk = VK_RETURN;
        } else {
            in[0].ki.wScan = in[1].ki.wScan = c;
            in[0].ki.dwFlags = KEYEVENTF_UNICODE;
            in[1].ki.dwFlags = KEYEVENTF_UNICODE;
        }
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        PumpUntil([] { return false; }, 20);
    }
}

TEST_F(Calculator, TypedOnTheKeyboardShowsCzechErrorsInFullAndCzechNumbers)
{
    // SendInput goes to the foreground window's focus, so the form must be in front with the edit
    // focused first.
    SetForegroundWindow(form_->Handle());
    ASSERT_TRUE(PumpUntil([&] { return form_->edtExpression->Focused(); }, 2000));
    struct Case {
        const wchar_t* typed;
        const char* result;
    };
    const Case cases[] = {
        {L"1/0\r", "Chyba ve výrazu na pozici 4: dělení nulou"},
        {L"12 345*2+58,5\r", "24748,50"},
        {L"(1+2\r", "Chyba ve výrazu na pozici 5: chybí uzavírací závorka „)“"},
        {L"1e99\r", "Chyba ve výrazu na pozici 5: exponent je větší než 37"},
        {L"ABS(-12)*ABS(-3)+ABS(1/0)\r", "Chyba ve výrazu na pozici 25: dělení nulou"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.typed));
        Run({"&C"});
        TypeOnKeyboard(c.typed);
        // This wait works only because "&C" emptied the result before typing.
        ASSERT_TRUE(PumpUntil([&] { return !form_->lblResult->Caption().empty(); }, 2000));
        EXPECT_EQ(form_->lblResult->Caption(), c.result);
        // The whole text fits the label: nothing is cut off below it.
        TZKVLabel* label = form_->lblResult;
        // DT_CALCRECT measures without drawing: it widens r.right and sets r.bottom to the text's
        // extent when wrapped at the label's width in its font.
        HDC dc = GetDC(form_->Handle());
        SelectObject(dc, label->Font()->Handle());
        const std::wstring text = Utf8ToUtf16(label->Caption());
        RECT r{0, 0, label->Width(), 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        ReleaseDC(form_->Handle(), dc);
        EXPECT_LE(r.bottom, label->Height());
        EXPECT_LE(r.right, label->Width());
    }
}

TEST_F(Calculator, EscCloses)
{
    ASSERT_TRUE(form_->Visible());
    // Escape sent to the edit must hide the whole dialog.
    Run({"key:" + std::to_string(VK_ESCAPE)});
    EXPECT_FALSE(form_->Visible());
}

// Options are read when the form is created and held within 0 to the maximums. Width 8 with 3
// decimals pads -1.5 to "  -1,500". Negative values become 0, so 3.75 rounds to "4". Text that is
// not a number leaves the defaults, "1,00". The huge case shows 18 decimals.
TEST(CalculatorOptions, ReadClampedAndApplied)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"defaults", {}, 1.5, "1,50"},
        {"width and decimals", {{"Width", "8"}, {"Number Of Decimals", "3"}}, -1.5, "  -1,500"},
        {"no decimals", {{"Number Of Decimals", "0"}}, 2.5, "2"},
        {"negative values", {{"Width", "-4"}, {"Number Of Decimals", "-2"}}, 3.75, "4"},
        {"huge values",
         {{"Width", "100000"}, {"Number Of Decimals", "99999"}},
         0.5,
         "                    0,500000000000000000"},
        {"not a number", {{"Width", "x"}, {"Number Of Decimals", "dvě"}}, 1, "1,00"},
        {"general form", {{"Format Result", "0"}}, 1.25, "1,25"},
        {"general form, large", {{"Format Result", "0"}}, 1e20, "1E20"},
    };
    ScopedFormatSettings czech(CzechFormatSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file exists only for this iteration, while NewForm reads it.
        TOptionsFile file(c.keys);
        TdlgCalculator* form = NewForm<TdlgCalculator>(Application());
        EXPECT_EQ(form->Options().Format(c.value), c.shown);
        const TCalculatorOptions& o = form->Options();
        // Whatever the file held, the values read stay in range.
        EXPECT_TRUE(o.Width >= 0 && o.Width <= TCalculatorOptions::MaxWidth);
        EXPECT_TRUE(o.Decimals >= 0 && o.Decimals <= TCalculatorOptions::MaxDecimals);
        form->Free();
    }
}

} // namespace
