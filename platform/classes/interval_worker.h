// TIntervalWorker: the worker thread of the threaded timers. It waits out an interval on its wake event, then hands
// one tick to the main thread, and again.
//
// Every setting comes from the main thread through Arm, which wakes the worker so that a wait in progress starts
// over; the worker reads nothing else. It is parked (never suspended) while not running. With Sync the next
// interval starts only when the tick has run; without it the tick is only posted, and intervals missed while a
// tick waits to run make no extra ticks. Following the runtime clock, the wait is measured on TickCount() in short
// slices, so a test that steps the clock moves the timer; otherwise it is a plain wait on the system's time.
// Destroying the worker stops and joins it and drops a tick handed over but not run yet; a tick may free the
// worker (and its owner) while it runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/classes/thread.h"

class TIntervalWorker : public TThread {
public:
    enum class TWait { SystemTime, RuntimeClock };

    // Tick runs on the main thread. The worker starts parked; Start() it once the owner is complete.
    TIntervalWorker(std::function<void()> Tick, TWait Wait);
    ~TIntervalWorker() override;

    // Main thread. Running: wait Interval ms, tick, and again; otherwise park. A wait in progress starts over.
    void Arm(unsigned Interval, bool Running);
    void SetSync(bool Value) { sync_ = Value; }
    // True while armed to run.
    bool Running() const;

protected:
    void Execute() override;

private:
    // Waits out Interval ms; false when new settings or the end came first.
    bool WaitInterval(unsigned Interval, unsigned Generation);
    bool Unchanged(unsigned Generation) const;
    void TickDone();

    const std::function<void()> tick_;
    const TWait wait_;
    // Main thread only: false once the worker is on its way out.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::mutex lock_;
    unsigned interval_ = 1000;
    bool running_ = false;
    unsigned generation_ = 0;
    std::atomic<bool> tickDone_{false};
    std::atomic<bool> sync_{true};
    std::atomic<bool> tickQueued_{false};
};
