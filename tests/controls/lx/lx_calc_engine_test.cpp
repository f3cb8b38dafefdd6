// The calculator engine: key sequences against the display and status, with the Czech locale fixed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lx/lx_calc_engine.h"
#include "platform/rtl/sysutils.h"

namespace {

// Feeds a key script: every character is a key; "b" stands for backspace, "n" for Enter, "e" for Escape.
void Feed(TCalcEngine& e, const std::string& keys)
{
    for (char c : keys) {
        wchar_t k = static_cast<unsigned char>(c);
        if (c == 'b')
            k = TCalcEngine::kBackspace;
        else if (c == 'n')
            k = TCalcEngine::kEnter;
        else if (c == 'e')
            k = TCalcEngine::kEscape;
        e.HandleKey(k);
    }
}

struct Recorder {
    int beeps = 0, errors = 0, results = 0;
    void Attach(TCalcEngine& e)
    {
        e.OnBeep = [this] { ++beeps; };
        e.OnError = [this] { ++errors; };
        e.OnResult = [this] { ++results; };
    }
};

class CalcEngine : public ::testing::Test {
protected:
    ScopedFormatSettings czech{CzechFormatSettings()};
};

} // namespace

TEST_F(CalcEngine, KeySequencesGiveTheDisplay)
{
    struct Case {
        const char* keys;
        const char* display;
        TCalcState status;
        int beeps, errors, results;
    } cases[] = {
        {"", "0", csFirst, 0, 0, 0},
        {"2+3=", "5", csFirst, 0, 0, 1},
        {"2+3n", "5", csFirst, 0, 0, 1},
        {"2+3*4=", "20", csFirst, 0, 0, 1}, // a chain works left to right
        {"9-12=", "-3", csFirst, 0, 0, 1},
        {"7/2=", "3,5", csFirst, 0, 0, 1},
        {"2++3=", "5", csFirst, 0, 0, 1}, // a repeated operator only replaces the pending one
        {"2+*3=", "6", csFirst, 0, 0, 1},
        {"5+", "5", csFirst, 0, 0, 0},
        {"5+3", "3", csValid, 0, 0, 0},
        {"200+10%", "220", csFirst, 0, 0, 1}, // 10 % of 200 added at once
        {"200-10%", "180", csFirst, 0, 0, 1},
        {"200*10%", "20", csFirst, 0, 0, 1},
        {"50/10%", "500", csFirst, 0, 0, 1},
        {"9Q", "3", csFirst, 0, 0, 0},
        {"4R", "0,25", csFirst, 0, 0, 0},
        {"5_", "-5", csValid, 0, 0, 0},
        {"5_3", "-53", csValid, 0, 0, 0},
        {"1.5", "1,5", csValid, 0, 0, 0},
        {"1,5,2.", "1,52", csValid, 0, 0, 0}, // the separator only once
        {",5", "0,5", csValid, 0, 0, 0},
        {"000", "0", csValid, 0, 0, 0},
        {"12b", "1", csValid, 0, 0, 0},
        {"7b", "0", csValid, 0, 0, 0},
        {"5_b", "0", csValid, 0, 0, 0}, // "-5" loses its last digit and its sign
        {"12+3C", "0", csFirst, 0, 0, 0},
        {"12+3e4=", "4", csFirst, 0, 0, 1}, // Escape clears the pending "+" too
        {"1/0=", "Error", csError, 1, 1, 0},
        {"1/0=567+", "Error", csError, 1, 1, 0}, // everything but clear is ignored in error
        {"1/0=C8", "8", csValid, 1, 1, 0},
        {"1/0=e", "0", csFirst, 1, 1, 0},
        {"0R", "Error", csError, 1, 1, 0},
        {"4_Q", "Error", csError, 1, 1, 0},
        {"0,00001_,", "-1E-5", csValid, 1, 0, 0}, // no separator after an exponent
        {"0,00001_,+1=", "0,99999", csFirst, 1, 0, 1},
        {"0,00001_b", "-1E-5", csValid, 1, 0, 0}, // nor a backspace
        {"0,00001_b+1=", "0,99999", csFirst, 1, 0, 1},
        {"3x?", "3", csValid, 0, 0, 0}, // unknown keys do nothing
        {"9q", "3", csFirst, 0, 0, 0}, // letters in either case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TCalcEngine e;
        Recorder r;
        r.Attach(e);
        Feed(e, c.keys);
        EXPECT_EQ(e.Text(), c.display);
        EXPECT_EQ(e.Status(), c.status);
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.results, c.results);
    }
}

