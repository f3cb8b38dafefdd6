// TLxTimer: ticks on the main thread in every mode, stopping at once, and freeing a running timer.
#include "controls/lx/lx_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/testing.h"

namespace {

// The two threaded modes differ in whether the worker waits for each tick to run or only posts it.
// The third mode uses a window timer.
struct TimerMode {
    const char* name;
    bool threaded;
    bool syncEvent;
};

const TimerMode Modes[] = {
    {"threaded, waits for each tick", true, true},
    {"threaded, posts each tick", true, false},
    {"window timer", false, true},
};

// The timer is never enabled here. The tests rely on a new timer being enabled, so it starts
// ticking as soon as OnTimer is set.
std::unique_ptr<TLxTimer> MakeTimer(const TimerMode& mode, unsigned interval)
{
    Application(); // the main thread's loop runs what workers hand over
    auto timer = std::make_unique<TLxTimer>(nullptr);
    timer->SetThreaded(mode.threaded);
    timer->SetSyncEvent(mode.syncEvent);
    timer->SetInterval(interval);
    return timer;
}

// Lets the worker hand over ticks without the main thread running them.
void BlockMainThread(int ms)
{
    // While the main thread sleeps it pumps no messages, so the ticks handed over by a worker wait
    // unrun.
    Sleep(static_cast<DWORD>(ms));
}

TEST(LxTimer, TicksRunOnTheMainThreadAndDisablingFromATickStopsThem)
{
    for (const TimerMode& mode : Modes) {
        SCOPED_TRACE(mode.name);
        auto timer = MakeTimer(mode, 15);
        DWORD mainThread = GetCurrentThreadId();
        int ticks = 0;
        bool offThread = false;
        // offThread stays true once any tick runs on a thread other than the main one.
        timer->SetOnTimer([&](TObject*) {
            offThread = offThread || GetCurrentThreadId() != mainThread;
            if (++ticks == 3)
                timer->SetEnabled(false);
        });
        EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 5000));
        // The condition is never true, so this just pumps messages for the full 150 ms. A tick
        // already on its way would run here and push ticks past 3.
        PumpUntil([] { return false; }, 150);
        EXPECT_EQ(ticks, 3);
        EXPECT_FALSE(offThread);
    }
}

TEST(LxTimer, ATickHandedOverBeforeDisablingNeverRuns)
{
    for (const TimerMode& mode : Modes) {
        // Only the threaded modes hand ticks over from another thread, so the window timer is
        // skipped.
        if (!mode.threaded)
            continue;
        SCOPED_TRACE(mode.name);
        auto timer = MakeTimer(mode, 5);
        int ticks = 0;
        timer->SetOnTimer([&](TObject*) { ++ticks; });
        // With a 5 ms interval, a 60 ms block lets the worker hand over several ticks. Disabling
        // before any pump must drop all of them, so ticks stays 0.
        BlockMainThread(60);
        timer->SetEnabled(false);
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(ticks, 0);
        // Enabled again, it ticks again.
        timer->SetEnabled(true);
        EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }, 5000));
    }
}

TEST(LxTimer, FreeingARunningTimerJoinsItsWorker)
{
    for (const TimerMode& mode : Modes) {
        SCOPED_TRACE(mode.name);
        int ticks = 0;
        auto timer = MakeTimer(mode, 2);
        timer->SetOnTimer([&](TObject*) { ++ticks; });
        EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }, 5000));
        BlockMainThread(40); // a tick waits to be run while the timer goes
        // Freeing the timer while a handed-over tick is still waiting must drop that tick. ticks
        // must not grow after atFree.
        timer.reset();
        int atFree = ticks;
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(ticks, atFree);
    }
}

TEST(LxTimer, ATickMayFreeItsOwnTimer)
{
    for (const TimerMode& mode : Modes) {
        SCOPED_TRACE(mode.name);
        auto timer = MakeTimer(mode, 5);
        int ticks = 0;
        timer->SetOnTimer([&](TObject*) {
            ++ticks;
            // The handler frees the very timer that is running it. The test waits for the pointer
            // to become null and then pumps a little longer, to see that no second tick comes.
            timer.reset();
        });
        EXPECT_TRUE(PumpUntil([&] { return timer == nullptr; }, 5000));
        PumpUntil([] { return false; }, 60);
        EXPECT_EQ(ticks, 1);
    }
}

TEST(LxTimer, TheWorkerWaitsOnlyWithIntervalOnTimerAndEnabled)
{
    // Modes[0] is threaded. The worker runs only with OnTimer set, a non-zero interval, Enabled
    // and Threaded. Switching Threaded off moves the ticking to a window timer, and switching it
    // back on moves it to the worker again.
    auto timer = MakeTimer(Modes[0], 1000);
    EXPECT_FALSE(timer->WorkerRunning()); // no OnTimer
    timer->SetOnTimer([](TObject*) {});
    EXPECT_TRUE(timer->WorkerRunning());
    timer->SetInterval(0);
    EXPECT_FALSE(timer->WorkerRunning());
    timer->SetInterval(500);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->WorkerRunning());
    timer->SetEnabled(true);
    timer->SetThreaded(false);
    EXPECT_FALSE(timer->WorkerRunning());
    EXPECT_TRUE(timer->WindowTimerRunning());
    timer->SetThreaded(true);
    EXPECT_TRUE(timer->WorkerRunning());
    EXPECT_FALSE(timer->WindowTimerRunning());
}

TEST(LxTimer, AnExceptionInATickGoesToTheApplication)
{
    std::string shown;
    // An exception thrown from OnTimer must reach the application's OnException in each mode. The
    // handler disables the timer before throwing, so each mode reports only once.
    Application()->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    for (const TimerMode& mode : Modes) {
        SCOPED_TRACE(mode.name);
        shown.clear();
        auto timer = MakeTimer(mode, 5);
        timer->SetOnTimer([&](TObject*) {
            timer->SetEnabled(false);
            throw Exception("tik selhal");
        });
        EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }, 5000));
        EXPECT_EQ(shown, "tik selhal");
    }
    // The handler captures the local shown, so it is removed before shown goes out of scope.
    Application()->OnException = nullptr;
}

} // namespace
