// TIntervalWorker: waits out the interval and hands the tick to the main thread.
#include "platform/classes/interval_worker.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/rtl/clock.h"

TIntervalWorker::TIntervalWorker(std::function<void()> Tick, TWait Wait) : tick_(std::move(Tick)), wait_(Wait) {}

TIntervalWorker::~TIntervalWorker()
{
    *alive_ = false;
    TerminateAndWait();
}

void TIntervalWorker::Arm(unsigned Interval, bool Running)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        interval_ = Interval;
        running_ = Running;
        ++generation_;
    }
    Wake();
}

bool TIntervalWorker::Running() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return running_;
}

void TIntervalWorker::Execute()
{
    while (!Terminated()) {
        unsigned interval, generation;
        bool running;
        {
            std::lock_guard<std::mutex> guard(lock_);
            interval = interval_;
            running = running_;
            generation = generation_;
        }
        if (!running) {
            WaitForWake();
            continue;
        }
        if (!WaitInterval(interval, generation))
            continue; // new settings or the end
        if (tickQueued_.exchange(true))
            continue; // the last tick has not run yet: intervals missed meanwhile make no extra ticks
        tickDone_ = false;
        // The tick is copied into the call: running it may free this worker.
        Queue([this, tick = tick_, alive = alive_] {
            tickQueued_ = false;
            tick();
            if (*alive)
                TickDone();
        });
        // With Sync the next interval starts when the tick has run.
        while (sync_ && !Terminated() && !tickDone_.load())
            WaitForWake();
    }
}

bool TIntervalWorker::WaitInterval(unsigned Interval, unsigned Generation)
{
    if (wait_ == TWait::SystemTime) {
        if (WaitForWake(Interval))
            return false; // woken: new settings or the end
        return !Terminated() && Unchanged(Generation);
    }
    // Sliced, so that a clock stepped by hand is noticed too.
    const uint32_t start = TickCount();
    for (;;) {
        uint32_t elapsed = TickCount() - start;
        if (elapsed >= Interval)
            return !Terminated() && Unchanged(Generation);
        uint32_t slice = std::min<uint32_t>(Interval - elapsed, 20);
        if (WaitForWake(slice) && (Terminated() || !Unchanged(Generation)))
            return false;
    }
}

bool TIntervalWorker::Unchanged(unsigned Generation) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return Generation == generation_ && running_;
}

void TIntervalWorker::TickDone()
{
    tickDone_ = true;
    Wake();
}
