// An analog and a digital clock on one form at a fixed time, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once the clocks have ticked through a few minutes.

#include "controls/lx/lx_clock.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/rtl/clock.h"
#include "tests/support/screenshot_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    FakeClock time(EncodeDate(2026, 3, 10) + EncodeTime(10, 9, 35, 0));
    ScopedClock scope(time);
    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Hodiny");
    form->SetBounds(100, 80, 460, 300);

    auto* analog = new TLxClock(form);
    analog->SetParent(form);
    analog->SetShowMode(scAnalog);
    analog->SetBounds(16, 16, 200, 200);

    auto* digital = new TLxClock(form);
    digital->SetParent(form);
    digital->SetBounds(232, 16, 200, 60);
    digital->SetAutoSize(true);

    auto* twelve = new TLxClock(form);
    twelve->SetParent(form);
    twelve->SetBounds(232, 92, 200, 40);
    twelve->SetTwelveHour(true);
    twelve->SetShowSeconds(false);
    twelve->SetLeadingZero(false);
    twelve->Font()->SetHeight(22);
    twelve->Font()->SetColor(clNavy);

    // The time runs on quickly for a while, so what shows is drawn by the clocks' ticks (hands moved, the
    // second hand taken off and put on again) and not by a first paint; then it stands at 10:09:35.
    int steps = 0;
    TTimer runner(nullptr);
    runner.SetInterval(120);
    runner.SetOnTimer([&](TObject*) {
        ++steps;
        if (steps <= 20) {
            time.SetNow(EncodeDate(2026, 3, 10) + EncodeTime(10, 5, 15, 0) + steps * EncodeTime(0, 0, 13, 0));
        } else if (steps == 30) {
            SignalReady();
        }
    });
    Application()->Run();
    return 0;
}
