// Number formatting and parsing under a fixed Czech locale: pictures, general form, Format, integers.
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace {

const std::string NBSP = "\u00A0"; // the Czech thousands separator

// Replaces each blank of a readable expectation with the no-break space the locale groups with.
std::string G(std::string s)
{
    // Each '_' becomes the two UTF-8 bytes of U+00A0, so G("1_234") is six bytes long.
    std::string out;
    for (char c : s)
        out += c == '_' ? NBSP : std::string(1, c);
    return out;
}

// The settings object is a member, so it is constructed before each test body and destroyed with
// the fixture. The tests using this fixture expect the Czech decimal comma and no-break space
// grouping.
class Czech : public ::testing::Test {
protected:
    ScopedFormatSettings locale{CzechFormatSettings()};
};

} // namespace

using FormatFloatTest = Czech;

// A picture has up to three ';' sections: positive, negative and zero. The section is chosen on
// the value after rounding, so 0.004 and -0.004 land in the zero section "nula". A negative
// section writes its own sign, as the "(2,50)" case shows, while an empty one reuses the positive
// picture with a minus.
TEST_F(FormatFloatTest, Pictures)
{
    // Rounding is half away from zero: 0.5 gives 1, 2.5 gives 3 and -0.5 gives -1, unlike Round
    // further down. A carry can add a digit group: 999.995 becomes "1 000,00".
    struct Case {
        // A '0' always prints a digit and a '#' only a needed one, so "#.##" prints 0 as nothing
        // and 0.5 as ",5". Integer digits beyond the placeholders are still printed ("00" gives
        // 12345). One ',' before the point turns grouping on. "E-" shows only a negative
        // exponent's sign, and two integer placeholders shift the mantissa: 1234.5 with "00.0E+0"
        // gives "12,3E+2".
        const char* picture;
        double value;
        std::string expected;
    } cases[] = {
        {"#,##0.00 Kč", 0, "0,00 Kč"},
        {"#,##0.00 Kč", 0.005, "0,01 Kč"},
        {"#,##0.00 Kč", -1234567.891, G("-1_234_567,89 Kč")},
        {"#,##0.00 Kč", 1234567.891, G("1_234_567,89 Kč")},
        {"#,##0.00 Kč", 999.995, G("1_000,00 Kč")},
        {"0.00;-0.00;'nula'", 0, "nula"},
        {"0.00;-0.00;'nula'", -1.5, "-1,50"},
        {"0.00;-0.00;'nula'", 0.004, "nula"}, // rounds to zero: the zero section
        {"0.00;-0.00;'nula'", -0.004, "nula"},
        {"0.00;(0.00)", -2.5, "(2,50)"},
        {"0.00;;'nic'", -2.5, "-2,50"}, // empty negative section: the positive one with a sign
        {"0.00", -0.004, "0,00"}, // no "-0,00"
        {"0.00", 1.005, "1,01"}, // half away from zero on the decimal value
        {"0.00", 2.675, "2,68"},
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1, "1"},
        {"0.0#", 1, "1,0"},
        {"#.##", 0.5, ",5"},
        {"#.##", 0, ""},
        {"000", 7, "007"},
        {"000-000", 123456, "123-456"},
        {"00", 12345, "12345"},
        {",0.##", 1234.5, G("1_234,5")},
        {"#,##0.###Kč", 1234.5678, G("1_234,568Kč")},
        {",0.00 Kč;-,0.00 Kč", -1234.5, G("-1_234,50 Kč")},
        {"\"Kč\" 0", 5, "Kč 5"},
        {"0 'E+0;'", 5, "5 E+0;"}, // quoted text hides picture characters
        {"0 m3", 12.4, "12 m3"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E-00", 1234.5, "1,23E03"},
        {"0.00e+0", 0.000123, "1,23e-4"},
        {"00.0E+0", 1234.5, "12,3E+2"},
        {"0.00E+00", 0, "0,00E+00"},
        {"0.00", 1e20, "1E20"}, // too large for fixed digits: general form
        {"", 1.5, "1,5"},
        // An empty positive section is the general form wherever a value falls back to it.
        {";;", 1234.5, "1234,5"},
        {";;", -0.25, "-0,25"},
        {";;", 0, "0"},
        {";;", 1e20, "1E20"},
        {";-0.00", 1234.567, "1234,567"},
        {";-0.00", -1234.567, "-1234,57"},
        {";-0.00", -0.001, "0"}, // rounds to zero in the negative section
        {";(0.00);'nula'", 0, "nula"},
        {";(0.00);'nula'", -2, "(2,00)"},
        {";(0.00);'nula'", 0.5, "0,5"},
    };
    // Where the digits do not fit (1e20) or the positive section is empty, the general form of
    // FloatToStr is written, with no grouping.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

TEST_F(FormatFloatTest, SpecialValuesAndOtherLocale)
{
    // NaN and infinities ignore the picture. Passing settings as a third argument overrides the
    // Czech ones just for that call.
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
    const TFormatSettings en = EnglishFormatSettings();
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, en), "1,234,567.89");
}

using FloatToStrTest = Czech;

