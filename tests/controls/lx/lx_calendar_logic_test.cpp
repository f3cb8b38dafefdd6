// Calendar arithmetic: day cells for months starting on every weekday (weeks from Monday and from Sunday;
// places worked out by hand from a printed calendar of 2026), and date steps at month ends and leap days.
#include <gtest/gtest.h>

#include <string>

#include "controls/lx/lx_calendar_logic.h"
#include "controls/lx/lx_date_utils.h"

namespace {

std::string Text(TDateTime d)
{
    int y, m, day;
    DecodeDate(d, y, m, day);
    return std::to_string(day) + "." + std::to_string(m) + "." + std::to_string(y);
}

} // namespace

TEST(LxCalendarLogic, DayCellsForMonthsStartingOnEveryWeekday)
{
    struct Case {
        int month; // of 2026
        TDayOfWeekName start;
        int firstCol, lastCol, lastRow;
    } cases[] = {
        {2, Mon, 6, 5, 5}, {2, Sun, 0, 6, 4}, // 1 February 2026 is a Sunday
        {6, Mon, 0, 1, 5}, {6, Sun, 1, 2, 5}, // Monday
        {9, Mon, 1, 2, 5}, {9, Sun, 2, 3, 5}, // Tuesday
        {4, Mon, 2, 3, 5}, {4, Sun, 3, 4, 5}, // Wednesday
        {1, Mon, 3, 5, 5}, {1, Sun, 4, 6, 5}, // Thursday
        {5, Mon, 4, 6, 5}, {5, Sun, 5, 0, 6}, // Friday
        {8, Mon, 5, 0, 6}, {8, Sun, 6, 1, 6}, // Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + (c.start == Mon ? " from Monday" : " from Sunday"));
        const int offset = CalendarMonthOffset(2026, c.month, c.start);
        const int days = DaysPerMonth(2026, c.month);
        int col, row;
        CalendarDayCell(offset, 1, col, row);
        EXPECT_EQ(col, c.firstCol);
        EXPECT_EQ(row, 1);
        CalendarDayCell(offset, days, col, row);
        EXPECT_EQ(col, c.lastCol);
        EXPECT_EQ(row, c.lastRow);
        // Every cell maps back to its day, and exactly the month's days have cells.
        int shown = 0;
        for (int r = 1; r <= 6; ++r)
            for (int k = 0; k < 7; ++k)
                if (int d = CalendarCellDay(offset, days, k, r)) {
                    ++shown;
                    CalendarDayCell(offset, d, col, row);
                    EXPECT_EQ(col, k);
                    EXPECT_EQ(row, r);
                    // The weekday of the column is the weekday of the date.
                    EXPECT_EQ(CalendarColumnDay(c.start, k) + 1, DayOfWeek(EncodeDate(2026, c.month, d)));
                }
        EXPECT_EQ(shown, days);
        EXPECT_EQ(CalendarCellDay(offset, days, 0, 0), 0); // the weekday row has no day
    }
}

TEST(LxCalendarLogic, StepsKeepTheDayWithinTheMonth)
{
    struct Case {
        TDateTime from;
        int months, years;
        const char* want;
    } cases[] = {
        {EncodeDate(2000, 1, 31), 1, 0, "29.2.2000"},        {EncodeDate(2001, 1, 31), 1, 0, "28.2.2001"},
        {EncodeDate(2001, 3, 31), -1, 0, "28.2.2001"},       {EncodeDate(2026, 12, 31), 1, 0, "31.1.2027"},
        {EncodeDate(2026, 1, 15), -1, 0, "15.12.2025"},      {EncodeDate(2000, 2, 29), 0, 1, "28.2.2001"},
        {EncodeDate(2000, 2, 29), 0, -1, "28.2.1999"},       {EncodeDate(1996, 2, 29), 0, 4, "29.2.2000"},
        {EncodeDate(9999, 12, 31), 1, 0, "31.12.9999"}, // no step out of the years 1..9999
        {EncodeDate(9999, 6, 1), 0, 1, "1.6.9999"},          {EncodeDate(1, 1, 1), -1, 0, "1.1.1"},
        {EncodeDate(2026, 5, 10) + 0.75, 1, 0, "10.6.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " " + std::to_string(c.months) + "/" + std::to_string(c.years));
        const TDateTime got = c.months ? ShiftMonths(c.from, c.months) : ShiftYears(c.from, c.years);
        EXPECT_EQ(Text(got), c.want);
        EXPECT_EQ(got, static_cast<int>(got));
    }
}

TEST(LxCalendarLogic, ReplacingPartsClampsTheDayAndRefusesBadValues)
{
    TDateTime d = EncodeDate(2024, 2, 29);
    EXPECT_TRUE(ReplaceYear(d, 2023)); // a leap day in a common year becomes the 28th
    EXPECT_EQ(Text(d), "28.2.2023");
    EXPECT_FALSE(ReplaceYear(d, 10000));
    EXPECT_FALSE(ReplaceYear(d, 0));
    EXPECT_EQ(Text(d), "28.2.2023");
    d = EncodeDate(2026, 3, 31);
    EXPECT_TRUE(ReplaceMonth(d, 4));
    EXPECT_EQ(Text(d), "30.4.2026");
    EXPECT_FALSE(ReplaceMonth(d, 13));
    EXPECT_FALSE(ReplaceDay(d, 31));
    EXPECT_FALSE(ReplaceDay(d, 0));
    EXPECT_TRUE(ReplaceDay(d, 1));
    EXPECT_EQ(Text(d), "1.4.2026");
}
