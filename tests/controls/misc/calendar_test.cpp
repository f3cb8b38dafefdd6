// The month calendar: its date arithmetic (setters and steps at month ends, leap years and the year limits), the
// mapping between grid cells and dates for every weekday a month can start on, the keys, and the drop list of
// months, which opens and closes without taking the activation from the form.
#include "controls/misc/calendar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/mouse_hook.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "tests/support/gui_test_support.h"

namespace {

using namespace CalendarDates;

std::string Text(const std::optional<TCalendarDate>& d)
{
    if (!d)
        return "refused";
    return std::to_string(d->Day) + "." + std::to_string(d->Month) + "." + std::to_string(d->Year);
}

TEST(CalendarDates, SettingOnePart)
{
    struct Case {
        TCalendarDate from;
        TDatePart part;
        int value;
        const char* want;
    };
    const Case cases[] = {
        {{2026, 3, 31}, dpMonth, 2, "28.2.2026"},    // the day follows the month's end
        {{2024, 3, 31}, dpMonth, 2, "29.2.2024"},    // leap year
        {{2026, 5, 31}, dpMonth, 4, "30.4.2026"},
        {{2026, 6, 15}, dpMonth, 0, "15.1.2026"},    // below 1 counts as 1, no wrap into the year before
        {{2026, 6, 15}, dpMonth, 13, "15.12.2026"},  // above 12 counts as 12
        {{2026, 2, 10}, dpDay, 40, "28.2.2026"},
        {{2026, 2, 10}, dpDay, -3, "1.2.2026"},
        {{2024, 2, 29}, dpYear, 2023, "28.2.2023"},
        {{2026, 6, 15}, dpYear, 0, "15.6.1"},
        {{2026, 6, 15}, dpYear, 9999, "15.6.9999"},
        {{2026, 6, 15}, dpYear, 10000, "refused"},   // beyond the calendar: the date stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " part " + std::to_string(c.part) + " := " + std::to_string(c.value));
        EXPECT_EQ(Text(WithPart(c.from, c.part, c.value)), c.want);
    }
}

TEST(CalendarDates, SteppingByYearsMonthsAndDays)
{
    struct Case {
        TCalendarDate from;
        TDatePart part;
        int delta;
        const char* want;
    };
    const Case cases[] = {
        {{2026, 1, 31}, dpDay, 1, "1.2.2026"},
        {{2024, 3, 1}, dpDay, -1, "29.2.2024"},
        {{2023, 3, 1}, dpDay, -1, "28.2.2023"},
        {{2026, 12, 28}, dpDay, 7, "4.1.2027"},
        {{1900, 1, 1}, dpDay, -1, "31.12.1899"},    // across the day count's zero
        {{2026, 3, 31}, dpMonth, -1, "28.2.2026"},
        {{2026, 12, 31}, dpMonth, 1, "31.1.2027"},
        {{2026, 1, 15}, dpMonth, -13, "15.12.2024"},
        {{2026, 1, 31}, dpMonth, 25, "29.2.2028"},
        {{2024, 2, 29}, dpYear, 1, "28.2.2025"},
        {{2024, 2, 29}, dpYear, 4, "29.2.2028"},
        // The limits of the calendar: 1.1.1 and 31.12.9999.
        {{1, 1, 1}, dpDay, -1, "refused"},
        {{1, 1, 7}, dpDay, -7, "refused"},
        {{1, 1, 8}, dpDay, -7, "1.1.1"},
        {{9999, 12, 31}, dpDay, 1, "refused"},
        {{9999, 12, 25}, dpDay, 7, "refused"},
        {{9999, 12, 24}, dpDay, 7, "31.12.9999"},
        {{1, 1, 31}, dpMonth, -1, "refused"},
        {{9999, 12, 1}, dpMonth, 1, "refused"},
        {{9999, 11, 30}, dpMonth, 1, "30.12.9999"},
        {{1, 6, 1}, dpYear, -1, "refused"},
        {{9999, 6, 1}, dpYear, 1, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " part " + std::to_string(c.part) + " by " + std::to_string(c.delta));
        EXPECT_EQ(Text(Shifted(c.from, c.part, c.delta)), c.want);
    }
}

TEST(CalendarDates, WeekRows)
{
    // Rows run Sunday to Saturday and are counted from the row of 1 January.
    EXPECT_EQ(FirstColumn(2026, 2), 0);   // 1.2.2026 is a Sunday
    EXPECT_EQ(FirstWeek(2026, 2), 6);
    EXPECT_EQ(FirstWeek(2026, 1), 1);
    struct Case {
        int year, month, row;
        int want;
        bool nextYear;
    };
    const Case cases[] = {
        {2026, 12, 4, 53, false},   // 27.12.-2.1.
        {2026, 12, 5, 2, true},     // 3.1.-9.1.2027: the second row of 2027
        {2022, 12, 5, 1, true},     // 1.1.2023 is a Sunday: that row is the first of 2023
        {2000, 12, 5, 1, true},     // the row of 31.12.2000 holds 1.1.2001
        {2000, 12, 4, 53, false},
        {9999, 12, 5, 2, true},     // past the calendar's last day: still a number, no date made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year) + " row " + std::to_string(c.row));
        bool nextYear = false;
        EXPECT_EQ(WeekRowNumber(c.year, c.month, c.row, nextYear), c.want);
        EXPECT_EQ(nextYear, c.nextYear);
    }
}

TEST(CalendarGrid, CellsAndDatesForEveryFirstWeekday)
{
    std::unique_ptr<TDCCalendar> cal(new TDCCalendar(nullptr));
    cal->SetAutoSize(false);
    // Months of 2026 whose first day falls on Sunday, Monday, ... Saturday.
    const int months[7] = {2, 6, 9, 4, 1, 5, 8};
    for (bool weekNumbers : {false, true}) {
        cal->SetOptions(weekNumbers ? TCaOptions{caShowWeekNum} : TCaOptions{});
        cal->SetBounds(0, 0, 393, 235);
        const int k = weekNumbers ? 1 : 0;
        EXPECT_EQ(cal->CellWidth(), (393 - 2) / (7 + k));
        EXPECT_EQ(cal->CellHeight(), (235 - 2) / 8);
        for (int column = 0; column < 7; ++column) {
            cal->SetDate(EncodeDate(2026, months[column], 15));
            SCOPED_TRACE("first weekday column " + std::to_string(column) + (weekNumbers ? ", week numbers" : ""));
            ASSERT_EQ(cal->FirstColumn(), column);
            const TDateTime first = EncodeDate(2026, months[column], 1);
            for (int day = 1 - column; day <= 42 - column; ++day) {
                const TRect r = cal->DayRect(day);
                EXPECT_EQ(cal->DayAtPoint(r.Left, r.Top), day);
                EXPECT_EQ(cal->DayAtPoint(r.Right - 1, r.Bottom - 1), day);
                const auto date = cal->DayNumberDate(day);
                ASSERT_TRUE(date);
                EXPECT_EQ(ToDateTime(*date), first + day - 1) << "day number " << day;
            }
            // The first cell is Sunday of the first week row; day 1 sits in the month's first column.
            EXPECT_EQ(cal->DayRect(1 - column).Left, cal->CellRect(0, 2).Left);
            EXPECT_EQ(cal->DayRect(1).Top, cal->CellRect(0, 2).Top);
            // Neither the title, the day names nor the week numbers are days.
            EXPECT_EQ(cal->DayAtPoint(cal->CellRect(3, 0).Left + 2, 5), TDCCalendar::NoFocusDay);
            EXPECT_EQ(cal->DayAtPoint(cal->CellRect(3, 1).Left + 2, cal->CellRect(3, 1).Top + 2),
                      TDCCalendar::NoFocusDay);
            if (weekNumbers) {
                EXPECT_EQ(cal->DayAtPoint(5, cal->CellRect(0, 3).Top + 2), TDCCalendar::NoFocusDay);
            }
        }
    }
    // The grid's first and last cells at the calendar's ends lie outside the years 1..9999.
    cal->SetDate(EncodeDate(1, 1, 1));
    EXPECT_FALSE(cal->DayNumberDate(0));
    cal->SetDate(EncodeDate(9999, 12, 31));
    EXPECT_FALSE(cal->DayNumberDate(32));
}

TEST(CalendarGrid, AutoSizeReplacesTheRequestedSize)
{
    std::unique_ptr<TDCCalendar> cal(new TDCCalendar(nullptr));
    ASSERT_TRUE(cal->AutoSize());
    cal->SetBounds(10, 20, 500, 17);
    const int w = cal->CellWidth(), h = cal->CellHeight();
    EXPECT_GT(w, 8);
    EXPECT_GT(h, 4);
    EXPECT_EQ(cal->Width(), 7 * w + 2);
    EXPECT_EQ(cal->Height(), 8 * h + 2);
    cal->SetOptions(TCaOptions{caShowWeekNum});
    EXPECT_EQ(cal->Width(), 8 * w + 2);
    EXPECT_EQ(cal->Left(), 10);
}

TEST(CalendarGrid, SelectionBounds)
{
    std::unique_ptr<TDCCalendar> cal(new TDCCalendar(nullptr));
    const TDateTime wed = EncodeDate(2026, 2, 11);   // a Wednesday
    cal->SetDate(wed);
    struct Case {
        TCaSelectType type;
        TDateTime low, high;
    };
    const Case cases[] = {{stOneDay, wed, wed}, {stWeek, wed - 3, wed + 3}, {stWorkWeek, wed - 2, wed + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cal->SetSelectType(c.type);
        TDateTime low, high;
        cal->GetSelectionBound(low, high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_TRUE(cal->IsSelected(c.low) && cal->IsSelected(c.high));
        EXPECT_FALSE(cal->IsSelected(c.low - 1) || cal->IsSelected(c.high + 1));
    }
    // Multi-select: from the anchor to the date, widened to whole (work) weeks.
    cal->SetSelectType(stOneDay);
    cal->SetMultiSelect(true);
    cal->SetDate(wed + 9);   // without an extension the anchor follows
    EXPECT_EQ(cal->Anchor(), wed + 9);
}

// ---- on a shown form ----

class CalendarOnForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(nullptr);
        form->SetCaption("Kalendář");
        form->SetBounds(100, 100, 460, 320);
        cal = new TDCCalendar(form);
        cal->SetParent(form);
        cal->SetAutoSize(false);
        cal->SetOptions(TCaOptions{caDrawFocus, caShowPrevMonth, caShowNextMonth, caShowToday, caShowWeekNum});
        cal->SetBounds(8, 8, 393, 235);
        cal->OnChange = [this](TObject*, TDateTime) { ++changes; };
        form->Show();
        SetForegroundWindow(form->Handle());
        PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }, 2000);
        cal->SetFocus();
        PumpUntil([&] { return cal->Focused(); }, 2000);
    }
    void TearDown() override
    {
        form->Free();
        EXPECT_FALSE(TThreadMouseHook::Active());
    }
    TDateTime Shown() const { return cal->Date(); }
    POINT ScreenPoint(TControl* c, int x, int y) const
    {
        const TPoint p = c->ClientToScreen(Point(x, y));
        return {p.X, p.Y};
    }

    TForm* form = nullptr;
    TDCCalendar* cal = nullptr;
    int changes = 0;
};

