// TDateTime: calendar arithmetic, negative values, and the date texts of the Czech locale with a fixed today.
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace {

// Czech locale, today 15.6.2026 10:00.
class CzechToday : public ::testing::Test {
protected:
    // Members are built in declaration order, so the fake clock exists before ScopedClock installs
    // it, and it is taken out of use before it is destroyed.
    ScopedFormatSettings locale{CzechFormatSettings()};
    // 10.0 / 24 is the fraction of a day for 10:00.
    FakeClock clock{EncodeDate(2026, 6, 15) + 10.0 / 24};
    ScopedClock useClock{clock};
};

struct Ymd {
    int y, m, d;
};

// Gathers DecodeDate's three out-parameters into one value.
Ymd Decode(TDateTime v)
{
    Ymd r{};
    DecodeDate(v, r.y, r.m, r.d);
    return r;
}

} // namespace

using DateCalendar = CzechToday;

TEST_F(DateCalendar, EncodeDecodeRoundTrips)
{
    // Day 0 is 30.12.1899; earlier dates are negative whole days, down to 1.1.0001 at -693593, and
    // 31.12.9999 is the top of the range.
    struct Case {
        int y, m, d;
        double value;
        const char* text;
    } cases[] = {
        {1899, 12, 30, 0, "30.12.1899"},   {1900, 1, 1, 2, "1.1.1900"},           {1999, 12, 31, 36525, "31.12.1999"},
        {2000, 2, 29, 36585, "29.2.2000"}, {1899, 12, 29, -1, "29.12.1899"},      {1800, 1, 1, -36522, "1.1.1800"},
        {1, 1, 1, -693593, "1.1.0001"},    {9999, 12, 31, 2958465, "31.12.9999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.text;
        const Ymd r = Decode(c.value);
        // Packing the date as y*10000 + m*100 + d, for example 20000229, lets one comparison
        // report the whole date.
        EXPECT_EQ(r.y * 10000 + r.m * 100 + r.d, c.y * 10000 + c.m * 100 + c.d) << c.text;
        EXPECT_EQ(DateToStr(c.value), c.text);
        EXPECT_EQ(StrToDate(c.text), c.value) << c.text;
    }
}

TEST_F(DateCalendar, InvalidDatesRaise)
{
    struct Case {
        int y, m, d;
    } bad[] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 4, 31}, {2000, 0, 1},
               {2000, 13, 1}, {2000, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : bad) {
        EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError) << c.y << "-" << c.m << "-" << c.d;
        TDateTime unused;
        // TryEncodeDate refuses the same cases by returning false instead of raising.
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, unused));
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    int y, m, d;
    // NaN, a value far past 9999 and one far before year 1 cannot be turned into a date, so they
    // raise.
    EXPECT_THROW(DecodeDate(std::nan(""), y, m, d), EConvertError);
    EXPECT_THROW(DecodeDate(1e10, y, m, d), EConvertError);
    EXPECT_THROW(DateToStr(-1e7), EConvertError);
}

TEST_F(DateCalendar, LeapYearsWeekdaysAndMonths)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(MonthDays(2000, 2), 29);
    EXPECT_EQ(MonthDays(2001, 2), 28);
    // A month outside 1..12 gives 0 days rather than raising.
    EXPECT_EQ(MonthDays(2001, 13), 0);
    struct Case {
        int y, m, d, dow;
    } days[] = {
        {1899, 12, 30, 7}, {1899, 12, 29, 6}, {1999, 12, 31, 6}, {2000, 1, 1, 7}, {2000, 1, 3, 2}, {1800, 1, 1, 4},
    };
    // DayOfWeek counts from Sunday as 1 to Saturday as 7, so Saturday 30.12.1899 is 7 and Monday
    // 3.1.2000 is 2.
    for (const auto& c : days)
        EXPECT_EQ(DayOfWeek(EncodeDate(c.y, c.m, c.d)), c.dow) << c.y << "-" << c.m << "-" << c.d;
    struct Inc {
        Ymd from;
        int months;
        Ymd to;
    } incs[] = {
        {{2000, 1, 31}, 1, {2000, 2, 29}},    {{2001, 1, 31}, 1, {2001, 2, 28}},    {{2000, 3, 31}, -1, {2000, 2, 29}},
        {{2000, 1, 15}, -13, {1998, 12, 15}}, {{1999, 12, 31}, 12, {2000, 12, 31}},
    };
    // IncMonth keeps the day when it can and otherwise clamps it to the month's last day, so 31
    // January plus one month is 29.2 in 2000 and 28.2 in 2001.
    for (const auto& c : incs) {
        const Ymd r = Decode(IncMonth(EncodeDate(c.from.y, c.from.m, c.from.d), c.months));
        EXPECT_EQ(r.y * 10000 + r.m * 100 + r.d, c.to.y * 10000 + c.to.m * 100 + c.to.d);
    }
    // The time of day survives the month step.
    EXPECT_EQ(FormatDateTime("d.m.yyyy hh:nn", IncMonth(EncodeDate(2000, 1, 31) + 0.5)), "29.2.2000 12:00");
}

TEST_F(DateCalendar, NegativeValuesCountTimeForwards)
{
    // The date part -1 plus 6 hours gives -1.25, not -0.75: the fraction counts forward from the
    // start of the day whatever the sign.
    const TDateTime v = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(v, -1.25);
    int h, n, s, ms;
    DecodeTime(v, h, n, s, ms);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(FormatDateTime("d.m.yyyy hh:nn", v), "29.12.1899 06:00");
    EXPECT_EQ(StrToDateTime("29.12.1899 6:00"), -1.25);
    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2000, 1, 1) + 0.99999999999), "2.1.2000");
}

