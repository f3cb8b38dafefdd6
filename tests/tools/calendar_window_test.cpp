// The calendar window: it opens on today at its fixed size, steps by months and years across the year's ends
// and the months' lengths, and "Dnes" brings it back to today.
#include <gtest/gtest.h>

#include <string>

#include "controls/misc/calendar.h"
#include "controls/misc/calendar_dates.h"
#include "controls/misc/hover_buttons.h"
#include "controls/zkv/button.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/winapi.h"
#include "tools/calendar_window.h"

namespace {

// Formats a date as day.month.year without leading zeros, so 17 June 2026 gives "17.6.2026", the
// form of every expected string in this file.
std::string Dmy(TDateTime Value)
{
    int y, m, d;
    DecodeDate(Value, y, m, d);
    return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

// clock_ and scoped_ are members, so they are built before SetUp opens the window and outlive
// TearDown's Free, and the window only ever sees the fixed time 17.6.2026 10:15.
class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = NewForm<TCalendarWindow>(Application());
        form_->Show();
    }
    void TearDown() override { form_->Free(); }

    // Looks among the components the form owns for a TEncartaButton or TZKVButton whose caption
    // matches exactly, trailing and doubled spaces included ("Zavřít ", "<<  Měsíc"). If none
    // matches it records a failure and clicks nothing, so a test's later check sees the date
    // unchanged.
    void Click(const std::string& Caption)
    {
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            TComponent* c = form_->Components(i);
            if (auto* b = dynamic_cast<TEncartaButton*>(c); b && b->Caption() == Caption) {
                b->Click();
                return;
            }
            if (auto* b = dynamic_cast<TZKVButton*>(c); b && b->Caption() == Caption) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << Caption;
    }
    // The calendar's selected date, in the form Dmy gives.
    std::string Shown() const { return Dmy(form_->Cal->Date()); }

    // The window reads today through this clock: DnesAfterStepsReturnsToToday moves it with SetNow
    // and "Dnes" follows.
    FakeClock clock_{EncodeDate(2026, 6, 17) + EncodeTime(10, 15, 0, 0)};
    ScopedClock scoped_{clock_};
    TCalendarWindow* form_ = nullptr;
};

TEST_F(CalendarWindow, OpensOnTodayAtItsSize)
{
    EXPECT_EQ(Shown(), "17.6.2026");
    EXPECT_EQ(form_->Cal->Width(), TCalendarWindow::CalendarWidth);
    EXPECT_EQ(form_->Cal->Height(), TCalendarWindow::CalendarHeight);
    EXPECT_EQ(form_->Caption(), "Kalendář");
}

// The calendar shows week numbers and the neighbouring months' days in bold Arial, its weeks starting on the
// locale's first day: a click on the first cell of February 2026 (1.2. is a Sunday) picks Monday 26.1.
TEST_F(CalendarWindow, CzechWeeksWithNumbersAndTheNeighbouringMonthsDays)
{
    TDCCalendar* cal = form_->Cal;
    EXPECT_EQ(cal->Options(), (TCaOptions{caDrawFocus, caShowPrevMonth, caShowNextMonth, caShowToday, caShowWeekNum}));
    EXPECT_EQ(cal->Font()->Name(), "Arial");
    EXPECT_EQ(cal->Font()->Height(), -15);
    EXPECT_TRUE(cal->Font()->Style().Contains(fsBold));
    ASSERT_EQ(TDCCalendar::LocaleFirstDayOfWeek(), 2) << "the tests run with the Czech locale";
    EXPECT_EQ(cal->FirstDayOfWeek(), 2);

    // 1.2.2026 is a Sunday. With Monday first, day 1 falls in column 6, and columns 0 to 5 of that
    // row hold 26.1 to 31.1.
    cal->SetDate(EncodeDate(2026, 2, 15));
    EXPECT_EQ(cal->FirstColumn(), 6);
    // Only the week number is checked here. otherYear is just the out parameter the call needs.
    bool otherYear = true;
    EXPECT_EQ(CalendarDates::WeekRowNumber(2026, 2, 0, otherYear, cal->FirstDayOfWeek()), 5); // ISO week 5
    // The window is brought to the front and messages are pumped for 100 ms. The predicate is
    // never true, so this only waits, and the synthetic click then lands on this window.
    SetForegroundWindow(form_->Handle());
    PumpUntil([] { return false; }, 100);
    // Row 2 of CellRect is the first row of days, as the expected dates show. Column 0 lies in
    // January and column 6 is 1.2.
    for (const auto& [column, shown] : {std::pair{0, "26.1.2026"}, std::pair{6, "1.2.2026"}}) {
        SCOPED_TRACE(shown);
        const TRect r = cal->CellRect(column, 2);
        const TPoint p = cal->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        // SendInput takes absolute positions scaled to 0..65535 across the primary screen. MulDiv
        // maps pixel 0 to 0 and the last pixel (width - 1) to 65535.
        INPUT in[3] = {};
        in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[0].mi.dx = MulDiv(p.X, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in[0].mi.dy = MulDiv(p.Y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(3, in, sizeof(INPUT));
        // The click is handled through the message queue, so the check polls for up to 2000 ms
        // rather than reading the date at once.
        EXPECT_TRUE(PumpUntil([&] { return Shown() == shown; }, 2000)) << Shown();
        // The date is put back to 15.2.2026, so the next click meets the same layout of cells.
        cal->SetDate(EncodeDate(2026, 2, 15));
    }
}

// Weeks start on Monday (2). Each row is numbered by the ISO week its Thursday falls in, and
// otherYear tells whether that week belongs to the neighbouring year.
TEST(CalendarWeeks, MondayRowsCarryIsoWeekNumbers)
{
    struct Case {
        int year, month, row;
        int week;
        bool otherYear;
    };
    const Case cases[] = {
        {2026, 1, 0, 1, false}, // 29.12.2025 - 4.1.2026: its Thursday is 1.1.2026
        {2027, 1, 0, 53, true}, // 28.12.2026 - 3.1.2027 belongs to 2026's week 53
        {2027, 1, 1, 1, false},   {2024, 12, 5, 1, true}, // 30.12.2024 - 5.1.2025 is week 1 of 2025
        {2024, 12, 4, 52, false}, {2026, 6, 2, 25, false}, // 15.6.2026 - 21.6.2026
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year) + " row " + std::to_string(c.row));
        // otherYear starts as the opposite of the expected value, so the second check proves the
        // call wrote it.
        bool otherYear = !c.otherYear;
        EXPECT_EQ(CalendarDates::WeekRowNumber(c.year, c.month, c.row, otherYear, 2), c.week);
        EXPECT_EQ(otherYear, c.otherYear);
    }
}

