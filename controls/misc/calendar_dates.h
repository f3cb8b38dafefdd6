// Date arithmetic of the month calendars: setting one part of a date, stepping by years, months or days, and the
// week rows of a month. Dates stay within the years 1 to 9999; a step that would leave them is refused.
#pragma once

#include <optional>

#include "platform/rtl/datetime.h"

struct TCalendarDate {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    bool operator==(const TCalendarDate&) const = default;
};

namespace CalendarDates {

inline constexpr int MinYear = 1;
inline constexpr int MaxYear = 9999;

// Which part of a date a setter or a step changes (the values the calendar's index properties use).
enum TDatePart { dpYear = 1, dpMonth = 2, dpDay = 3 };

// The whole-day value and back. FromDateTime is empty for a value outside the years 1..9999.
TDateTime ToDateTime(const TCalendarDate& Date);
std::optional<TCalendarDate> FromDateTime(TDateTime Value);

// One part replaced. A value below 1 counts as 1, a month above 12 as 12, a day above the month's length as that
// length; the day is then clamped to the resulting month (31.3. with month 2 gives 28. or 29.2.). Empty when the
// year lies above 9999.
std::optional<TCalendarDate> WithPart(const TCalendarDate& Date, TDatePart Part, int Value);

// Delta years, months (borrowing from and carrying into the year) or days, the day clamped to the resulting
// month. Empty when the result leaves the years 1..9999.
std::optional<TCalendarDate> Shifted(const TCalendarDate& Date, TDatePart Part, int Delta);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeekOf(const TCalendarDate& Date);
// The week rows start on FirstDay (1 = Sunday .. 7 = Saturday, as DayOfWeek counts); Sunday unless said.
// Column of the month's first day in a week row (0 = the row's first day).
int FirstColumn(int Year, int Month, int FirstDay = 1);
// Number, counted from the row of 1 January, of the row that holds the month's first day.
int FirstWeek(int Year, int Month, int FirstDay = 1);
// The number a week row shows. Rows starting on Monday carry their ISO 8601 week numbers (the week holding the
// year's first Thursday is week 1), as Czech calendars number them; other rows are counted from the row of
// 1 January, and a row past the year's 53rd shows its number in the next year. OtherYear tells that the row's
// number belongs to the year before or after the month's.
int WeekRowNumber(int Year, int Month, int Row, bool& OtherYear, int FirstDay = 1);

} // namespace CalendarDates
