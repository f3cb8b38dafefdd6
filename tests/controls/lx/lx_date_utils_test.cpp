// Date helpers: two-digit years, date order, default formats and the scanning of typed dates, with the
// year and the locale fixed by the test.
#include <gtest/gtest.h>

#include "controls/lx/lx_date_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

// Builds the TDateTime for a calendar day through EncodeDate. The cases use it both to set the
// fake clock's today and to state the dates they expect.
TDateTime Day(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

} // namespace

// The cases pin a window that reaches 30 years past today's last two digits. For 2026, 56 becomes
// 2056 but 57 becomes 1957. For 2080 the window crosses the century, so 10 becomes 2110 while 11
// becomes 2011. Years of three or more digits, such as 100 and 1999, come back unchanged.
TEST(LxDateUtils, ExpandYearKeepsAHundredYearWindowAroundToday)
{
    struct Case {
        int today, year, want;
    } cases[] = {
        {2026, 5, 2005},  {2026, 26, 2026},   {2026, 56, 2056}, {2026, 57, 1957}, {2026, 99, 1999}, {2026, 0, 2000},
        {2026, 100, 100}, {2026, 1999, 1999}, {2080, 5, 2105},  {2080, 10, 2110}, {2080, 11, 2011}, {2080, 99, 2099},
        {2080, 80, 2080}, {2000, 30, 2030},   {2000, 31, 1931}, {1999, 29, 2029},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today) + ": " + std::to_string(c.year));
        // ScopedClock installs the fake clock until the end of the iteration, so ExpandYear reads
        // the case's year as today.
        FakeClock clock(Day(c.today, 6, 15));
        ScopedClock use(clock);
        EXPECT_EQ(ExpandYear(c.year), c.want);
    }
}

TEST(LxDateUtils, MonthsAndValidDates)
{
    // 1900 is divisible by 100 but not by 400, so February has 28 days; 2000 is divisible by 400
    // and gets 29. Month 13 yields 0 rather than an error.
    EXPECT_EQ(DaysPerMonth(2024, 2), 29);
    EXPECT_EQ(DaysPerMonth(1900, 2), 28);
    EXPECT_EQ(DaysPerMonth(2000, 2), 29);
    EXPECT_EQ(DaysPerMonth(2026, 4), 30);
    EXPECT_EQ(DaysPerMonth(2026, 13), 0);
    EXPECT_TRUE(ValidDate(9999, 12, 31));
    EXPECT_FALSE(ValidDate(0, 1, 1));
    EXPECT_FALSE(ValidDate(2001, 2, 29));
    EXPECT_FALSE(ValidDate(2026, 0, 1));
    EXPECT_TRUE(IsValidDate(Day(2026, 12, 12)));
    // A serial number this far below zero lies outside the range that IsValidDate accepts.
    EXPECT_FALSE(IsValidDate(-700000.0));
}

