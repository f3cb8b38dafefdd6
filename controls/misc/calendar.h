// TDCCalendar: a self-painted month calendar (title, day names, optional week numbers, six week rows) with a
// drop list of months over its title (TPopupSelector) that never takes the activation and closes on a click
// anywhere else.
#pragma once

#include "controls/misc/calendar_dates.h"
#include "platform/controls/controls.h"
#include "platform/controls/extctrls_scroll.h"
#include "platform/controls/popup_window.h"
#include "platform/controls/timer.h"

enum TCaOption {
    caDrawFocus,
    caShowPrevMonth,
    caShowNextMonth,
    caShowToday,
    caShowWeekNum,
    caUseEllipticSelection,
    caUseShortTitle
};
DECLARE_ENUM_NAMES(TCaOption, "caDrawFocus", "caShowPrevMonth", "caShowNextMonth", "caShowToday", "caShowWeekNum",
                   "caUseEllipticSelection", "caUseShortTitle")
using TCaOptions = TSet<TCaOption>;
enum TCaSelectType { stOneDay, stWeek, stWorkWeek };
DECLARE_ENUM_NAMES(TCaSelectType, "stOneDay", "stWeek", "stWorkWeek")

using TChangeDateEvent = TEvent<void(TObject* Sender, TDateTime Date)>;
using TPopupSelectEvent = TEvent<void(TObject* Sender, bool Accept)>;

class TDCCalendar;
class TPopupSelector;

// The drop list's scroll bar: every notice goes to the list and the thumb returns to the middle (3 of 0..6).
class TDCMSelScrollBar : public TScrollBar {
    DECLARE_CLASS(TDCMSelScrollBar, TScrollBar)
public:
    explicit TDCMSelScrollBar(TPopupSelector* List);

protected:
    void Scroll(TScrollCode ScrollCode, int& ScrollPos) override;

private:
    TPopupSelector* list_;
};

// Seven months around its own month, the middle one selected. Keys reach it through the calendar, which keeps
// the focus; a release of the left button over the items or the calendar's Enter, Esc and F2 end it.
class TPopupSelector : public TNoActivatePopup {
    DECLARE_CLASS(TPopupSelector, TNoActivatePopup)
public:
    explicit TPopupSelector(TDCCalendar* Calendar);
    ~TPopupSelector() override;

    const TCalendarDate& ListDate() const { return date_; }
    void SetListDate(const TCalendarDate& Value);
    // Moves the list's month; steps that would leave the years 1..9999 stop at the end.
    void StepMonths(int Delta);
    // Up, Down, Page Up, Page Down step by -1, +1, -4, +4 months.
    void StepByKey(WORD Key);
    // Sizes from the calendar's font.
    void Measure();
    int ItemWidth() const { return itemWidth_; }
    int ItemHeight() const { return itemHeight_; }
    // Months per timer tick while the thumb is dragged (0: the timer is off), and the tick in milliseconds.
    int TimedStep() const { return timedStep_; }
    unsigned TimedInterval() const;
    // The scroll bar's notice: line and page moves step at once, dragging the thumb scrolls by time.
    void ScrollBy(TScrollCode Code, int Position);
    TDCMSelScrollBar* ScrollBar() const { return scrollBar_; }

    TPopupSelectEvent OnSelect;

protected:
    virtual void RepaintItems();
    virtual void DoSelect(bool Accept);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    bool InItems(int X, int Y) const;
    void TimerTick(TObject*);

    TDCCalendar* calendar_;
    TCalendarDate date_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    TDCMSelScrollBar* scrollBar_ = nullptr;
    TTimer* timer_ = nullptr;
    int timedStep_ = 0;
};

class TDCCalendar : public TCustomControl {
    DECLARE_CLASS(TDCCalendar, TCustomControl)
public:
    explicit TDCCalendar(TComponent* AOwner);
    ~TDCCalendar() override;
    static void Publish(TPublisher<TDCCalendar>& p);