TEST_F(CalcEngine, OverflowIsAnErrorNotInfinity)
{
    TCalcEngine e;
    Recorder r;
    r.Attach(e);
    e.PasteText("1E300");
    Feed(e, "*9999999999999*"); // 1E313 is beyond the double range
    EXPECT_EQ(e.Text(), "Error");
    EXPECT_EQ(e.Status(), csError);
    EXPECT_EQ(r.errors, 1);
    Feed(e, "C");
    e.PasteText("1E-310"); // 1/x goes beyond the range
    Feed(e, "R");
    EXPECT_EQ(e.Text(), "Error");
}

TEST_F(CalcEngine, DigitsAreLimitedByThePrecision)
{
    TCalcEngine e;
    Recorder r;
    r.Attach(e);
    Feed(e, "12345678901234"); // 14 characters
    Feed(e, ","); // 15 with the separator
    Feed(e, "5");
    EXPECT_EQ(e.Text(), "12345678901234,");
    EXPECT_EQ(r.beeps, 1);
    Feed(e, "C123456789012345"); // 15 digits
    EXPECT_EQ(e.Text(), "123456789012345");
    Feed(e, "_6"); // the sign allows one character more, and no more than that
    EXPECT_EQ(e.Text(), "-123456789012345");
    EXPECT_EQ(r.beeps, 2);
    Feed(e, "C");
    e.SetPrecision(0); // used as at least 2
    Feed(e, "123");
    EXPECT_EQ(e.Text(), "12");
}

TEST_F(CalcEngine, ClipboardAndValueExchange)
{
    TCalcEngine e;
    std::string clip = "12,5 Kč";
    std::string copied;
    e.OnCopy = [&](const std::string& s) { copied = s; };
    e.OnPaste = [&](std::string& s) {
        s = clip;
        return !clip.empty();
    };
    e.HandleKey(TCalcEngine::kPaste);
    EXPECT_EQ(e.Text(), "12,5");
    e.HandleKey(TCalcEngine::kCopy);
    EXPECT_EQ(copied, "12,5");
    clip = "abc";
    e.HandleKey(TCalcEngine::kPaste);
    EXPECT_EQ(e.Text(), "0");
    clip = ""; // nothing on the clipboard: the display stays
    Feed(e, "C7");
    e.HandleKey(TCalcEngine::kPaste);
    EXPECT_EQ(e.Text(), "7");

    // A value handed in shows, starts a fresh number and clears the pending operator.
    Feed(e, "+");
    e.SetValue(12.5);
    EXPECT_EQ(e.Text(), "12,5");
    EXPECT_EQ(e.Operator(), L'=');
    Feed(e, "3");
    EXPECT_EQ(e.Text(), "3");
    EXPECT_DOUBLE_EQ(e.GetValue(), 3);

    int beeps = 0;
    e.OnBeep = [&] { ++beeps; };
    Feed(e, "/0=");
    EXPECT_EQ(e.GetValue(), 0); // in error: 0, after a beep
    EXPECT_EQ(beeps, 2);
}

TEST_F(CalcEngine, KeyEventMayChangeOrSwallowKeys)
{
    TCalcEngine e;
    e.OnKey = [](wchar_t& k) {
        if (k == L'X')
            k = L'*';
        else if (k == L'5')
            k = 0;
    };
    Feed(e, "35x2=");
    EXPECT_EQ(e.Text(), "6");
}

TEST_F(CalcEngine, MemoryKeys)
{
    TCalcEngine e;
    Feed(e, "4");
    e.MemoryStore();
    Feed(e, "3");
    e.MemoryAdd();
    EXPECT_DOUBLE_EQ(e.Memory(), 7);
    e.MemoryRecall();
    EXPECT_EQ(e.Text(), "7");
    Feed(e, "/0=");
    e.MemoryStore(); // ignored in error
    EXPECT_DOUBLE_EQ(e.Memory(), 7);
    e.MemoryClear(); // acts in error too
    EXPECT_DOUBLE_EQ(e.Memory(), 0);
}
