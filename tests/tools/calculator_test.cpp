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
#include "tools/calculator_dialog.h"

namespace {

// "VazeRuzi.INI" in the system's folder for profile files, as the test wants it, and gone again afterwards.
class TOptionsFile {
public:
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
        std::filesystem::remove(path_, ec);
    }

private:
    std::filesystem::path path_;
};

class Calculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = NewForm<TdlgCalculator>(Application());
        form_->Show();
        PumpUntil([&] { return form_->edtExpression->Focused(); }, 1000);
    }
    void TearDown() override { form_->Free(); }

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
            if (s.rfind("key:", 0) == 0) {
                SimulateKey(form_->edtExpression, static_cast<WORD>(std::stoi(s.substr(4))));
            } else if (s.rfind("type:", 0) == 0) {
                for (char c : s.substr(5))
                    SendMessageW(form_->edtExpression->Handle(), WM_CHAR, static_cast<WPARAM>(c), 0);
            } else if (TZKVButton* b = Button(s)) {
                b->Click();
            }
        }
    }

    TdlgCalculator* form_ = nullptr;
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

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
        {"buttons and =", {"1", "+", "2", "*", "3", "="}, "1+2*3", "7.00"},
        {"brackets and the Enter button", {"(", "1", "+", "2", ")", "/", "4", "Enter"}, "(1+2)/4", "0.75"},
        {"Enter in the edit", {"type:2*3.5", Enter}, "2*3.5", "7.00"},
        {"a typed decimal comma", {"type:1,5", "="}, "1.5", "1.50"},
        {"a comma mid-text", {"type:12", "type:,25*2", "="}, "12.25*2", "24.50"},
        {"<---- removes the last character", {"1", "2", "<----", "<----", "7", "="}, "7", "7.00"},
        {"<---- on an empty edit", {"<----", "3", "="}, "3", "3.00"},
        {"&C clears both", {"9", "=", "&C"}, "", ""},
        {"negative", {"-", "2", "*", "3", "="}, "-2*3", "-6.00"},
        {"functions typed", {"type:sqrt(16)+PI", "="}, "sqrt(16)+PI", "7.14"},
        // Errors are shown as errors, with the position, never as a value.
        {"2+", {"2", "+", "="}, "2+", "Error:  end of expression encountered where term was expected. (pozice 3)"},
        {"1/0", {"1", "/", "0", "="}, "1/0", "Error:  division by zero attempted. (pozice 4)"},
        {"empty", {"="}, "", "Error:  end of expression encountered where simple expression expected. (pozice 1)"},
        // A typed comma is a decimal point, also between arguments.
        {"comma in a call", {"type:ABS(1,5)", "="}, "ABS(1.5)", "1.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run({"&C"});
        Run(c.steps);
        EXPECT_EQ(form_->edtExpression->Text(), c.expression);
        EXPECT_EQ(form_->lblResult->Caption(), c.result);
    }
    // After an error the caret stands where it was found.
    Run({"&C", "type:2*(3+)", "="});
    EXPECT_EQ(form_->edtExpression->SelStart(), 5);
}

TEST_F(Calculator, SchrankaCopiesTheValueWithTheDecimalComma)
{
    TClipboard clipboard;
    clipboard.SetAsText("před");
    Run({"1", "/", "0", "=", "Schránka"});
    EXPECT_EQ(clipboard.AsText(), "před") << "an error is no value to copy";

    Run({"&C", "type:1,5", "=", "Schránka"});
    EXPECT_EQ(form_->lblResult->Caption(), "1,50");
    EXPECT_EQ(clipboard.AsText(), "1,50");

    // The popup menu's shortcut Insert does the same.
    clipboard.SetAsText("");
    Run({"&C", "type:-1/3", "=", Insert});
    EXPECT_EQ(clipboard.AsText(), "-0,33");
}

TEST_F(Calculator, EscCloses)
{
    ASSERT_TRUE(form_->Visible());
    Run({"key:" + std::to_string(VK_ESCAPE)});
    EXPECT_FALSE(form_->Visible());
}

TEST(CalculatorOptions, ReadClampedAndApplied)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"defaults", {}, 1.5, "1.50"},
        {"width and decimals", {{"Width", "8"}, {"Number Of Decimals", "3"}}, -1.5, "  -1.500"},
        {"no decimals", {{"Number Of Decimals", "0"}}, 2.5, "2"},
        {"negative values", {{"Width", "-4"}, {"Number Of Decimals", "-2"}}, 3.75, "4"},
        {"huge values",
         {{"Width", "100000"}, {"Number Of Decimals", "99999"}},
         0.5,
         "                    0.500000000000000000"},
        {"not a number", {{"Width", "x"}, {"Number Of Decimals", "dvě"}}, 1, "1.00"},
        {"general form", {{"Format Result", "0"}}, 1.25, "1,25"},
        {"general form, large", {{"Format Result", "0"}}, 1e20, "1E20"},
    };
    ScopedFormatSettings czech(CzechFormatSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOptionsFile file(c.keys);
        TdlgCalculator* form = NewForm<TdlgCalculator>(Application());
        EXPECT_EQ(form->Options().Format(c.value), c.shown);
        const TCalculatorOptions& o = form->Options();
        EXPECT_TRUE(o.Width >= 0 && o.Width <= TCalculatorOptions::MaxWidth);
        EXPECT_TRUE(o.Decimals >= 0 && o.Decimals <= TCalculatorOptions::MaxDecimals);
        form->Free();
    }
}

} // namespace
