// The month calendar's arithmetic: where the days of a month stand in a 7-column grid under a weekday row,
// weekend columns, and the date steps by day, month and year with the day kept within the month. Portable.
#pragma once

#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/datetime.h"

// Days of the week counted 0 = Sunday .. 6 = Saturday.
enum TDayOfWeekName { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
DECLARE_ENUM_NAMES(TDayOfWeekName, "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat")
using TDaysOfWeek = TSet<TDayOfWeekName>;

// The cell number (from 1 at the first column of the first day row) minus the day number, for the month
// of Year/Month with weeks starting on StartOfWeek; the 1st always stands in the first day row.
int CalendarMonthOffset(int Year, int Month, TDayOfWeekName StartOfWeek);
// The day shown in a day cell (Row >= 1), or 0 when the cell is empty.
int CalendarCellDay(int Offset, int DaysInMonth, int Col, int Row);
// The cell of a day.
void CalendarDayCell(int Offset, int Day, int& Col, int& Row);
// The weekday of a column.
TDayOfWeekName CalendarColumnDay(TDayOfWeekName StartOfWeek, int Col);

// A date some months or years later or earlier, its day cut to the length of the month reached (times of day
// are dropped: the calendar holds whole days).
// Dates that would leave the years 1..9999 are returned unchanged.
TDateTime ShiftMonths(TDateTime Date, int Months);
TDateTime ShiftYears(TDateTime Date, int Years);
// The date with one part replaced, its day cut to the new month's length; false (Date unchanged) for a year
// outside 1..9999, a month outside 1..12 or a day outside the month.
bool ReplaceYear(TDateTime& Date, int Year);
bool ReplaceMonth(TDateTime& Date, int Month);
bool ReplaceDay(TDateTime& Date, int Day);