using DateText = CzechToday;

TEST_F(DateText, FormatLetters)
{
    // The value is 3.1.2000 at 14:05:09 and 7 ms.
    const TDateTime v = EncodeDate(2000, 1, 3) + EncodeTime(14, 5, 9, 7); // a Monday
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"d.m.yyyy", "3.1.2000"},
        {"dd.mm.yy", "03.01.00"},
        {"ddd dddd", "po pondělí"},
        {"mmm mmmm", "led leden"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"h:mm", "14:05"},
        {"h:mm am/pm", "2:05 pm"},
        {"hh AMPM", "02 odp."},
        {"h a/p", "2 p"},
        {"c", "3.1.2000 14:05:09"},
        {"ddddd", "3.1.2000"},
        {"dddddd", "3. leden 2000"},
        {"'d' \"m\" d", "d m 3"},
        {"yyyy/mm/dd", "2000.01.03"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"mmmm yyyy", "leden 2000"},
        {"x-z", "x-7"},
    };
    // In the table, m right after an hour means minutes; a/p and am/pm give English markers while
    // AMPM gives the locale's; quoted text is copied; "/" prints the date separator "."; and z
    // alone gives unpadded milliseconds.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, v), c.text) << c.format;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2000, 1, 3)), "3.1.2000");
    EXPECT_EQ(TimeToStr(EncodeTime(0, 0, 1, 0)), "0:00:01");
    // 00:30 in twelve-hour form is 12 before noon.
    EXPECT_EQ(FormatDateTime("hh AMPM", EncodeTime(0, 30, 0, 0)), "12 dop.");
}

TEST_F(DateText, ScanDates)
{
    struct Case {
        const char* text;
        Ymd date;
    } ok[] = {
        {"31.12.05", {2005, 12, 31}}, // two-digit years fall within 1976..2075 in 2026
        {"1.1.76", {1976, 1, 1}},     {"1.1.75", {2075, 1, 1}},
        {"1.1.0", {2000, 1, 1}},      {"1.1.0076", {76, 1, 1}}, // four digits are taken as written
        {"15.3", {2026, 3, 15}}, // the current year
        {"15.3.", {2026, 3, 15}},     {" 1 . 2 . 2003 ", {2003, 2, 1}},
    };
    // With today in 2026, 76 is read as 1976 and 75 as 2075, and a missing year is taken from the
    // fixed today.
    for (const auto& c : ok) {
        const Ymd r = Decode(StrToDate(c.text));
        EXPECT_EQ(r.y * 10000 + r.m * 100 + r.d, c.date.y * 10000 + c.date.m * 100 + c.date.d) << c.text;
    }
    // Refused: impossible days, trailing text, empty fields, a five-digit day, a wrong separator
    // and too many parts.
    for (const char* text : {"", "29.2.2001", "31.4.2000", "0.1.2000", "1.13.2000", "1.2.2003x", "1..2", "12345.1.1",
                             "1/2/2003", "1.2.3.4", "abc", "."}) {
        EXPECT_THROW(StrToDate(text), EConvertError) << text;
    }
    try {
        StrToDate("32.1.2000");
    } catch (const EConvertError& e) {
        // The message quotes the text that was refused.
        EXPECT_STREQ(e.what(), "'32.1.2000' is not a valid date");
    }
    // Other settings change both the order of the fields and the separator.
    EXPECT_EQ(StrToDate("12/31/1999", EnglishFormatSettings()), EncodeDate(1999, 12, 31));
    TFormatSettings ymd = CzechFormatSettings();
    ymd.ShortDateFormat = "yyyy-MM-dd";
    ymd.DateSeparator = "-";
    EXPECT_EQ(StrToDate("1999-12-31", ymd), EncodeDate(1999, 12, 31));
}

TEST_F(DateText, ScanTimes)
{
    struct Case {
        const char* text;
        int h, n, s;
    } ok[] = {
        {"14:05", 14, 5, 0},     {"14:05:09", 14, 5, 9},  {"2:05 odp.", 14, 5, 0}, {"2:05 PM", 14, 5, 0},
        {"12:00 dop.", 0, 0, 0}, {"12:30 pm", 12, 30, 0}, {"5 PM", 17, 0, 0},
    };
    // Both the locale's dop./odp. and AM/PM are read; 12 before noon is hour 0, and a bare hour is
    // accepted only when a marker follows it.
    for (const auto& c : ok)
        EXPECT_EQ(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, 0)) << c.text;
    // A bare hour without a marker is refused, and so are 13 with PM, 60 minutes and hour 24.
    for (const char* text : {"24:00", "14", "14:60", "13:00 PM", "", "1:2:3:4", "ab"})
        EXPECT_THROW(StrToTime(text), EConvertError) << text;
    // A date with no time gives midnight; any other text after the date raises.
    EXPECT_EQ(StrToDateTime("31.12.1999 13:45"), EncodeDate(1999, 12, 31) + EncodeTime(13, 45, 0, 0));
    EXPECT_EQ(StrToDateTime("31.12.1999"), EncodeDate(1999, 12, 31));
    EXPECT_THROW(StrToDateTime("31.12.1999 x"), EConvertError);
}