// The default formats and masks always use '/' whatever separator the locale format has. The era
// format "gg ee/MM/dd" still reads as year-month-day, and an empty format falls back to
// day-month-year.
TEST(LxDateUtils, DateOrderFormatsAndMasks)
{
    struct Case {
        std::string shortFormat;
        TDateOrder order;
        std::string four, two, mask4;
    } cases[] = {
        {"d.M.yyyy", doDMY, "DD/MM/YYYY", "DD/MM/YY", "!99/99/9999;1;_"},
        {"M/d/yyyy", doMDY, "MM/DD/YYYY", "MM/DD/YY", "!99/99/9999;1;_"},
        {"yyyy-MM-dd", doYMD, "YYYY/MM/DD", "YY/MM/DD", "!9999/99/99;1;_"},
        {"gg ee/MM/dd", doYMD, "YYYY/MM/DD", "YY/MM/DD", "!9999/99/99;1;_"},
        {"", doDMY, "DD/MM/YYYY", "DD/MM/YY", "!99/99/9999;1;_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortFormat);
        // Only ShortDateFormat is swapped in the Czech settings. DefDateFormat and DefDateMask
        // take no format argument, so they follow whatever ScopedFormatSettings has installed.
        TFormatSettings fs = CzechFormatSettings();
        fs.ShortDateFormat = c.shortFormat;
        ScopedFormatSettings use(fs);
        EXPECT_EQ(GetDateOrder(c.shortFormat), c.order);
        EXPECT_EQ(DefDateFormat(true), c.four);
        EXPECT_EQ(DefDateFormat(false), c.two);
        EXPECT_EQ(DefDateMask('_', true), c.mask4);
        // Every part is two digits here, so this mask is the same for all three orders; only its
        // blank character comes from the argument.
        EXPECT_EQ(DefDateMask(' ', false), "!99/99/99;1; ");
    }
    ScopedFormatSettings czech(CzechFormatSettings());
    EXPECT_TRUE(FourDigitYear());
    TFormatSettings shortYear = CzechFormatSettings();
    shortYear.ShortDateFormat = "d.M.yy";
    // This scope is declared after `czech`, so it overrides it until the end of the block;
    // FourDigitYear then sees "d.M.yy".
    ScopedFormatSettings use(shortYear);
    EXPECT_FALSE(FourDigitYear());
}

TEST(LxDateUtils, MonthFromNameComparesPrefixesOfTheLocaleNames)
{
    ScopedFormatSettings czech(CzechFormatSettings());
    // The length counts letters, not bytes. "ČERVENEC" is 8 letters, and its upper case still
    // matches, so the comparison ignores case.
    EXPECT_EQ(MonthFromName("ČERVENEC", 8), 7);
    EXPECT_EQ(MonthFromName("čer", 3), 6); // the first match in month order
    // Only the first 5 letters, "Říjen", are compared, so the year after them does not matter.
    EXPECT_EQ(MonthFromName("Říjen 2026", 5), 10);
    EXPECT_EQ(MonthFromName("xyz", 3), 0);
    EXPECT_EQ(MonthFromName("le", 0), 0);
}

// Free formats take the numbers in the locale's order. A single separator gives day and month in
// today's year, while a trailing second separator demands a year. Mask formats read the characters
// under each letter: "05.01.31" under DD/MM/YY gives day 5, month 1 and year 31, which becomes
// 2031 with 2026 as today.
TEST(LxDateUtils, ScanningTypedDates)
{
    struct Case {
        int today;
        std::string format, text;
        bool ok;
        int y, m, d;
    } cases[] = {
        // Typed freely in the locale's order.
        {2026, "d.M.yyyy", "31.12.05", true, 2005, 12, 31},
        {2026, "d.M.yyyy", "31.12.99", true, 1999, 12, 31},
        {2080, "d.M.yyyy", "1.1.05", true, 2105, 1, 1},
        {2026, "d.M.yyyy", "29.2.2001", false, 0, 0, 0},
        {2026, "d.M.yyyy", "29.2.2024", true, 2024, 2, 29},
        {2026, "d.M.yyyy", "15.3", true, 2026, 3, 15},
        {2026, "d.M.yyyy", " 15 . 3 ", true, 2026, 3, 15},
        {2026, "d.M.yyyy", "15.3.", false, 0, 0, 0}, // a second separator asks for the year
        {2026, "d.M.yyyy", "12345.1", false, 0, 0, 0}, // four digits at most: the fifth is left over
        {2026, "d.M.yyyy", "1.2.3.4", false, 0, 0, 0},
        {2026, "d.M.yyyy", "15", false, 0, 0, 0},
        {2026, "d.M.yyyy", "a.b.c", false, 0, 0, 0},
        {2026, "M/d/yyyy", "12.31.2005", true, 2005, 12, 31},
        {2026, "yyyy-MM-dd", "2005.12.31", true, 2005, 12, 31},
        // The date edits' mask formats: the characters under each letter.
        {2026, "DD/MM/YYYY", "31.12.2005", true, 2005, 12, 31},
        {2026, "DD/MM/YY", "05.01.31", true, 2031, 1, 5},
        {2026, "DD/MM/YYYY", "31.13.2005", false, 0, 0, 0},
        {2026, "DD MMMMMMMM YYYY", "07 červenec 2026", true, 2026, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today) + " " + c.format + " '" + c.text + "'");
        FakeClock clock(Day(c.today, 6, 15));
        ScopedClock useClock(clock);
        ScopedFormatSettings useLocale(CzechFormatSettings());
        // Outputs start at zero and are compared only when the scan reports success.
        int y = 0, m = 0, d = 0;
        // ASSERT ends the whole loop at the first case whose success flag differs.
        ASSERT_EQ(ScanDateStr(c.format, c.text, y, m, d), c.ok);
        if (c.ok) {
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(m, c.m);
            EXPECT_EQ(d, c.d);
        }
    }
}

TEST(LxDateUtils, StrToDateFmtAndItsErrors)
{
    FakeClock clock(Day(2026, 6, 15));
    ScopedClock useClock(clock);
    ScopedFormatSettings useLocale(CzechFormatSettings());
    // Empty text gives NullDate instead of raising.
    EXPECT_EQ(StrToDateFmt("d.M.yyyy", ""), NullDate);
    EXPECT_EQ(StrToDateFmt("d.M.yyyy", "31.12.05"), Day(2005, 12, 31));
    try {
        StrToDateFmt("d.M.yyyy", "31.13.05");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31.13.05' is not a valid date");
    }
    // The fallback loses its time part: 2 January plus 0.75 comes back as plain 2 January.
    EXPECT_EQ(StrToDateFmtDef("d.M.yyyy", "31.13.05", Day(2026, 1, 2) + 0.75), Day(2026, 1, 2));
    EXPECT_EQ(StrToDateFmtDef("d.M.yyyy", "2.1.2026", 0), Day(2026, 1, 2));
}
