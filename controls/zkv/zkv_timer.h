// TZKVTimer32: a timer whose worker thread waits out the interval and hands each tick to the main thread.
//
// The worker waits on its wake event against the runtime clock (so a test can step the clock), is parked while
// the timer is disabled, has no interval or no OnTimer, and is never suspended. OnTimer runs on the main thread,
// one tick at a time: the next interval starts when the tick has run. Destroying the timer stops and joins the
// worker; a tick handed over but not run yet is dropped, and a tick may free its own timer.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"
#include "platform/classes/interval_worker.h"
#include "platform/classes/thread.h"

class TZKVTimer32 : public TZKVComponent {
    DECLARE_CLASS(TZKVTimer32, TZKVComponent)
public:
    explicit TZKVTimer32(TComponent* AOwner);
    ~TZKVTimer32() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    uint16_t Interval() const { return interval_; } // milliseconds; 0 stops the timer
    void SetInterval(uint16_t Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // Also re-evaluates the worker, so a timer whose handler is bound after Enabled still starts.
    void SetOnTimer(const TNotifyEvent& Value);
    TThreadPriority Priority() const { return priority_; }
    void SetPriority(TThreadPriority Value);

    // True while the worker waits out an interval (enabled, with an interval and an OnTimer).
    bool Running() const;

    void Loaded() override;
    static void Publish(TPublisher<TZKVTimer32>& p);

protected:
    // One tick, on the main thread: fires OnTimer.
    virtual void Timer();

private:
    void UpdateThread();
    void TickFromWorker();

    bool enabled_ = true;
    uint16_t interval_ = 1000;
    TNotifyEvent onTimer_;
    TThreadPriority priority_ = tpTimeCritical;
    std::unique_ptr<TIntervalWorker> thread_;
};
