// TForm5: the calendar window with a clock, month and year steps and "Dnes".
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

IMPLEMENT_CLASS(TForm5)

using CalendarDates::dpMonth;
using CalendarDates::dpYear;

TForm5::TForm5(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the window.
    RegisterClasses({TDCCalendar::StaticClass(), TLxClock::StaticClass(), TEncartaButton::StaticClass(),
                     TZKVButton::StaticClass(), TLxGradientCaption::StaticClass(), TFormPlacement::StaticClass()});
}

void TForm5::Publish(TPublisher<TForm5>& p)
{
    p.Method("FormCreate", &TForm5::FormCreate);
    p.Method("MesicZpetClick", &TForm5::MesicZpetClick);
    p.Method("MesicVpredClick", &TForm5::MesicVpredClick);
    p.Method("RokZpetClick", &TForm5::RokZpetClick);
    p.Method("RokVpredClick", &TForm5::RokVpredClick);
    p.Method("DnesClick", &TForm5::DnesClick);
    p.Method("ZavritClick", &TForm5::ZavritClick);
}

void TForm5::Loaded()
{
    TForm::Loaded();
    Cal = dynamic_cast<TDCCalendar*>(FindComponent("Cal"));
    if (!Cal)
        throw EComponentError("TForm5: broken form data");
}

void TForm5::FormCreate(TObject*)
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
void TForm5::MesicZpetClick(TObject*)
{
    Cal->ShiftDate(dpMonth, -1);
}

void TForm5::MesicVpredClick(TObject*)
{
    Cal->ShiftDate(dpMonth, 1);
}

void TForm5::RokZpetClick(TObject*)
{
    Cal->ShiftDate(dpYear, -1);
}

void TForm5::RokVpredClick(TObject*)
{
    Cal->ShiftDate(dpYear, 1);
}

void TForm5::DnesClick(TObject*)
{
    Cal->SetDate(Date());
}

void TForm5::ZavritClick(TObject*)
{
    Close();
}
