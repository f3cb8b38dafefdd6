// TAAlarm against a stepped clock: the countdown with its borrows, the one alarm, ticks made up after a delay,
// when the timer runs, a failing handler, and form data that binds the handler after switching the alarm on.
#include "controls/misc/countdown_alarm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace {

struct AlarmFixture {
    FakeClock clock{0, 5000};
    ScopedClock scope{clock};
    std::unique_ptr<TAAlarm> alarm;
    int alarms = 0;

    AlarmFixture()
    {
        Application();
        alarm = std::make_unique<TAAlarm>(nullptr);
        alarm->OnAlarm = [this](TObject*) { ++alarms; };
    }
    void Start(WORD h, WORD m, WORD s)
    {
        alarm->SetHour(h);
        alarm->SetMinute(m);
        alarm->SetSecond(s);
    }
    // The clock moves on by Ms and the timer ticks once.
    void Tick(uint32_t Ms = 1000)
    {
        clock.Advance(Ms);
        SendMessageW(alarm->Handle(), WM_TIMER, 1, 0);
    }
    std::string Shows() const
    {
        return std::to_string(alarm->Hour()) + ":" + std::to_string(alarm->Minute()) + ":" +
               std::to_string(alarm->Second());
    }
};

TEST(CountdownAlarm, CountsDownSecondBySecondAndFiresOnce)
{
    struct Case {
        WORD h, m, s;
        const char* afterOne;
        int firesAfter; // ticks
    };
    const Case cases[] = {
        {0, 0, 0, "0:59:59", 3600}, // started at zero it borrows an hour
        {12, 0, 0, "11:59:59", 43200}, // the main window's countdown
        {0, 0, 1, "0:0:0", 1},         {1, 0, 0, "0:59:59", 3600}, {0, 2, 30, "0:2:29", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
        AlarmFixture f;
        f.Start(c.h, c.m, c.s);
        ASSERT_TRUE(f.alarm->Counting());
        f.Tick();
        EXPECT_EQ(f.Shows(), c.afterOne);
        for (int i = 1; i < c.firesAfter - 1; ++i)
            f.Tick();
        EXPECT_EQ(f.alarms, c.firesAfter == 1 ? 1 : 0);
        if (c.firesAfter > 1)
            f.Tick();
        EXPECT_EQ(f.alarms, 1);
        EXPECT_EQ(f.Shows(), "0:0:0");
        EXPECT_FALSE(f.alarm->Counting());
        // Fired, it stays at 0:00:00 and quiet.
        f.Tick();
        f.Tick(7200 * 1000);
        EXPECT_EQ(f.alarms, 1);
        EXPECT_EQ(f.Shows(), "0:0:0");
    }
}

TEST(CountdownAlarm, LateTicksAreMadeUpEarlyOnesWait)
{
    AlarmFixture f;
    f.Start(0, 0, 20);
    f.Tick(999);
    EXPECT_EQ(f.Shows(), "0:0:20");
    f.Tick(1);
    EXPECT_EQ(f.Shows(), "0:0:19");
    f.Tick(5500); // the main thread was busy for five and a half seconds
    EXPECT_EQ(f.Shows(), "0:0:14");
    f.Tick(500);
    EXPECT_EQ(f.Shows(), "0:0:13");
    f.Tick(3600 * 1000); // far past the end: one alarm
    EXPECT_EQ(f.alarms, 1);
    EXPECT_EQ(f.Shows(), "0:0:0");
    // Across the wrap of the millisecond counter.
    AlarmFixture w;
    w.clock.SetTickCount(0xFFFFFC00u);
    w.Start(0, 0, 3);
    w.Tick(2000);
    EXPECT_EQ(w.Shows(), "0:0:1");
}

TEST(CountdownAlarm, RunsOnlyWhileEnabledAndHandled)
{
    AlarmFixture f;
    f.alarm->OnAlarm = nullptr;
    f.alarm->SetHour(1);
    f.alarm->SetAlarmEnabled(true);
    EXPECT_FALSE(f.alarm->Counting()); // no handler: no timer
    f.Tick();
    EXPECT_EQ(f.Shows(), "1:0:0");
    f.alarm->OnAlarm = [&](TObject*) { ++f.alarms; };
    EXPECT_FALSE(f.alarm->Counting()); // assigning the handler alone starts nothing
    f.alarm->SetAlarmEnabled(true);
    EXPECT_TRUE(f.alarm->Counting());
    f.Tick();
    EXPECT_EQ(f.Shows(), "0:59:59");
    f.alarm->SetAlarmEnabled(false);
    EXPECT_FALSE(f.alarm->Counting());
    f.Tick();
    EXPECT_EQ(f.Shows(), "0:59:59");
    f.alarm->SetSecond(5); // setting the seconds switches it on again
    EXPECT_TRUE(f.alarm->AlarmEnabled());
    EXPECT_TRUE(f.alarm->Counting());
}

TEST(CountdownAlarm, AFailingHandlerReachesTheApplication)
{
    AlarmFixture f;
    std::string shown;
    TExceptionEvent saved = Application()->OnException;
    Application()->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    f.alarm->OnAlarm = [](TObject*) { throw Exception("Budík selhal"); };
    f.Start(0, 0, 1);
    f.Tick();
    Application()->OnException = saved;
    EXPECT_EQ(shown, "Budík selhal");
    EXPECT_FALSE(f.alarm->Counting());
}

// The main window holds its countdown in form data, switched on before its handler is bound.
class TAlarmHost : public TForm {
    DECLARE_CLASS(TAlarmHost, TForm)
public:
    using TForm::TForm;
    static void Publish(TPublisher<TAlarmHost>& p) { p.Method("Alarm2Alarm", &TAlarmHost::Alarm2Alarm); }
    void Alarm2Alarm(TObject*) { ++alarms; }
    int alarms = 0;
};
IMPLEMENT_CLASS(TAlarmHost)

TEST(CountdownAlarm, FormDataStartsTheCountdownOnceLoaded)
{
    FakeClock clock{0, 1000};
    ScopedClock scope{clock};
    Application();
    auto* host = new TAlarmHost(nullptr);
    ReadComponentFromText("object Hlavni_Formular: TAlarmHost\n"
                          "  object Alarm2: TAAlarm\n"
                          "    Hour = 12\n"
                          "    AlarmEnabled = True\n"
                          "    OnAlarm = Alarm2Alarm\n"
                          "  end\n"
                          "end\n",
                          host);
    auto* alarm = static_cast<TAAlarm*>(host->FindComponent("Alarm2"));
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->Counting());
    clock.Advance(1000);
    SendMessageW(alarm->Handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(alarm->Hour(), 11);
    EXPECT_EQ(alarm->Minute(), 59);
    EXPECT_EQ(alarm->Second(), 59);
    host->Free();
}

} // namespace
