// The calendar grid and its popup under Wine, with the Czech locale and a fixed today: weekday names, clicks
// on days and empty cells, keys across month edges, the leap-day year change, and a popup that takes values,
// steps by PageUp/PageDown and closes on a released day without taking the focus.
#include "controls/lx/lx_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/lx/lx_date_utils.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/sysutils.h"

namespace {

// Days and months carry no leading zero, e.g. "1.6.2026".
std::string Text(TDateTime d)
{
    return FormatDateTime("d.m.yyyy", d);
}

// The fake clock stands at noon on 20 May 2026, so tests can check that the time part is dropped.
// The grid is 7 columns of 30 by 7 rows of 20: the weekday row plus six rows of days.
struct CalendarFixture {
    ScopedFormatSettings czech{CzechFormatSettings()};
    FakeClock clock{EncodeDate(2026, 5, 20) + 0.5};
    ScopedClock useClock{clock};
    TForm* form;
    TLxCalendar* cal;
    // Counts the OnChange events, so clicks that must change nothing can be checked.
    int changes = 0;

    CalendarFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 250);
        cal = new TLxCalendar(form);
        cal->SetParent(form);
        cal->SetBounds(0, 0, 7 * 30, 7 * 20);
        cal->OnChange = [this](TObject*) { ++changes; };
        form->HandleNeeded();
    }
    ~CalendarFixture() { delete form; }

    // Clicks 3 pixels inside the cell's top-left corner, sending the messages to the given
    // control.
    void ClickCell(TWinControl* grid, int col, int row)
    {
        TRect r = cal->CellRect(col, row);
        const LPARAM at = MAKELPARAM(r.Left + 3, r.Top + 3);
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid->Perform(WM_LBUTTONUP, 0, at);
    }
};

TEST(LxCalendar, WeekdayRowDaysAndClicks)
{
    CalendarFixture f;
    EXPECT_EQ(Text(f.cal->CalendarDate()), "20.5.2026"); // today, without the time
    // The weekday row shows Czech abbreviations, starting from Monday.
    EXPECT_EQ(f.cal->CellText(0, 0), "po");
    EXPECT_EQ(f.cal->CellText(6, 0), "ne");
    // 1 May 2026 is a Friday: column 4 from Monday; the selected cell is the 20th, a Wednesday.
    EXPECT_EQ(f.cal->CellText(4, 1), "1");
    EXPECT_EQ(f.cal->CellText(3, 1), "");
    // Rows run 1-3, 4-10, 11-17, 18-24, so the 20th lands in row 4, column 2.
    EXPECT_EQ(f.cal->Col(), 2);
    EXPECT_EQ(f.cal->Row(), 4);
    // Starting on Sunday shifts each column right by one: the 1st moves to column 5 and the 20th
    // to column 3.
    f.cal->SetStartOfWeek(Sun);
    EXPECT_EQ(f.cal->CellText(0, 0), "ne");
    EXPECT_EQ(f.cal->CellText(5, 1), "1");
    EXPECT_EQ(f.cal->Col(), 3);
    f.cal->SetStartOfWeek(Mon);

    // The click picks the 10th, fires OnChange once and turns off following today.
    f.ClickCell(f.cal, 6, 2); // Sunday the 10th
    EXPECT_EQ(Text(f.cal->CalendarDate()), "10.5.2026");
    EXPECT_EQ(f.changes, 1);
    EXPECT_FALSE(f.cal->UseCurrentDate());
    f.ClickCell(f.cal, 0, 1); // empty: nothing changes
    EXPECT_EQ(Text(f.cal->CalendarDate()), "10.5.2026");
    EXPECT_EQ(f.changes, 1);
    // When read-only, a click on the 16th leaves the date alone.
    f.cal->SetReadOnly(true);
    f.ClickCell(f.cal, 1, 3);
    EXPECT_EQ(Text(f.cal->CalendarDate()), "10.5.2026");
    // Read-only refuses the user, not the program.
    f.cal->SetDay(31);
    // The 31st falls on a Sunday in the last row: row 5, column 6.
    EXPECT_EQ(f.cal->Col(), 6);
    EXPECT_EQ(f.cal->Row(), 5);
}