// A month or year step keeps the day when the target month has it and otherwise takes that month's
// last day. For example, 31.3.2024 steps back to February 2024, which has 29 days, so it gives
// 29.2.2024.
TEST_F(CalendarWindow, MonthAndYearStepsCarryAcrossTheYearAndKeepTheDayInTheMonth)
{
    struct Case {
        TDateTime from;
        const char* button;
        const char* shown;
    };
    const Case cases[] = {
        {EncodeDate(2024, 3, 15), "<<  Měsíc", "15.2.2024"},
        {EncodeDate(2024, 3, 31), "<<  Měsíc", "29.2.2024"},
        {EncodeDate(2023, 3, 31), "<<  Měsíc", "28.2.2023"},
        {EncodeDate(2024, 5, 31), "<<  Měsíc", "30.4.2024"},
        {EncodeDate(2024, 1, 10), "<<  Měsíc", "10.12.2023"},
        {EncodeDate(2024, 1, 31), "<<  Měsíc", "31.12.2023"},
        {EncodeDate(2023, 12, 31), "Měsíc >>", "31.1.2024"},
        {EncodeDate(2024, 1, 31), "Měsíc >>", "29.2.2024"},
        {EncodeDate(2024, 2, 29), "Rok >>", "28.2.2025"},
        {EncodeDate(2024, 2, 29), "<<  Rok", "28.2.2023"},
        {EncodeDate(2024, 12, 31), "Rok >>", "31.12.2025"},
        {EncodeDate(2025, 1, 1), "<<  Rok", "1.1.2024"},
        // The calendar's years end at 1 and 9999: a step past them stays.
        {EncodeDate(9999, 12, 15), "Měsíc >>", "15.12.9999"},
        {EncodeDate(9999, 6, 15), "Rok >>", "15.6.9999"},
        {EncodeDate(1, 1, 15), "<<  Měsíc", "15.1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Dmy(c.from) + " " + c.button);
        // Each case starts from its own date rather than from the previous case's result.
        form_->Cal->SetDate(c.from);
        Click(c.button);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(CalendarWindow, DnesAfterStepsReturnsToToday)
{
    // From 17.6.2026: two months forward give 17.8.2026, a year forward gives 17.8.2027, and a
    // month back gives 17.7.2027.
    for (const char* b : {"Měsíc >>", "Měsíc >>", "Rok >>", "<<  Měsíc"})
        Click(b);
    EXPECT_EQ(Shown(), "17.7.2027");
    // Today is read when pressed, not when the window opened.
    clock_.SetNow(EncodeDate(2026, 6, 18) + EncodeTime(0, 0, 5, 0));
    Click("Dnes");
    EXPECT_EQ(Shown(), "18.6.2026");
}

TEST_F(CalendarWindow, ZavritAndEscClose)
{
    // The close button's caption ends with a space. The window is shown again so that Esc, sent to
    // the calendar control itself, has an open window to close.
    Click("Zavřít ");
    EXPECT_FALSE(form_->Visible());
    form_->Show();
    SimulateKey(form_->Cal, VK_ESCAPE);
    EXPECT_FALSE(form_->Visible());
}

} // namespace
