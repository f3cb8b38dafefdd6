// Currency: exact fixed-point arithmetic, its overflow, and its text forms in the Czech locale.
#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/exceptions.h"

namespace {
const std::string NBSP = "\u00A0";
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();
} // namespace

TEST(CurrencyValue, ConversionAndArithmetic)
{
    // Raw holds the value times 10000, so 1.005 becomes 10050, and 1234.56789 rounds at the fourth
    // decimal to 12345679.
    struct Case {
        double value;
        int64_t raw;
    } conversions[] = {
        {1.005, 10050}, {0.00005, 1}, {-0.00005, -1}, {0.00004, 0}, {1234.56789, 12345679}, {0.1 + 0.2, 3000},
    };
    for (const auto& c : conversions)
        EXPECT_EQ(Currency(c.value).Raw(), c.raw) << c.value;
    EXPECT_EQ(Currency(2.5) * Currency(2.5), Currency(6.25));
    // 1/3 gives raw 3333 and 2/3 rounds up to 6667; the sign is carried symmetrically for -2/3.
    EXPECT_EQ((Currency(1) / Currency(3)).Raw(), 3333);
    EXPECT_EQ((Currency(2) / Currency(3)).Raw(), 6667);
    EXPECT_EQ((Currency(-2) / Currency(3)).Raw(), -6667);
    EXPECT_EQ((Currency(0.0001) * Currency(0.5)).Raw(), 1); // 0.00005 rounds away from zero
    EXPECT_EQ(Currency(100) + Currency(-30), Currency(70));
    EXPECT_LT(Currency(-1), Currency(0.0001));
    EXPECT_DOUBLE_EQ(Currency(1234.5).ToDouble(), 1234.5);
    // Products that need more than 64 bits in between still come out exact.
    EXPECT_EQ((Currency(900000000000LL) * Currency(0.5)).Raw(), 4500000000000000LL);
}

TEST(CurrencyValue, OverflowRaises)
{
    // The largest raw value, used to push each operation one step past the int64 range.
    const Currency max = Currency::FromRaw(kMaxRaw);
    EXPECT_THROW(max + Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(Currency::FromRaw(std::numeric_limits<int64_t>::min()) - Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(-Currency::FromRaw(std::numeric_limits<int64_t>::min()), EOverflow);
    // 1e9 * 1e9 = 1e18, far above the largest value 922337203685477.5807.
    EXPECT_THROW(Currency(1e9) * Currency(1e9), EOverflow);
    // Dividing by 0.5 doubles the maximum.
    EXPECT_THROW(max / Currency(0.5), EOverflow);
    // 1e15 already exceeds the largest whole value 922337203685477, whether it comes from a double
    // or from an integer.
    EXPECT_THROW(Currency(1e15), EOverflow);
    EXPECT_THROW(Currency(1000000000000000LL), EOverflow);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
    EXPECT_THROW(Currency(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    // The largest whole double below the limit still converts; its raw is a multiple of 10000 just
    // under the int64 maximum.
    EXPECT_EQ(Currency(922337203685477.0).Raw(), 9223372036854770000LL);
}

class CurrencyText : public ::testing::Test {
protected:
    // Each test of this fixture runs under the Czech settings, which are put back when the fixture
    // is torn down.
    ScopedFormatSettings locale{CzechFormatSettings()};
};

TEST_F(CurrencyText, ToText)
{
    EXPECT_EQ(CurrToStr(Currency(1234.5)), "1234,5");
    EXPECT_EQ(CurrToStr(Currency(0)), "0");
    EXPECT_EQ(CurrToStr(Currency(-0.0001)), "-0,0001");
    EXPECT_EQ(CurrToStrF(Currency(1234.5), ffCurrency, 2), "1" + NBSP + "234,50 Kč");
    EXPECT_EQ(CurrToStrF(Currency(-1234.5), ffCurrency, 2), "-1" + NBSP + "234,50 Kč");
    // Text formatting rounds a half away from zero: 0.005 at two decimals is 0,01.
    EXPECT_EQ(CurrToStrF(Currency(0.005), ffFixed, 2), "0,01");
    // -0.004 rounds to zero and is printed without a minus sign.
    EXPECT_EQ(CurrToStrF(Currency(-0.004), ffNumber, 2), "0,00");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(kMaxRaw), ffNumber, 4),
              "922" + NBSP + "337" + NBSP + "203" + NBSP + "685" + NBSP + "477,5807");
    // With no decimals the maximum's ,5807 rounds the last digit up, giving 478.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(kMaxRaw), ffFixed, 0), "922337203685478");
    EXPECT_EQ(Format("%m", Currency(1500)), "1" + NBSP + "500,00 Kč");
    // Up to 18 decimals; past the fourth they are zeros.
    struct Wide {
        Currency value;
        TFloatFormat format;
        int digits;
        std::string expected;
    } wide[] = {
        {Currency(1.5), ffFixed, 6, "1,500000"},
        {Currency(-1234.5678), ffNumber, 8, "-1" + NBSP + "234,56780000"},
        {Currency::FromRaw(1), ffCurrency, 18, "0,000100000000000000 Kč"},
        {Currency(2), ffFixed, 25, "2,000000000000000000"},
    };
    // The last case asks for 25 digits and gets 18, the most formatting writes.
    for (const auto& c : wide)
        EXPECT_EQ(CurrToStrF(c.value, c.format, c.digits), c.expected) << c.digits;
}

TEST_F(CurrencyText, FromTextExactly)
{
    struct Case {
        const char* text;
        int64_t raw;
    } ok[] = {
        {"1234,5678", 12345678},
        {" 7 ", 70000},
        {"1e3", 10000000},
        {"1,5e-2", 150},
        {"922337203685477,5807", kMaxRaw},
        {"-922337203685477,5808", std::numeric_limits<int64_t>::min()},
        {"0,1", 1000},
        {"000012,30", 123000},
    };
    // Input may carry spaces around it, an exponent and leading zeros; the two extreme texts map
    // exactly onto the int64 limits.
    for (const auto& c : ok)
        EXPECT_EQ(StrToCurr(c.text).Raw(), c.raw) << c.text;
    // A fifth decimal that is exactly half goes to the even neighbour; anything past half goes up.
    struct Rounding {
        const char* text;
        int64_t raw;
    } rounding[] = {
        {"0,00005", 0},
        {"-0,00005", 0},
        {"0,00015", 2},
        {"0,00025", 2},
        {"-0,00035", -4},
        {"1,23445", 12344},
        {"0,000050001", 1},
        {"0,00006", 1},
        {"0,00004999", 0},
        {"2,5e-4", 2},
        {"922337203685477,58065", kMaxRaw - 1},
    };
    // Traced: 0,00015 is 1.5 units and goes to 2, 0,00025 is 2.5 units and also goes to 2, and
    // 922337203685477,58065 ends in half a unit and stays at the even 5806, which is kMaxRaw - 1;
    // Currency(double) instead rounds a half away from zero.
    for (const auto& c : rounding)
        EXPECT_EQ(StrToCurr(c.text).Raw(), c.raw) << c.text;
    // Under the Czech settings a dot is no decimal separator, and the text one unit past the
    // maximum is refused.
    for (const char* text : {"", "abc", "1.5", "922337203685477,5808", "1e20", "1,2,3"})
        EXPECT_THROW(StrToCurr(text), EConvertError) << text;
    // StrToCurrDef returns the given default instead of raising on text it cannot read.
    EXPECT_EQ(StrToCurrDef("x", Currency(3)), Currency(3));
}
