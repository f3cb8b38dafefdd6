// The modal date dialog (TSelectDateDlg): a month calendar under a title with previous/next month and year
// buttons, and OK / Cancel below; and the calls that pick a date with it.
#pragma once

#include <string>
#include <vector>

#include "controls/lx/lx_calendar.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

// Keys, seen by the dialog before the calendar: Escape cancels, Enter confirms; Tab steps a month on and
// Shift+Tab back; PageUp/PageDown step a month, with Ctrl a year. A double click on the calendar confirms, one
// on the title goes to today.
class TSelectDateDlg : public TForm {
    DECLARE_CLASS(TSelectDateDlg, TForm)
public:
    // An empty Title gives the standard caption.
    explicit TSelectDateDlg(TComponent* AOwner, const std::string& Title = {});

    TLxCalendar* Calendar() const { return calendar_; }
    TLabel* Title() const { return title_; }
    // The navigation buttons: previous year, previous month, next month, next year.
    TLxTimerSpeedButton* Button(int Index) const { return buttons_[Index]; }
    TButton* OkButton() const { return ok_; }
    TButton* CancelButton() const { return cancel_; }
    TDateTime Date() const { return calendar_->CalendarDate(); }
    // The null date starts at today.
    void SetDate(TDateTime Value);

    void Dispatch(TMessage& Message) override;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void Step(int Months, int Years);
    void UpdateTitle();

    TPanel* top_;
    TPanel* bottom_;
    TPanel* middle_;
    TLabel* title_;
    TLxCalendar* calendar_;
    TLxTimerSpeedButton* buttons_[4];
    TButton* ok_;
    TButton* cancel_;
};

// Makes the dialog with Title (scaled to the screen's pixels per inch and centred). The caller frees it.
TSelectDateDlg* SelectDateDialog(const std::string& Title);

// Lets the user pick a date: the dialog starts at Date (today for the null date) with the calendar settings and
// up to four non-empty hints (previous year, previous month, next month, next year). True, with Date set, when
// it was closed with OK.
bool SelectDate(TDateTime& Date, const std::string& Title, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends,
                TColor WeekendColor, const std::vector<std::string>& Hints);
