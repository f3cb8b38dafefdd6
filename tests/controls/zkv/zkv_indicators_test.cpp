// The thread timer against a clock stepped by hand (interval, switching off from a tick, freeing while ticking),
// the lamp's blinking, and the seven-segment table and number of the display.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "controls/zkv/zkv_indicators.h"
#include "controls/zkv/zkv_timer.h"
#include "platform/controls/application.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/winapi.h"

namespace {

// A clock the worker may read while the test steps it.
class SteppedClock : public Clock {
public:
    TDateTime Now() override { return 0; }
    uint32_t TickCount() override { return ticks_.load(); }
    void Step(uint32_t ms) { ticks_ += ms; }

private:
    std::atomic<uint32_t> ticks_{1000};
};

// Runs what the worker hands over for a while, without waiting for anything in particular.
void Settle(int ms = 80)
{
    PumpUntil([] { return false; }, ms);
}

struct TimerFixture : ::testing::Test {
    TimerFixture() { Application(); }
    SteppedClock clock;
    ScopedClock installed{clock};
};

TEST_F(TimerFixture, TicksOnceAnIntervalHasPassedOnTheClockAndOnTheMainThread)
{
    auto timer = std::make_unique<TZKVTimer32>(nullptr);
    timer->SetInterval(100);
    int ticks = 0;
    bool offThread = false;
    DWORD mainThread = GetCurrentThreadId();
    timer->SetOnTimer([&](TObject* Sender) {
        EXPECT_EQ(Sender, timer.get());
        offThread = offThread || GetCurrentThreadId() != mainThread;
        ++ticks;
    });
    Settle();
    clock.Step(99);
    Settle();
    EXPECT_EQ(ticks, 0);
    clock.Step(1);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }));
    Settle();
    EXPECT_EQ(ticks, 1); // the clock stands still: no second tick
    clock.Step(100);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 2; }));
    EXPECT_FALSE(offThread);
}

TEST_F(TimerFixture, RunsOnlyWithIntervalEnabledAndHandler)
{
    auto timer = std::make_unique<TZKVTimer32>(nullptr);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000);
    EXPECT_EQ(timer->Priority(), tpTimeCritical);
    EXPECT_FALSE(timer->Running()); // no handler yet
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) { ++ticks; });
    EXPECT_TRUE(timer->Running()); // binding the handler alone starts it
    timer->SetInterval(0);
    EXPECT_FALSE(timer->Running());
    clock.Step(5000);
    Settle();
    EXPECT_EQ(ticks, 0);
    timer->SetInterval(50);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Running());
    clock.Step(5000);
    Settle();
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerFixture, SwitchingOffFromATickStopsAndSwitchingOnStartsAFreshInterval)
{
    auto timer = std::make_unique<TZKVTimer32>(nullptr);
    timer->SetInterval(100);
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) {
        if (++ticks == 1)
            timer->SetEnabled(false);
    });
    Settle();
    clock.Step(100);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }));
    clock.Step(1000);
    Settle();
    EXPECT_EQ(ticks, 1);
    timer->SetEnabled(true);
    Settle();
    clock.Step(50);
    Settle();
    EXPECT_EQ(ticks, 1);
    clock.Step(50);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 2; }));
}

TEST_F(TimerFixture, FreedFromItsOwnTickOrWithATickPendingNothingMoreRuns)
{
    {
        SCOPED_TRACE("freed by its own handler");
        auto* timer = new TZKVTimer32(nullptr);
        timer->SetInterval(10);
        int ticks = 0;
        timer->SetOnTimer([&](TObject*) {
            ++ticks;
            delete timer;
        });
        Settle();
        clock.Step(10);
        EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }));
        clock.Step(100);
        Settle();
        EXPECT_EQ(ticks, 1);
    }
    {
        SCOPED_TRACE("freed with a tick handed over but not run");
        auto timer = std::make_unique<TZKVTimer32>(nullptr);
        timer->SetInterval(10);
        int ticks = 0;
        timer->SetOnTimer([&](TObject*) { ++ticks; });
        Settle();
        clock.Step(10);
        Sleep(100); // the worker queues the tick while the main thread runs nothing
        timer.reset();
        Settle();
        EXPECT_EQ(ticks, 0);
    }
}