// The general form keeps 15 significant digits and drops trailing zeros, so 0.1 + 0.2 shows as
// 0,3. It switches to an exponent below 0.0001 and at 16 integer digits (1E15). The exponent is
// written without '+' or leading zeros.
TEST_F(FloatToStrTest, GeneralForm)
{
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {1234.5, "1234,5"},
        {-0.1, "-0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-1.5e-10, "-1,5E-10"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e100, "1E100"},
        {1234567.891, "1234567,891"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

TEST_F(FloatToStrTest, Formats)
{
    // precision is the count of significant digits. digits is the count of decimals for fixed,
    // number and currency, and the minimum number of exponent digits for ffExponent ("03" with 2,
    // "4" with 0).
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        // ffFixed rounds to the precision first and then pads with zeros: 1.23456 at precision 3
        // and 4 decimals is "1,2300". 99999.9 at precision 5 rounds to 100000, six integer digits,
        // so the general form "1E5" is written. At precision 6 it fits as "100000".
        std::string expected;
    } cases[] = {
        {1234.5, ffFixed, 15, 2, "1234,50"},
        {1234.5, ffNumber, 15, 2, G("1_234,50")},
        {1234.5, ffCurrency, 15, 2, G("1_234,50 Kč")},
        {-1234.5, ffCurrency, 15, 2, G("-1_234,50 Kč")},
        {-0.001, ffFixed, 15, 2, "0,00"},
        {1.23456, ffFixed, 3, 4, "1,2300"},
        {1234.5, ffExponent, 4, 2, "1,235E+03"},
        {-0.00012, ffExponent, 3, 0, "-1,20E-4"},
        {1234.5, ffGeneral, 3, 0, "1,23E3"},
        {1234.5, ffGeneral, 15, 0, "1234,5"},
        {1e20, ffFixed, 15, 2, "1E20"},
        // "Too many digits for the precision" is decided on the value rounded to the precision.
        {99999.9, ffFixed, 5, 2, "1E5"},
        {99999.9, ffNumber, 5, 0, "1E5"},
        {-99999.9, ffCurrency, 5, 2, "-1E5"},
        {99999.4, ffFixed, 5, 2, "99999,00"},
        {99999.9, ffFixed, 6, 0, G("100000")},
        {99999.9, ffNumber, 6, 0, G("100_000")},
        {12345.0, ffFixed, 5, 2, "12345,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected) << c.value;
}

// NegCurrFormat picks one of 16 negative layouts and CurrencyFormat one of 4 positive ones. Entry
// f of each array is the output for layout f.
TEST_F(FloatToStrTest, CurrencyLayouts)
{
    TFormatSettings fs = CzechFormatSettings();
    const char* negative[] = {"(Kč1,50)", "-Kč1,50",  "Kč-1,50",   "Kč1,50-",  "(1,50Kč)", "-1,50Kč",
                              "1,50-Kč",  "1,50Kč-",  "-1,50 Kč",  "-Kč 1,50", "1,50 Kč-", "Kč 1,50-",
                              "Kč -1,50", "1,50- Kč", "(Kč 1,50)", "(1,50 Kč)"};
    for (int f = 0; f < 16; ++f) {
        fs.NegCurrFormat = static_cast<uint8_t>(f);
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negative[f]) << f;
    }
    const char* positive[] = {"Kč1,50", "1,50Kč", "Kč 1,50", "1,50 Kč"};
    for (int f = 0; f < 4; ++f) {
        fs.CurrencyFormat = static_cast<uint8_t>(f);
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[f]) << f;
    }
}

using StrToFloatTest = Czech;

// Blanks around the number, a sign, an exponent and a missing integer or fraction part are
// accepted. An underflow such as 1E-400 gives 0.
TEST_F(StrToFloatTest, AcceptsLocaleNumbers)
{
    struct Case {
        const char* text;
        double value;
    } ok[] = {
        {"1,5", 1.5},  {" 1,5 ", 1.5}, {"-1,5e3", -1500},
        {"+2", 2},     {",5", 0.5},    {"5,", 5},
        {"1E-400", 0}, {"0,1", 0.1},   {"123456789012345678", 123456789012345678.0},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding, and the 18-digit value is compared with its
    // nearest double.
    for (const auto& c : ok)
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
}

TEST_F(StrToFloatTest, RefusesWhatIsNoNumber)
{
    // In the Czech locale the period is no decimal point. Overflow (1e400), grouping blanks, NAN,
    // INF and hex text are refused as well. StrToFloatDef returns the default (-7) where
    // StrToFloat throws.
    for (const char* text : {"", " ", "1.5", "1,5x", "1e", ",", "-", "1e400", "1 000", "NAN", "INF", "0x10", "1,,5"}) {
        EXPECT_THROW(StrToFloat(text), EConvertError) << text;
        EXPECT_EQ(StrToFloatDef(text, -7), -7) << text;
    }
    try {
        StrToFloat("abc");
    } catch (const EConvertError& e) {
        // The message quotes the refused text.
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    double v;
    // TextToFloat reports success through its result instead of throwing, and uses the settings
    // given.
    EXPECT_TRUE(TextToFloat("1.5", v, EnglishFormatSettings()));
    EXPECT_EQ(v, 1.5);
}

// Leading blanks are accepted but trailing ones are not. Both '$' and "0x" read hex, and eight hex
// digits wrap into the sign bit ("$FFFFFFFF" is -1). A ninth digit, or a decimal value outside the
// int32 range, throws.
TEST(Integers, ParseAndPrint)
{
    struct Case {
        const char* text;
        int32_t value;
    } ok[] = {
        {"12", 12},
        {" -12", -12},
        {"+7", 7},
        {"$FF", 255},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"$FFFFFFFF", -1},
    };
    for (const auto& c : ok)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    for (const char* text : {"", "2147483648", "-2147483649", "12 ", "1.0", "$", "$1FFFFFFFF", "abc", "--1"})
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
    EXPECT_EQ(StrToIntDef("x", 5), 5);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(IntToStr(-42), "-42");
    // IntToHex pads to the given minimum number of digits but never cuts. -1 shows all 8 digits as
    // int32 and all 16 as int64.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(int32_t{-1}, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
}

// Round sends halves to the even neighbour (2.5 to 2, -1.5 to -2), and Trunc cuts toward zero.
// 1e15 + 0.5 is exact in a double and rounds down to the even 1e15.
TEST(Integers, RoundHalvesToEven)
{
    struct Case {
        double value;
        int64_t round, trunc;
    } cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-1.7, -2, -1},
        {1e15 + 0.5, 1000000000000000, 1000000000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
    }
    // 1e19 is beyond the int64 range and NaN has no integer, so both raise EInvalidOp instead of
    // returning a value.
    EXPECT_THROW(Round(1e19), EInvalidOp);
    EXPECT_THROW(Trunc(std::nan("")), EInvalidOp);
}

using FormatTest = Czech;

TEST_F(FormatTest, Directives)
{
    EXPECT_EQ(Format("%d", 5), "5");
    // A width pads on the left, and a '-' pads on the right instead. With %d, precision is a
    // minimum digit count placed after the sign ("-007").
    EXPECT_EQ(Format("%5d|%-5d|", 42, 42), "   42|42   |");
    EXPECT_EQ(Format("%.3d", -7), "-007");
    // %u reads -1 as a 32-bit unsigned value, and %x writes upper-case hex.
    EXPECT_EQ(Format("%u", -1), "4294967295");
    EXPECT_EQ(Format("%x %.4x %x", 255, 255, -1), "FF 00FF FFFFFFFF");
    EXPECT_EQ(Format("%d", int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(Format("%s", "čaj"), "čaj");
    // Precision with %s also counts characters, so "%.2s" keeps "čá", four bytes.
    EXPECT_EQ(Format("%5s|%-5s|", "čá", "čá"), "   čá|čá   |"); // width counts characters
    EXPECT_EQ(Format("%.2s", "čáb"), "čá");
    // %f defaults to two decimals and rounds as FormatFloat does.
    EXPECT_EQ(Format("%f", 1.005), "1,01");
    EXPECT_EQ(Format("%.2f", 999999999999999.9), "1E15"); // 16 digits after rounding to 15
    EXPECT_EQ(Format("%.2f", 99999999999999.9), "99999999999999,90");
    // Each '*' takes the next argument as the width or precision.
    EXPECT_EQ(Format("%.*f", 3, 3.14159), "3,142");
    EXPECT_EQ(Format("%*d", 4, 7), "   7");
    // %n groups with the no-break space, and %m writes the currency layout with "Kč".
    EXPECT_EQ(Format("%n", 1234567.891), G("1_234_567,89"));
    EXPECT_EQ(Format("%m", -1234.5), G("-1_234,50 Kč"));
    // %e writes 15 significant digits and at least three exponent digits.
    EXPECT_EQ(Format("%e", 1234.5), "1,23450000000000E+003");
    EXPECT_EQ(Format("%g", 1234.5), "1234,5");
    // After an indexed directive, a plain one continues with the next argument: after %0:s comes
    // argument 1, "b".
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%d,%d,%d,%d", 1, -2, 3, 4), "1,-2,3,4");
    EXPECT_EQ(Format(EnglishFormatSettings(), "%.2f", 0.5), "0.50");
    EXPECT_EQ(Format("Value must be between %.*f and %.*f", 2, 0.0, 2, 100.0), "Value must be between 0,00 and 100,00");
}

TEST_F(FormatTest, BadDirectivesRaise)
{
    // Each of these throws: a wrong argument type, too few arguments, a lone '%', an unknown
    // letter and an index past the last argument.
    EXPECT_THROW(Format("%d", "x"), EConvertError);
    EXPECT_THROW(Format("%s", 5), EConvertError);
    EXPECT_THROW(Format("%f", 5), EConvertError);
    EXPECT_THROW(Format("%d %d", 1), EConvertError);
    EXPECT_THROW(Format("%"), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
    EXPECT_THROW(Format("%5:d", 1), EConvertError);
    try {
        Format("%d");
    } catch (const EConvertError& e) {
        // The message names the directive that had no argument.
        EXPECT_STREQ(e.what(), "No argument for format '%d'");
    }
}
