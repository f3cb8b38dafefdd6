// The month calendar as the calendar window sets it up, with its drop list of months open, and the calendar panel
// beside it, for the screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once both are painted.

#include "controls/misc/calendar.h"
#include "controls/misc/calendar_panel.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/rtl/clock.h"
#include "tests/support/screenshot_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A fixed today, so that the picture does not change from day to day.
    FakeClock clock(EncodeDate(2026, 2, 18) + 0.5);
    ScopedClock useClock(clock);

    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Kalendář");
    form->SetBounds(30, 30, 740, 300);

    auto* cal = new TDCCalendar(form);
    cal->SetParent(form);
    cal->SetAutoSize(false);
    cal->SetOptions(TCaOptions{caDrawFocus, caShowPrevMonth, caShowNextMonth, caShowToday, caShowWeekNum});
    cal->Font()->SetName("Arial");
    cal->Font()->SetHeight(-15);
    cal->Font()->SetStyle(TFontStyles{fsBold});
    cal->SetBounds(8, 8, 393, 235);
    cal->SetDate(EncodeDate(2026, 2, 24));

    auto* panel = new TCalenPnl(form);
    panel->SetParent(form);
    panel->SetUseLongDate(true);
    panel->SetDayWidth(dw2Char);
    panel->Font()->SetName("Arial");
    panel->Font()->SetHeight(-16);
    panel->Font()->SetStyle(TFontStyles{fsBold});
    panel->Font()->SetColor(clBlue);
    panel->SetBorderWidth(10);
    panel->SetBounds(420, 8, 290, 250);
    panel->SetDate(EncodeDate(2026, 2, 24));

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 1) {
            cal->SetFocus();
            cal->ShowPopup();
        } else if (step == 3) {
            SignalReady();
        }
    });
    Application()->Run();
    return 0;
}