TEST_F(TimerFixture, ABlinkingLampTogglesEachIntervalAndLedisOnSetsThePhase)
{
    TZKVLed led(nullptr);
    EXPECT_EQ(led.Width(), 15);
    led.SetBounds(0, 0, 40, 40);
    EXPECT_EQ(led.Height(), 15);
    EXPECT_EQ(led.Interval(), 200);
    led.SetBlinking(true);
    bool expected[] = {true, false, true};
    for (bool lit : expected) {
        Settle(); // the worker starts its next interval
        clock.Step(200);
        EXPECT_TRUE(PumpUntil([&] { return led.LedisOn() == lit; }));
    }
    // Mid-phase: the state flips now, and the next tick flips it back.
    led.SetLedisOn(false);
    Settle();
    clock.Step(199);
    Settle();
    EXPECT_FALSE(led.LedisOn());
    clock.Step(1);
    EXPECT_TRUE(PumpUntil([&] { return led.LedisOn(); }));
    led.SetBlinking(false);
    Settle();
    clock.Step(1000);
    Settle();
    EXPECT_TRUE(led.LedisOn());
}

TEST(ZKVDigital, SegmentTable)
{
    const struct {
        char c;
        bool point;
        uint8_t segments;
    } cases[] = {
        {'0', false, segA | segB | segC | segD | segE | segF},
        {'1', false, segB | segC},
        {'2', false, segA | segB | segD | segE | segG},
        {'3', false, segA | segB | segC | segD | segG},
        {'4', false, segB | segC | segF | segG},
        {'5', false, segA | segC | segD | segF | segG},
        {'6', false, segA | segC | segD | segE | segF | segG},
        {'7', false, segA | segB | segC},
        {'8', false, segA | segB | segC | segD | segE | segF | segG},
        {'9', false, segA | segB | segC | segD | segF | segG},
        {'-', false, segG},
        {' ', false, 0},
        {'x', false, 0},
        {'5', true, segA | segC | segD | segF | segG | segPoint},
        {' ', true, segPoint},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(1, k.c) + (k.point ? "." : ""));
        EXPECT_EQ(ZKVDigitSegments(k.c, k.point), k.segments);
    }
    // Every lit segment gives one line, and the lines of an eight stay inside its 4 x 7 unit cell.
    TZKVSegmentLine lines[8];
    ASSERT_EQ(ZKVSegmentLines(ZKVDigitSegments('8', true), 10, 20, 3, lines), 8);
    for (const auto& l : lines) {
        EXPECT_GE(std::min(l.X1, l.X2), 10);
        EXPECT_LE(std::max(l.X1, l.X2), 10 + 12);
        EXPECT_GE(std::min(l.Y1, l.Y2), 20);
        EXPECT_LE(std::max(l.Y1, l.Y2), 20 + 21);
    }
    EXPECT_EQ(ZKVSegmentLines(ZKVDigitSegments('1'), 0, 0, 3, lines), 2);
    EXPECT_EQ(ZKVSegmentLines(0, 0, 0, 3, lines), 0);
}

TEST(ZKVDigital, ANegativeNumberIsIgnoredAndAValidOneAnnouncedOnce)
{
    TZKVDigital display(nullptr);
    EXPECT_EQ(display.Number(), 123456789);
    EXPECT_EQ(display.Width(), 100);
    EXPECT_EQ(display.Height(), 33);
    int announced = 0;
    display.OnNewNumber = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &display);
        ++announced;
    };
    display.SetNumber(-1);
    EXPECT_EQ(display.Number(), 123456789);
    EXPECT_EQ(announced, 0);
    display.SetNumber(0);
    EXPECT_EQ(display.Number(), 0);
    EXPECT_EQ(announced, 1);
    // The digits stand inside both frames: wider frames leave less room.
    display.SetBounds(0, 0, 200, 60);
    display.SetNumber(7);
    const int roomy = display.DigitUnit();
    display.OutsideBorder()->SetFrameWidth(6);
    display.InsideBorder()->SetFrameWidth(6);
    EXPECT_LT(display.DigitUnit(), roomy);
    display.OutsideBorder()->SetFrameStyle(frameNone);
    display.InsideBorder()->SetFrameStyle(frameNone);
    EXPECT_GE(display.DigitUnit(), roomy);
    display.SetBounds(0, 0, 100, 33);
    // The digits are centred and fit the control however many there are.
    for (int n : {0, 42, 2147483647}) {
        display.SetNumber(n);
        int digits = static_cast<int>(std::to_string(n).size());
        TPoint o = display.DigitOrigin();
        EXPECT_GE(o.X, 0);
        EXPECT_LE(o.X + 4 * digits * display.DigitUnit(), display.Width());
        EXPECT_GE(o.Y, 0);
    }
}

} // namespace
