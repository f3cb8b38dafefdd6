// TCalendarWindow: the calendar window with a clock, month and year steps and "Dnes".
#include "tools/calendar_window.h"

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_placement.h"
#include "controls/misc/calendar.h"
#include "controls/misc/hover_buttons.h"
#include "controls/zkv/button.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/clock.h"
#include "tools/main_window_settings.h"

IMPLEMENT_CLASS_AS(TCalendarWindow, "TForm5")

using CalendarDates::dpMonth;
using CalendarDates::dpYear;

TCalendarWindow::TCalendarWindow(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the window.
    RegisterClasses({TDCCalendar::StaticClass(), TLxClock::StaticClass(), TEncartaButton::StaticClass(),
                     TZKVButton::StaticClass(), TLxGradientCaption::StaticClass(), TFormPlacement::StaticClass()});
}

void TCalendarWindow::Publish(TPublisher<TCalendarWindow>& p)
{
    p.Method("FormCreate", &TCalendarWindow::FormCreate);
    p.Method("MesicZpetClick", &TCalendarWindow::MesicZpetClick);
    p.Method("MesicVpredClick", &TCalendarWindow::MesicVpredClick);
    p.Method("RokZpetClick", &TCalendarWindow::RokZpetClick);
    p.Method("RokVpredClick", &TCalendarWindow::RokVpredClick);
    p.Method("DnesClick", &TCalendarWindow::DnesClick);
    p.Method("ZavritClick", &TCalendarWindow::ZavritClick);
}

void TCalendarWindow::Loaded()
{
    TForm::Loaded();
    Cal = dynamic_cast<TDCCalendar*>(FindComponent("Cal"));
    if (!Cal)
        throw EComponentError("TForm5: broken form data");
}

void TCalendarWindow::FormCreate(TObject*)
{
    ApplyCaptionSettings(this);
    // Weeks start on the day the user's locale says (Monday in Czech).
    Cal->SetFirstDayOfWeek(TDCCalendar::LocaleFirstDayOfWeek());
    Cal->SetAutoSize(false);
    Cal->SetBounds(Cal->Left(), Cal->Top(), CalendarWidth, CalendarHeight);
    Cal->SetDate(Date());
}

// The calendar's own part setters clamp the month to 1..12, so the steps go through its date shift, which
// carries into the year and keeps the day within the month.
void TCalendarWindow::MesicZpetClick(TObject*)
{
    Cal->ShiftDate(dpMonth, -1);
}

void TCalendarWindow::MesicVpredClick(TObject*)
{
    Cal->ShiftDate(dpMonth, 1);
}

void TCalendarWindow::RokZpetClick(TObject*)
{
    Cal->ShiftDate(dpYear, -1);
}

void TCalendarWindow::RokVpredClick(TObject*)
{
    Cal->ShiftDate(dpYear, 1);
}

void TCalendarWindow::DnesClick(TObject*)
{
    Cal->SetDate(Date());
}

void TCalendarWindow::ZavritClick(TObject*)
{
    Close();
}
