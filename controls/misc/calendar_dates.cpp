// Date arithmetic of the month calendars.
#include "controls/misc/calendar_dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CalendarDates {

namespace {

TCalendarDate Clamped(int year, int month, int day)
{
    return {year, month, std::min(day, MonthDays(year, month))};
}

bool YearValid(int64_t year)
{
    return year >= MinYear && year <= MaxYear;
}

} // namespace

TDateTime ToDateTime(const TCalendarDate& Date)
{
    return EncodeDate(Date.Year, Date.Month, Date.Day);
}

std::optional<TCalendarDate> FromDateTime(TDateTime Value)
{
    TCalendarDate d;
    if (!std::isfinite(Value) || !TryDecodeDate(DateOf(Value), d.Year, d.Month, d.Day))
        return std::nullopt;
    return d;
}

std::optional<TCalendarDate> WithPart(const TCalendarDate& Date, TDatePart Part, int Value)
{
    Value = std::max(Value, 1);
    switch (Part) {
        case dpYear:
            if (!YearValid(Value))
                return std::nullopt;
            return Clamped(Value, Date.Month, Date.Day);
        case dpMonth:
            return Clamped(Date.Year, std::min(Value, 12), Date.Day);
        case dpDay:
            return Clamped(Date.Year, Date.Month, Value);
    }
    return std::nullopt;
}

std::optional<TCalendarDate> Shifted(const TCalendarDate& Date, TDatePart Part, int Delta)
{
    switch (Part) {
        case dpYear: {
            const int64_t year = int64_t{Date.Year} + Delta;
            if (!YearValid(year))
                return std::nullopt;
            return Clamped(static_cast<int>(year), Date.Month, Date.Day);
        }
        case dpMonth: {
            const int64_t months = int64_t{Date.Year} * 12 + (Date.Month - 1) + Delta;
            const int64_t year = months >= 0 ? months / 12 : -1;
            if (!YearValid(year))
                return std::nullopt;
            return Clamped(static_cast<int>(year), static_cast<int>(months % 12) + 1, Date.Day);
        }
        case dpDay: {
            // Whole days are exact in a double far beyond the calendar's range, so the sum cannot round.
            const double moved = ToDateTime(Date) + static_cast<double>(Delta);
            return FromDateTime(moved);
        }
    }
    return std::nullopt;
}

int DayOfWeekOf(const TCalendarDate& Date)
{
    return DayOfWeek(ToDateTime(Date));
}

int FirstColumn(int Year, int Month, int FirstDay)
{
    return (DayOfWeekOf({Year, Month, 1}) - FirstDay + 7) % 7;
}

int FirstWeek(int Year, int Month, int FirstDay)
{
    const TDateTime first = EncodeDate(Year, Month, 1);
    const TDateTime newYear = EncodeDate(Year, 1, 1);
    return static_cast<int>(first - newYear + FirstColumn(Year, 1, FirstDay)) / 7 + 1;
}

int WeekRowNumber(int Year, int Month, int Row, bool& OtherYear, int FirstDay)
{
    const TDateTime rowStart = EncodeDate(Year, Month, 1) - FirstColumn(Year, Month, FirstDay) + 7.0 * Row;
    if (FirstDay == 2) {
        // ISO 8601: the week and its year are those of its Thursday.
        int year = 0, month = 0, day = 0;
        OtherYear = true;
        if (!TryDecodeDate(rowStart + 3, year, month, day) || year > MaxYear)
            return 1; // the first week of the year after the last
        OtherYear = year != Year;
        return static_cast<int>(rowStart + 3 - EncodeDate(year, 1, 1)) / 7 + 1;
    }
    const int number = FirstWeek(Year, Month, FirstDay) + Row;
    OtherYear = number > 53;
    if (!OtherYear)
        return number;
    // The row's last day lies in the next year; count its row there from that year's 1 January.
    // Day of the week of 1 January after, from 31 December: the year after 9999 has no dates.
    const TDateTime lastDay = EncodeDate(Year, 12, 31);
    const TDateTime newYear = lastDay + 1;
    const int newYearColumn = (DayOfWeek(lastDay) % 7 + 1 - FirstDay + 7) % 7;
    return static_cast<int>(rowStart + 6 - newYear + newYearColumn) / 7 + 1;
}

} // namespace CalendarDates
