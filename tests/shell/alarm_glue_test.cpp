// The main window's side of the household tools of this step: its hidden alarm clock and alarm icon, the alarm
// ringing through them, the icon's menu, and the commands that open the calendar, the alarm setting and the
// program's screen saver.
#include <gtest/gtest.h>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/zkv/button.h"
#include "controls/zkv/label.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "shell_test_support.h"
#include "tools/alarm_windows.h"

namespace {

TEST(MainWindowAlarm, RingsThroughTheRingingWindowAndIsThenOver)
{
    TWorkingFolder w("alarm-glue");
    // The alarm text goes into the settings before the program starts; the ringing window must
    // show it.
    w.Ini().WriteString("TextBudik", "Zalít kytky");
    // The fake clock starts a minute before the alarm time, so only the explicit SetNow below can
    // make it ring.
    FakeClock clock(EncodeDate(2026, 5, 4) + EncodeTime(17, 59, 0, 0));
    ScopedClock scoped(clock);
    TStarted s;
    // dynamic_cast yields null when the component's type differs, and the ASSERT after it stops
    // the test there.
    auto* alarm = dynamic_cast<TLxClock*>(s.Find("Alarm"));
    auto* icon = dynamic_cast<TLxTrayIcon*>(s.Find("AlarmIco"));
    ASSERT_TRUE(alarm && icon);
    // These are the start-up defaults: a hidden clock, the alarm off at hour 12, and an inactive
    // icon with three frames at 500 ms.
    EXPECT_FALSE(alarm->Visible());
    EXPECT_FALSE(alarm->AlarmEnabled());
    EXPECT_EQ(alarm->AlarmHour(), 12);
    EXPECT_FALSE(icon->Active());
    EXPECT_EQ(icon->Hint(), "Budík - Kasomat");
    EXPECT_EQ(icon->Interval(), 500u);
    EXPECT_EQ(icon->Icons()->Count(), 3);
    EXPECT_FALSE(icon->Icon()->Empty());

    // "Aktivovat budík": 18:00 is set and armed, the window closed with "Zavřít ".
    TScriptedUser user;
    // When the setting window appears, the script sets 18:00 and the switch on, then clicks the
    // close button, whose caption ends in a space.
    user.Act("Nastavení Budíku",
             [](TCustomForm* f) {
                 auto* b = dynamic_cast<TFrmBudik*>(f);
                 b->Hodina->SetValue(18);
                 b->Minuta->SetValue(0);
                 b->Vypinac->SetStateOn(true);
             })
        .ClickButton("Nastavení Budíku", "Zavřít ");
    // The menu command opens the window modally, and the script runs inside it; Done then shows
    // that every step was used.
    s.Item("Budik1")->Click();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(alarm->AlarmEnabled());
    EXPECT_TRUE(icon->Active());

    std::string shown;
    bool animated = false;
    // The icon's animation is sampled while the ringing window is open, because it stops once OK
    // is clicked.
    TScriptedUser ring;
    ring.Act("Budík",
             [&](TCustomForm* f) {
                 shown = dynamic_cast<TFrmBudikActive*>(f)->Zprava->Caption();
                 animated = icon->Animated();
             })
        .ClickButton("Budík", "OK");
    clock.SetNow(EncodeDate(2026, 5, 4) + EncodeTime(18, 0, 0, 0));
    // CheckAlarm is called directly at exactly 18:00 instead of waiting for a timer tick, and it
    // opens the ringing window modally.
    alarm->CheckAlarm();
    EXPECT_TRUE(ring.Done());
    EXPECT_EQ(shown, "Zalít kytky");
    EXPECT_TRUE(animated);
    // After OK, the animation and the icon are off and the alarm is disarmed.
    EXPECT_FALSE(icon->Animated());
    EXPECT_FALSE(icon->Active());
    EXPECT_FALSE(alarm->AlarmEnabled());
    // Thirty seconds later it is still the same minute, but a second check must not open the
    // window again.
    clock.SetNow(EncodeDate(2026, 5, 4) + EncodeTime(18, 0, 30, 0));
    alarm->CheckAlarm();
    EXPECT_TRUE(ring.Unexpected().empty()) << "it rings once";
}

TEST(MainWindowAlarm, IconMenuShowsTheArmedAlarmOrSwitchesItOff)
{
    TWorkingFolder w("alarm-menu");
    TStarted s;
    auto* alarm = dynamic_cast<TLxClock*>(s.Find("Alarm"));
    auto* icon = dynamic_cast<TLxTrayIcon*>(s.Find("AlarmIco"));
    ASSERT_EQ(icon->PopupMenu(), s.Find("PopUpBudik"));
    // The alarm is armed directly, without its window, so the menu has an armed state to show.
    alarm->SetAlarmHour(6);
    alarm->SetAlarmEnabled(true);
    icon->SetActive(true);

    TScriptedUser user;
    bool on = false;
    user.Act("Nastavení Budíku", [&](TCustomForm* f) { on = dynamic_cast<TFrmBudik*>(f)->Vypinac->StateOn(); })
        .ClickButton("Nastavení Budíku", "Zavřít ");
    s.Item("ZobrazitBudik")->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(on);
    EXPECT_TRUE(alarm->AlarmEnabled());

    // This command disarms the alarm and deactivates the icon without opening any window.
    s.Item("Deaktivovat")->Click();
    EXPECT_FALSE(alarm->AlarmEnabled());
    EXPECT_FALSE(icon->Active());
}

TEST(MainWindowTools, CommandsOpenTheCalendarAndTheScreenSaver)
{
    TWorkingFolder w("tool-commands");
    TStarted s;
    TScriptedUser user;
    user.ClickButton("Kalendář", "Zavřít ");
    s.Item("Kalendar")->Click();
    EXPECT_TRUE(user.Done());

    user.Act("Spořič obrazovky", [](TCustomForm* f) { f->Close(); });
    // The screen saver window is reached through this button and closed from the script.
    dynamic_cast<TZKVButton*>(s.Find("ZKVButton8"))->Click();
    EXPECT_TRUE(user.Done());
    // Unexpected lists the windows no step was waiting for, so here none appeared.
    EXPECT_TRUE(user.Unexpected().empty());
}

} // namespace
