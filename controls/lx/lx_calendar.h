// The month calendar (TLxCalendar: a 7 x 7 grid of days under the weekday names), its never-focused variant
// for pop-ups (TLocCalendar) and the drop-down calendar with its title and navigation buttons (TPopupCalendar).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_calendar_logic.h"
#include "controls/lx/lx_popup_window.h"
#include "controls/lx/lx_speed_button.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/grids.h"

class TLxCalendar : public TCustomGrid {
    DECLARE_CLASS(TLxCalendar, TCustomGrid)
public:
    explicit TLxCalendar(TComponent* AOwner);

    TDateTime CalendarDate() const { return date_; }
    void SetCalendarDate(TDateTime Value);
    int Day() const;
    int Month() const;
    int Year() const;
    // Values below 1 are ignored; a year outside 1..9999, a month above 12 or a day beyond the month too.
    // The day is cut to the length of a new month.
    void SetDay(int Value);
    void SetMonth(int Value);
    void SetYear(int Value);
    TDayOfWeekName StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeekName Value);
    TDaysOfWeek Weekends() const { return weekends_; }
    void SetWeekends(TDaysOfWeek Value);
    TColor WeekendColor() const { return weekendColor_; }
    void SetWeekendColor(TColor Value);
    bool UseCurrentDate() const { return useCurrentDate_; }
    void SetUseCurrentDate(bool Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }

    void PrevMonth() { SetCalendarDate(ShiftMonths(date_, -1)); }
    void NextMonth() { SetCalendarDate(ShiftMonths(date_, 1)); }
    void PrevYear() { SetCalendarDate(ShiftYears(date_, -1)); }
    void NextYear() { SetCalendarDate(ShiftYears(date_, 1)); }

    // The text of a cell: a weekday name in row 0, the day number or "" below.
    std::string CellText(int ACol, int ARow) const;
    // The day of a cell (0 for the weekday row and empty cells).
    int CellDay(int ACol, int ARow) const;
    int MonthOffset() const { return offset_; }

    TNotifyEvent OnChange;

    void Click() override;
    // Arrows and numeric-pad +/- step a day across month edges; "T" gives today. Public: the popup forwards.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void Resize() override;
    void CreateParams(TCreateParams& Params) override;
    // Draws the cell's text, centred; a weekend day in the weekend colour unless selected.
    virtual void DrawCellText(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);

private:
    void Changed(TDateTime Value);
    void UpdateCalendar();

    TDateTime date_;
    TDayOfWeekName startOfWeek_ = Mon;
    TDaysOfWeek weekends_{Sun};
    TColor weekendColor_ = clRed;
    bool useCurrentDate_ = true;
    bool readOnly_ = false;
    bool updating_ = false;
    int offset_ = 0;
};

// The calendar inside a popup: no border, clickable yet never focused; today's cell framed sunken.
class TLocCalendar : public TLxCalendar {
    DECLARE_CLASS(TLocCalendar, TLxCalendar)
public:
    explicit TLocCalendar(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& Params) override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
};

// A speed button that steps repeatedly while held.
class TLxTimerSpeedButton : public TLxSpeedButton {
    DECLARE_CLASS(TLxTimerSpeedButton, TLxSpeedButton)
public:
    explicit TLxTimerSpeedButton(TComponent* AOwner);
};

// The drop-down calendar of a date edit: title, previous/next month and year buttons and a TLocCalendar.
// PageUp/PageDown step a month (with Ctrl a year); a release on a day closes it with accept.
class TPopupCalendar : public TPopupWindow {
    DECLARE_CLASS(TPopupCalendar, TPopupWindow)
public:
    explicit TPopupCalendar(TComponent* AOwner);

    TLocCalendar* Calendar() const { return calendar_; }
    TLabel* Title() const { return title_; }
    // The navigation buttons: previous year, previous month, next month, next year.
    TLxTimerSpeedButton* Button(int Index) const { return buttons_[Index]; }
    bool FourDigitYear() const { return fourDigitYear_; }
    void SetFourDigitYear(bool Value) { fourDigitYear_ = Value; }

    TDateTime GetDate() const { return calendar_->CalendarDate(); }
    TPopupValue GetValue() override { return GetDate(); }
    // A null value, the null date, text that is empty once the date separators are gone, and text that is no
    // date give today.
    void SetValue(const TPopupValue& Value) override;

    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;

private:
    void UpdateTitle();

    TPanel* back_;
    TPanel* top_;
    TLabel* title_;
    TLocCalendar* calendar_;
    TLxTimerSpeedButton* buttons_[4];
    bool fourDigitYear_ = true;
};

// Passes the week start, weekends and weekend colour to the popup's calendar, up to four non-empty hints to
// its buttons (previous year, previous month, next month, next year) and keeps the four-digit-year flag.
void SetupPopupCalendar(TPopupCalendar* Popup, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends, TColor WeekendColor,
                        const std::vector<std::string>& Hints, bool FourDigitYear);
// The navigation glyph: one or two arrow heads pointing left or right, on the transparent magenta.
std::unique_ptr<TBitmap> CalendarArrowGlyph(bool Left, bool Double);
// The calendar font: the system's message font when it can be read, else "MS Sans Serif" 8; regular.
void AssignCalendarFont(TFont* Font);