TEST_F(CalendarOnForm, DateSettersFireOnlyOnAChange)
{
    cal->SetDate(EncodeDate(2026, 3, 31));
    changes = 0;
    cal->SetMonth(2);
    EXPECT_EQ(Shown(), EncodeDate(2026, 2, 28));
    EXPECT_EQ(changes, 1);
    cal->SetMonth(2);             // the same month again
    cal->SetDay(28);
    cal->SetYear(10000);          // refused
    cal->SetDate(1e9);            // not a date of the calendar
    cal->SetDate(Shown() + 0.75); // the same day at another hour
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Shown(), EncodeDate(2026, 2, 28));
    cal->SetYear(2024);
    cal->SetMonth(3);
    cal->SetDay(31);
    cal->SetMonth(2);
    EXPECT_EQ(Shown(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(changes, 5);
    // The day cell follows the date, and the grid follows the month.
    EXPECT_EQ(cal->FocusDay(), 29);
    EXPECT_EQ(cal->FirstColumn(), 4);   // 1.2.2024 is a Thursday
}

TEST_F(CalendarOnForm, Keys)
{
    struct Case {
        TDateTime from;
        WORD key;
        TShiftState shift;
        TDateTime want;
    };
    const Case cases[] = {
        {EncodeDate(2026, 1, 31), VK_RIGHT, {}, EncodeDate(2026, 2, 1)},
        {EncodeDate(2026, 3, 1), VK_LEFT, {}, EncodeDate(2026, 2, 28)},
        {EncodeDate(2026, 3, 10), VK_UP, {}, EncodeDate(2026, 3, 3)},
        {EncodeDate(2026, 3, 28), VK_DOWN, {}, EncodeDate(2026, 4, 4)},
        {EncodeDate(2026, 3, 31), VK_PRIOR, {}, EncodeDate(2026, 2, 28)},
        {EncodeDate(2026, 1, 31), VK_NEXT, {}, EncodeDate(2026, 2, 28)},
        {EncodeDate(2024, 2, 29), VK_NEXT, {ssCtrl}, EncodeDate(2025, 2, 28)},
        {EncodeDate(2024, 2, 29), VK_PRIOR, {ssCtrl}, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 2, 17), VK_HOME, {}, EncodeDate(2024, 2, 1)},
        {EncodeDate(2024, 2, 5), VK_END, {}, EncodeDate(2024, 2, 29)},
        {EncodeDate(2026, 5, 5), VK_RIGHT, {ssShift}, EncodeDate(2026, 5, 6)},   // Shift alone: no modifier
        {EncodeDate(9999, 12, 31), VK_RIGHT, {}, EncodeDate(9999, 12, 31)},     // refused at the end
        {EncodeDate(9999, 12, 31), VK_NEXT, {ssCtrl}, EncodeDate(9999, 12, 31)},
        {EncodeDate(1, 1, 3), VK_UP, {}, EncodeDate(1, 1, 3)},
        {EncodeDate(1, 1, 1), VK_PRIOR, {}, EncodeDate(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDateTime("d.m.yyyy", c.from) + " key " + std::to_string(c.key));
        cal->SetDate(c.from);
        SimulateKey(cal, c.key, c.shift);
        EXPECT_EQ(Shown(), c.want);
        EXPECT_EQ(cal->FocusDay(), cal->Day());
    }
    // With MultiSelect, Shift keeps the anchor and the selection grows.
    cal->SetMultiSelect(true);
    cal->SetDate(EncodeDate(2026, 5, 5));
    SimulateKey(cal, VK_RIGHT, {ssShift});
    SimulateKey(cal, VK_DOWN, {ssShift});
    EXPECT_EQ(cal->Anchor(), EncodeDate(2026, 5, 5));
    TDateTime low, high;
    cal->GetSelectionBound(low, high);
    EXPECT_EQ(low, EncodeDate(2026, 5, 5));
    EXPECT_EQ(high, EncodeDate(2026, 5, 13));
    SimulateKey(cal, VK_LEFT);
    EXPECT_EQ(cal->Anchor(), EncodeDate(2026, 5, 12));
}

TEST_F(CalendarOnForm, DropListKeysNeverActivateIt)
{
    cal->SetDate(EncodeDate(2026, 1, 31));
    SimulateKey(cal, VK_F2);
    ASSERT_TRUE(cal->PopupShown());
    TPopupSelector* list = cal->Popup();
    EXPECT_TRUE(list->PoppedUp());
    EXPECT_TRUE(TThreadMouseHook::Active());
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_TRUE(cal->Focused());
    EXPECT_TRUE(GetWindowLongW(list->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Every Czech month with its year fits in an item.
    list->Canvas()->Font()->Assign(list->Font());
    for (const std::string& month : FormatSettings.LongMonthNames)
        EXPECT_LE(list->Canvas()->TextWidth(month + " 2026"), list->ItemWidth() - 8) << month;
    EXPECT_GE(list->ClientWidth(), list->ItemWidth() + list->ScrollBar()->Width());
    // Centred over the title.
    RECT lr;
    GetWindowRect(list->Handle(), &lr);
    const TRect title = cal->TitleRect();
    const TPoint centre = cal->ClientToScreen(Point((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
    EXPECT_LE(std::abs((lr.left + lr.right) / 2 - centre.X), 1);
    EXPECT_LE(std::abs((lr.top + lr.bottom) / 2 - centre.Y), 1);

    // Up -1, Down +1, Page Up -4, Page Down +4 months, on the list only; other keys do nothing. The list's day
    // follows the shortest month it passed; the calendar's own day decides on Enter.
    SimulateKey(cal, VK_DOWN);
    SimulateKey(cal, VK_NEXT);
    SimulateKey(cal, VK_UP);
    SimulateKey(cal, VK_RIGHT);
    SimulateKey(cal, VK_HOME);
    EXPECT_EQ(list->ListDate(), (TCalendarDate{2026, 5, 28}));
    SimulateKey(cal, VK_PRIOR);
    EXPECT_EQ(list->ListDate(), (TCalendarDate{2026, 1, 28}));
    SimulateKey(cal, VK_NEXT);
    SimulateKey(cal, VK_UP);
    SimulateKey(cal, VK_UP);
    SimulateKey(cal, VK_UP);
    EXPECT_EQ(list->ListDate(), (TCalendarDate{2026, 2, 28}));
    EXPECT_EQ(Shown(), EncodeDate(2026, 1, 31));
    EXPECT_EQ(GetActiveWindow(), form->Handle());

    // Enter accepts: the month of the list, the day kept where the month allows.
    SimulateKey(cal, VK_RETURN);
    EXPECT_FALSE(cal->PopupShown());
    EXPECT_FALSE(list->PoppedUp());
    EXPECT_FALSE(TThreadMouseHook::Active());
    EXPECT_EQ(Shown(), EncodeDate(2026, 2, 28));
    EXPECT_TRUE(form->Visible());   // Enter did not reach the form

    // Esc and F2 cancel.
    for (WORD cancel : {VK_ESCAPE, VK_F2}) {
        SimulateKey(cal, VK_F2);
        ASSERT_TRUE(cal->PopupShown());
        SimulateKey(cal, VK_DOWN);
        SimulateKey(cal, cancel);
        EXPECT_FALSE(cal->PopupShown());
        EXPECT_EQ(Shown(), EncodeDate(2026, 2, 28));
    }
    // Losing the focus closes it too.
    auto* other = new TDCCalendar(form);
    other->SetParent(form);
    other->SetBounds(8, 250, 100, 40);
    other->SetAutoSize(false);
    SimulateKey(cal, VK_F2);
    ASSERT_TRUE(cal->PopupShown());
    other->SetFocus();
    EXPECT_FALSE(cal->PopupShown());
    EXPECT_FALSE(TThreadMouseHook::Active());
}

TEST_F(CalendarOnForm, DropListByMouse)
{
    cal->SetDate(EncodeDate(2026, 1, 31));
    const TRect title = cal->TitleRect();
    RealClick(ScreenPoint(cal, title.Left + 10, title.Top + 3));
    ASSERT_TRUE(PumpUntil([&] { return cal->PopupShown(); }, 3000));
    TPopupSelector* list = cal->Popup();
    EXPECT_EQ(GetActiveWindow(), form->Handle());

    // A press on the row two below the middle brings that month under the cursor; the release accepts it.
    const int h = list->ItemHeight();
    RealClick(ScreenPoint(list, 10, 5 * h + h / 2));
    ASSERT_TRUE(PumpUntil([&] { return !cal->PopupShown(); }, 3000));
    EXPECT_EQ(Shown(), EncodeDate(2026, 3, 31));
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_TRUE(cal->Focused());

    // A click outside the calendar and the list closes it and keeps the date.
    RealClick(ScreenPoint(cal, title.Left + 10, title.Top + 3));
    ASSERT_TRUE(PumpUntil([&] { return cal->PopupShown(); }, 3000));
    SimulateKey(cal, VK_DOWN);
    RealClick(ScreenPoint(form, 440, 290));
    ASSERT_TRUE(PumpUntil([&] { return !cal->PopupShown(); }, 3000));
    EXPECT_EQ(Shown(), EncodeDate(2026, 3, 31));
    EXPECT_FALSE(TThreadMouseHook::Active());
    EXPECT_EQ(GetActiveWindow(), form->Handle());

    // A click on a day of the next month shown in the grid moves there.
    changes = 0;
    const TRect next = cal->DayRect(33);
    RealClick(ScreenPoint(cal, next.Left + 3, next.Top + 3));
    ASSERT_TRUE(PumpUntil([&] { return changes == 1; }, 3000));
    EXPECT_EQ(Shown(), EncodeDate(2026, 4, 2));
    // A click in the week-number column selects nothing.
    const TRect week = cal->CellRect(-1, 4);
    RealClick(ScreenPoint(cal, week.Left + 3, week.Top + 3));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(changes, 1);
}

TEST_F(CalendarOnForm, MultiSelectFollowsTheDraggedMouse)
{
    cal->SetMultiSelect(true);
    cal->SetDate(EncodeDate(2026, 2, 3));
    auto at = [&](int day) {
        const TRect r = cal->DayRect(day);
        return MAKELPARAM(r.Left + 4, r.Top + 4);
    };
    HWND w = cal->Handle();
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(10));
    EXPECT_EQ(Shown(), EncodeDate(2026, 2, 10));   // the press sets the date and anchors there
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(18));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(12));
    SendMessageW(w, WM_LBUTTONUP, 0, at(12));
    EXPECT_EQ(Shown(), EncodeDate(2026, 2, 12));
    EXPECT_EQ(cal->Anchor(), EncodeDate(2026, 2, 10));
    TDateTime low, high;
    cal->GetSelectionBound(low, high);
    EXPECT_EQ(low, EncodeDate(2026, 2, 10));
    EXPECT_EQ(high, EncodeDate(2026, 2, 12));
    // The same drag selecting whole weeks.
    cal->SetSelectType(stWeek);
    cal->GetSelectionBound(low, high);
    EXPECT_EQ(low, EncodeDate(2026, 2, 8));
    EXPECT_EQ(high, EncodeDate(2026, 2, 14));
}

TEST_F(CalendarOnForm, DestroyingTheCalendarWithItsListOpen)
{
    SimulateKey(cal, VK_F2);
    ASSERT_TRUE(TThreadMouseHook::Active());
    delete cal;
    EXPECT_FALSE(TThreadMouseHook::Active());
    RealClick(ScreenPoint(form, 440, 290));   // the hook would have called the freed calendar
    PumpUntil([] { return false; }, 200);
}

TEST_F(CalendarOnForm, TimedScrolling)
{
    cal->SetDate(EncodeDate(2026, 6, 30));
    SimulateKey(cal, VK_F2);
    TPopupSelector* list = cal->Popup();
    struct Case {
        int thumb, step;
        unsigned interval;
    };
    const Case cases[] = {{0, -12, 100}, {1, -4, 150}, {2, -1, 200}, {4, 1, 200}, {5, 4, 150}, {6, 12, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thumb);
        list->ScrollBy(scTrack, c.thumb);
        EXPECT_EQ(list->TimedStep(), c.step);
        EXPECT_EQ(list->TimedInterval(), c.interval);
    }
    // At +12 every 100 ms the list moves by whole years until the thumb is let go.
    ASSERT_TRUE(PumpUntil([&] { return list->ListDate().Year >= 2028; }, 3000));
    list->ScrollBy(scEndScroll, 3);
    const TCalendarDate stopped = list->ListDate();
    EXPECT_EQ(stopped.Month, 6);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(list->ListDate(), stopped);
    // Line and page moves step at once; the thumb goes back to the middle.
    list->ScrollBar()->DoScroll(scLineDown);
    list->ScrollBar()->DoScroll(scPageUp);
    EXPECT_EQ(list->ListDate(), (TCalendarDate{stopped.Year, 3, 30}));
    EXPECT_EQ(list->ScrollBar()->Position(), 3);
    // The list stops at the calendar's ends.
    list->SetListDate({9999, 10, 31});
    list->StepMonths(12);
    EXPECT_EQ(list->ListDate(), (TCalendarDate{9999, 12, 31}));
    SimulateKey(cal, VK_ESCAPE);
    EXPECT_EQ(Shown(), EncodeDate(2026, 6, 30));
}

TEST_F(CalendarOnForm, PaintsTheCalendarsFirstAndLastMonths)
{
    for (TDateTime d : {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31), EncodeDate(2000, 12, 31)}) {
        cal->SetDate(d);
        cal->Repaint();
        SimulateKey(cal, VK_F2);
        cal->Popup()->Repaint();
        SimulateKey(cal, VK_ESCAPE);
        EXPECT_EQ(Shown(), d);
    }
}

}  // namespace