    // Whole days; a value outside the years 1..9999 is ignored.
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime Value);
    int Year() const { return GetPart(CalendarDates::dpYear); }
    int Month() const { return GetPart(CalendarDates::dpMonth); }
    int Day() const { return GetPart(CalendarDates::dpDay); }
    void SetYear(int Value) { SetPart(CalendarDates::dpYear, Value); }
    void SetMonth(int Value) { SetPart(CalendarDates::dpMonth, Value); }
    void SetDay(int Value) { SetPart(CalendarDates::dpDay, Value); }
    int GetPart(CalendarDates::TDatePart Part) const;
    // Clamps as CalendarDates::WithPart does; nothing happens when the part stays or the year is refused.
    void SetPart(CalendarDates::TDatePart Part, int Value);
    // Moves Date by Delta years, months or days; false (Date kept) when that leaves the years 1..9999.
    bool ShiftDate(CalendarDates::TDatePart Part, int Delta);
    TDateTime Anchor() const { return anchor_; }

    TColor SelFontColor() const { return colors_[0]; }
    TColor SelBackColor() const { return colors_[1]; }
    TColor TitleFontColor() const { return colors_[2]; }
    TColor TitleBackColor() const { return colors_[3]; }
    TColor OtherMonthColor() const { return colors_[4]; }
    TColor TodayColor() const { return colors_[5]; }
    void SetSelFontColor(TColor Value) { SetColorIndex(1, Value); }
    void SetSelBackColor(TColor Value) { SetColorIndex(2, Value); }
    void SetTitleFontColor(TColor Value) { SetColorIndex(3, Value); }
    void SetTitleBackColor(TColor Value) { SetColorIndex(4, Value); }
    void SetOtherMonthColor(TColor Value) { SetColorIndex(5, Value); }
    void SetTodayColor(TColor Value) { SetColorIndex(6, Value); }

    TCaOptions Options() const { return options_; }
    void SetOptions(TCaOptions Value);
    TCaSelectType SelectType() const { return selectType_; }
    void SetSelectType(TCaSelectType Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    // The day the week rows start on, 1 = Sunday .. 7 = Saturday (as DayOfWeek counts); Sunday by default.
    // Rows starting on Monday show ISO 8601 week numbers.
    int FirstDayOfWeek() const { return firstDayOfWeek_; }
    void SetFirstDayOfWeek(int Value);
    // The first day of the week in the user's locale settings (Monday in Czech), counted as above.
    static int LocaleFirstDayOfWeek();

    TChangeDateEvent OnChange;

    // Geometry: the cell size, the column of day 1 (0 = the week's first day), the first row's week number and the focus
    // frame's day number (0 and below: previous month's cells, past the length: next month's; -100: none).
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int FirstColumn() const { return firstColumn_; }
    int FirstWeek() const { return firstWeek_; }
    int FocusDay() const { return focusDay_; }
    static constexpr int NoFocusDay = -100;
    int BorderWidth() const { return 1; }
    // Cell (column, row): row 0 the title, 1 the day names, 2..7 the weeks; column -1 the week numbers.
    TRect CellRect(int Column, int Row) const;
    TRect DayRect(int DayNumber) const;
    TRect TitleRect() const;
    // Day number under a client point; NoFocusDay outside the day rows and in the week-number column.
    int DayAtPoint(int X, int Y) const;
    // The date a day number stands for (empty beyond the years 1..9999).
    std::optional<TCalendarDate> DayNumberDate(int DayNumber) const;
    bool IsSelected(TDateTime Value) const;
    // The first and last selected day.
    void GetSelectionBound(TDateTime& Low, TDateTime& High) const;

    // The drop list.
    TPopupSelector* Popup() const { return popup_; }
    bool PopupShown() const { return popupShown_; }
    void ShowPopup();
    void ClosePopup(bool Accept);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    virtual void Change();
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void FontChanged() override;

private:
    friend class TPopupSelector;
    void SetColorIndex(int Index, TColor Value);
    void DateChanged();
    void UpdateWeekRows();
    // Days from the start of its week row to Value (0..6).
    int WeekOffset(TDateTime Value) const;
    void Measure(int& AWidth, int& AHeight);
    int WeekColumns() const { return options_.Contains(caShowWeekNum) ? 1 : 0; }
    TCalendarDate Current() const;
    bool DayShown(int DayNumber) const;
    bool SetDateFromDay(int DayNumber);
    void MoveCursorToDay(int DayNumber);
    void InvalidateDays(int From, int To);
    void InvalidateSelection();
    void InvalidateFocusCell();
    void KeyStep(WORD Key, TShiftState Shift);
    void DrawDay(TCanvas* C, int DayNumber, const std::string& Text, TColor TextColor, TDateTime Value);
    void PopupSelected(TObject* Sender, bool Accept);

    TPopupSelector* popup_ = nullptr;
    TDateTime date_ = 0;
    TDateTime previousDate_ = 0;
    TDateTime anchor_ = 0;
    TColor colors_[6];
    TCaOptions options_{caDrawFocus, caShowToday};
    TCaSelectType selectType_ = stOneDay;
    bool autoSize_ = true;
    bool multiSelect_ = false;
    int focusDay_ = NoFocusDay;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int firstColumn_ = 0;
    int firstWeek_ = 1;
    int firstDayOfWeek_ = 1;
    bool popupShown_ = false;
    bool focused_ = false;
    bool monthChanged_ = true;
    bool tracking_ = false;
    bool extendingByShift_ = false;
    bool extending_ = false;
};
