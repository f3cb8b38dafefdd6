// The month calendar's arithmetic.
#include "controls/lx/lx_calendar_logic.h"

#include "controls/lx/lx_date_utils.h"

// Maps a month onto the seven-column day grid and steps dates by whole days, months and years. The
// offset returned here is 1 minus the column of the 1st. With weeks from Monday, a month starting
// on Tuesday gets 0, and one starting on Sunday computes 2, which is turned into -5 so the 1st
// stays in row 1, column 6. CalendarCellDay and CalendarDayCell invert each other through that
// offset.
int CalendarMonthOffset(int Year, int Month, TDayOfWeekName StartOfWeek)
{
    const int d = DayOfWeek(EncodeDate(Year, Month, 1)); // 1 = Sunday
    const int offset = 2 - ((d - static_cast<int>(StartOfWeek) + 7) % 7);
    return offset == 2 ? -5 : offset;
}

int CalendarCellDay(int Offset, int DaysInMonth, int Col, int Row)
{
    if (Row < 1 || Col < 0 || Col > 6)
        return 0;
    // Cells are counted left to right from the first day row; counts outside 1..DaysInMonth are
    // blank.
    const int n = Offset + Col + (Row - 1) * 7;
    return n >= 1 && n <= DaysInMonth ? n : 0;
}

void CalendarDayCell(int Offset, int Day, int& Col, int& Row)
{
    // Day 8 with offset -5 gives n = 13: column 6, row 2.
    const int n = Day - Offset;
    Col = n % 7;
    Row = n / 7 + 1;
}

TDayOfWeekName CalendarColumnDay(TDayOfWeekName StartOfWeek, int Col)
{
    return static_cast<TDayOfWeekName>((static_cast<int>(StartOfWeek) + Col) % 7);
}

namespace {

// The calendar holds whole days: a time of day is not kept.
TDateTime Make(int Y, int M, int D, TDateTime Keep)
{
    if (Y < 1 || Y > 9999)
        return Keep;
    const int days = DaysPerMonth(Y, M);
    return EncodeDate(Y, M, D > days ? days : D);
}

} // namespace

TDateTime ShiftMonths(TDateTime Date, int Months)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    // Counting months from year 0 makes the carry simple. 31 Jan 2024 plus 1 gives total 24289,
    // which is February 2024, and Make cuts the day to 29.
    int total = y * 12 + (m - 1) + Months;
    return Make(total / 12, total % 12 + 1, d, Date);
}

TDateTime ShiftYears(TDateTime Date, int Years)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    return Make(y + Years, m, d, Date);
}

bool ReplaceYear(TDateTime& Date, int Year)
{
    if (Year < 1 || Year > 9999)
        return false;
    int y, m, d;
    DecodeDate(Date, y, m, d);
    Date = Make(Year, m, d, Date);
    return true;
}

bool ReplaceMonth(TDateTime& Date, int Month)
{
    if (Month < 1 || Month > 12)
        return false;
    int y, m, d;
    DecodeDate(Date, y, m, d);
    Date = Make(y, Month, d, Date);
    return true;
}

bool ReplaceDay(TDateTime& Date, int Day)
{
    int y, m, d;
    DecodeDate(Date, y, m, d);
    if (Day < 1 || Day > DaysPerMonth(y, m))
        return false;
    Date = EncodeDate(y, m, Day);
    return true;
}