TEST(LxCalendar, KeysStepAcrossMonthEdges)
{
    CalendarFixture f;
    // Arrows step a day or a week; VK_ADD and VK_SUBTRACT step a day. VK_DOWN from the 27th stays
    // put, because a week later would leave May.
    struct Case {
        TDateTime from;
        WORD key;
        const char* want;
    } cases[] = {
        {EncodeDate(2026, 5, 31), VK_RIGHT, "1.6.2026"}, {EncodeDate(2026, 6, 1), VK_LEFT, "31.5.2026"},
        {EncodeDate(2026, 12, 31), VK_ADD, "1.1.2027"},  {EncodeDate(2024, 3, 1), VK_SUBTRACT, "29.2.2024"},
        {EncodeDate(2026, 5, 6), VK_DOWN, "13.5.2026"},  {EncodeDate(2026, 5, 27), VK_DOWN, "27.5.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " key " + std::to_string(c.key));
        f.cal->SetCalendarDate(c.from);
        WORD key = c.key;
        f.cal->KeyDown(key, {});
        EXPECT_EQ(Text(f.cal->CalendarDate()), c.want);
        const int col = f.cal->Col(), row = f.cal->Row();
        // After every step, the selected cell shows the selected day.
        EXPECT_EQ(f.cal->CellText(col, row), std::to_string(f.cal->Day()));
    }
    // 't' returns to the fake today.
    wchar_t t = L't';
    f.cal->KeyPress(t);
    EXPECT_EQ(Text(f.cal->CalendarDate()), "20.5.2026");
}

TEST(LxCalendar, YearMonthAndDaySetters)
{
    CalendarFixture f;
    f.cal->SetCalendarDate(EncodeDate(2024, 2, 29));
    f.cal->SetYear(2023); // the leap day is cut, never an invalid date
    EXPECT_EQ(Text(f.cal->CalendarDate()), "28.2.2023");
    // Years 10000 and 0 are both refused, so the year stays at 2023.
    f.cal->SetYear(10000);
    f.cal->SetYear(0);
    EXPECT_EQ(f.cal->Year(), 2023);
    f.cal->SetCalendarDate(EncodeDate(2026, 1, 31));
    // From 31 January, the next month clamps the day to 28 February 2026.
    f.cal->NextMonth();
    EXPECT_EQ(Text(f.cal->CalendarDate()), "28.2.2026");
    // Month 13 and a 30th of February are refused, so the date does not move.
    f.cal->SetMonth(13);
    f.cal->SetDay(30); // beyond February
    EXPECT_EQ(Text(f.cal->CalendarDate()), "28.2.2026");
    f.cal->SetCalendarDate(EncodeDate(2000, 2, 29));
    f.cal->NextYear();
    EXPECT_EQ(Text(f.cal->CalendarDate()), "28.2.2001");
    // Following today again brings back the fake clock's date.
    f.cal->SetUseCurrentDate(true);
    EXPECT_EQ(Text(f.cal->CalendarDate()), "20.5.2026");
}

TEST(LxPopupCalendar, ValuesKeysAndCloseOnAReleasedDayWithoutTakingTheFocus)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    // Here the clock stands at midnight; the fallback values below resolve to this date.
    FakeClock clock{EncodeDate(2026, 5, 20)};
    ScopedClock useClock{clock};
    Application();
    TForm* form = new TForm(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    auto* popup = new TPopupCalendar(edit);
    EXPECT_FALSE(popup->Calendar()->CanFocus());

    // Empty text, a blank date mask, text that is not a date and an impossible date all fall back
    // to today; valid dates, including a leap day, are taken as given.
    struct Case {
        const char* value;
        const char* want;
    } values[] = {
        {"", "20.5.2026"},          {"  .  .    ", "20.5.2026"}, {"nesmysl", "20.5.2026"},
        {"31.2.2026", "20.5.2026"}, {"3.1.2027", "3.1.2027"},    {"29.2.2024", "29.2.2024"},
    };
    for (const Case& c : values) {
        SCOPED_TRACE(c.value);
        popup->SetValue(c.value);
        EXPECT_EQ(Text(popup->GetDate()), c.want);
    }
    // The title shows the month and year of the last accepted value.
    EXPECT_EQ(popup->Title()->Caption(), "únor, 2024");
    popup->SetValue(TPopupValue{}); // null
    EXPECT_EQ(Text(popup->GetDate()), "20.5.2026");
    popup->SetValue(EncodeDate(2024, 2, 29));
    popup->SetValue(NullDate);
    EXPECT_EQ(Text(popup->GetDate()), "20.5.2026");
    popup->SetValue(EncodeDate(2024, 2, 29));

    // PageDown and PageUp step a month, or a year with Ctrl; from 29 March 2025, one month back
    // clamps the day to 28 February.
    struct Step {
        WORD key;
        bool ctrl;
        const char* want;
    } steps[] = {{VK_NEXT, false, "29.3.2024"},
                 {VK_NEXT, true, "29.3.2025"},
                 {VK_PRIOR, false, "28.2.2025"},
                 {VK_PRIOR, true, "28.2.2024"}};
    for (const Step& s : steps) {
        WORD key = s.key;
        popup->KeyDown(key, s.ctrl ? TShiftState{ssCtrl} : TShiftState{});
        EXPECT_EQ(Text(popup->GetDate()), s.want);
    }
    EXPECT_EQ(popup->Title()->Caption(), "únor, 2024");
    // Button 3 moves forward a year, and button 1 moves back a month.
    popup->Button(3)->SimulateClick();
    EXPECT_EQ(Text(popup->GetDate()), "28.2.2025");
    popup->Button(1)->SimulateClick();
    EXPECT_EQ(Text(popup->GetDate()), "28.1.2025");

    int closes = 0;
    bool accepted = false;
    popup->OnCloseUp = [&](bool accept) {
        ++closes;
        accepted = accept;
    };
    popup->ShowAt(120, 160);
    TLocCalendar* cal = popup->Calendar();
    // The calendar's window is enabled, with no tab stop and no border.
    EXPECT_EQ(GetWindowLongW(cal->Handle(), GWL_STYLE) & (WS_DISABLED | WS_TABSTOP | WS_BORDER), 0);
    // A release on the weekday row does not close it.
    TRect head = cal->CellRect(2, 0);
    cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(head.Left + 2, head.Top + 2));
    cal->Perform(WM_LBUTTONUP, 0, MAKELPARAM(head.Left + 2, head.Top + 2));
    EXPECT_EQ(closes, 0);
    // 1 January 2025 is a Wednesday: column 2 of the first day row.
    TRect r = cal->CellRect(2, 1);
    cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 2, r.Top + 2));
    cal->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 2, r.Top + 2));
    // A release on a day closes the popup with the value accepted, picks 1 January 2025 and leaves
    // the focus in the edit.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(popup->PoppedUp());
    EXPECT_EQ(Text(popup->GetDate()), "1.1.2025");
    EXPECT_EQ(GetFocus(), edit->Handle());
    delete form;
}

} // namespace
