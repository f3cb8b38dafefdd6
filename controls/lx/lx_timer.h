// TLxTimer: a timer that waits on its own worker thread (or a window timer) and ticks on the main thread.
//
// Threaded (the default), a worker waits for the interval on an event that every change of the settings wakes,
// then hands the tick to the main thread: with SyncEvent it waits until the tick has run, without it it only
// posts the tick (several missed intervals still make one tick). OnTimer therefore always runs on the main
// thread. Not threaded, a class-library TTimer (a window timer) ticks instead. The worker is parked (not suspended)
// while the timer is disabled, has no interval or no OnTimer. Destroying the timer stops and joins the worker
// first, and a tick handed over but not run yet is dropped.
#pragma once

#include <memory>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/interval_worker.h"
#include "platform/classes/thread.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/timer.h"

class TLxTimer : public TComponent {
    DECLARE_CLASS(TLxTimer, TComponent)
public:
    explicit TLxTimer(TComponent* AOwner);
    ~TLxTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; } // milliseconds; 0 stops the timer
    void SetInterval(unsigned Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(const TNotifyEvent& Value);
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool Value);
    TThreadPriority ThreadPriority() const { return priority_; }
    void SetThreadPriority(TThreadPriority Value);
    // Whether the worker waits for each tick to finish on the main thread before it starts the next interval.
    bool SyncEvent() const { return syncEvent_; }
    void SetSyncEvent(bool Value);

    // True while the worker waits out an interval (threaded, enabled, with interval and OnTimer).
    bool WorkerRunning() const;
    // True while a window timer runs (not threaded).
    bool WindowTimerRunning() const { return windowTimer_ && windowTimer_->Running(); }

    static void Publish(TPublisher<TLxTimer>& p);

protected:
    // One tick, on the main thread: OnTimer when enabled, set and not being destroyed.
    virtual void Timer();

private:
    void UpdateTimer();
    void TickFromWorker(); // main thread, handed over by the worker or the window timer

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    bool threaded_ = true;
    TThreadPriority priority_ = tpNormal;
    bool syncEvent_ = true;
    std::unique_ptr<TIntervalWorker> thread_;
    std::unique_ptr<TTimer> windowTimer_; // made on first need, freed when the timer goes threaded
};
