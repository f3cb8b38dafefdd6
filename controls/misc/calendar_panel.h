// TCalenPnl: a simple month calendar on a bevelled panel: the month and year between two arrow buttons, the day
// names and a 7 x 6 grid of day numbers with one selected day, moved by the keys, the arrows and a click.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "controls/misc/calendar_dates.h"
#include "platform/controls/extctrls.h"

enum TDayWidth { dw1Char, dw2Char, dw3Char };
DECLARE_ENUM_NAMES(TDayWidth, "dw1Char", "dw2Char", "dw3Char")

class TCalenPnl : public TCustomPanel {
    DECLARE_CLASS(TCalenPnl, TCustomPanel)
public:
    explicit TCalenPnl(TComponent* AOwner);
    static void Publish(TPublisher<TCalenPnl>& p);

    // The selected day (whole days; a value outside the years 1..9999 is ignored). Fires no event.
    TDateTime Date() const { return CalendarDates::ToDateTime(date_); }
    void SetDate(TDateTime Value);
    const TCalendarDate& SelectedDate() const { return date_; }

    bool ShowDate() const { return showDate_; }
    void SetShowDate(bool Value);
    bool UseLongDate() const { return useLongDate_; }
    void SetUseLongDate(bool Value);
    TDayWidth DayWidth() const { return dayWidth_; }
    void SetDayWidth(TDayWidth Value);

    TNotifyEvent OnDateChange;

    // Where a key moves the date: Page Up / Page Down a month back / forward, End / Home a year back / forward,
    // Left / Right a day, Up / Down a week. Empty when the move would leave 1.1.1 .. 31.12.9999 (the key is
    // refused); false for a key that is none of these.
    static bool KeyTarget(const TCalendarDate& From, WORD Key, std::optional<TCalendarDate>& To);

    // Layout for the current size: cell n (1..42) of the day grid, the title row and its arrow buttons.
    TRect CellRect(int Cell) const;
    TRect TitleRect() const;
    TRect LeftArrowRect() const;
    TRect RightArrowRect() const;
    // The day number a cell shows (0: blank), the selected cell and the column of day 1 (1 = Sunday).
    int CellDay(int Cell) const;
    int SelectedCell() const { return firstColumn_ + date_.Day - 1; }
    int FirstColumn() const { return firstColumn_; }
    // The day names as shown: Sunday first, cut to DayWidth characters.
    std::string DayName(int Column) const;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    struct TLayout {
        int inset = 0, cellWidth = 0, cellHeight = 0, left = 0, top = 0;
    };
    TLayout Layout() const;
    // Moves to To and repaints what changed; OnDateChange when Notify.
    void MoveTo(const TCalendarDate& To, bool Notify);
    void InvalidateCell(int Cell);

    TCalendarDate date_;
    int firstColumn_ = 1;
    bool showDate_ = true;
    bool useLongDate_ = false;
    TDayWidth dayWidth_ = dw3Char;
};
