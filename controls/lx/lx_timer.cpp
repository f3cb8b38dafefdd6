// TLxTimer and its worker thread.
#include "controls/lx/lx_timer.h"

#include <memory>

#include "platform/controls/application.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TLxTimer)

TLxTimer::TLxTimer(TComponent* AOwner)
    : TComponent(AOwner),
      thread_(std::make_unique<TIntervalWorker>([this] { TickFromWorker(); }, TIntervalWorker::TWait::SystemTime))
{
    thread_->Start();
}

TLxTimer::~TLxTimer()
{
    // The component is marked as destroying and loses Enabled and OnTimer before the worker goes.
    // Timer checks all three, so any tick that still reaches the main thread during teardown does
    // nothing.
    Destroying();
    enabled_ = false;
    onTimer_ = nullptr;
    // Joins the worker and drops a tick it handed over; a tick the join lets run finds the timer disabled.
    thread_.reset();
    // The window timer is freed after the worker. Its OnTimer lambda captures this, so it must not
    // outlive the timer.
    windowTimer_.reset();
}

void TLxTimer::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    UpdateTimer();
}

void TLxTimer::SetInterval(unsigned Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    UpdateTimer();
}

void TLxTimer::SetOnTimer(const TNotifyEvent& Value)
{
    // Only a change between set and unset can change whether the timer runs. Swapping one handler
    // for another keeps the current interval going without a re-arm.
    bool wasSet = onTimer_.Assigned();
    onTimer_ = Value;
    if (wasSet != onTimer_.Assigned())
        UpdateTimer();
}

void TLxTimer::SetThreaded(bool Value)
{
    if (threaded_ == Value)
        return;
    threaded_ = Value;
    UpdateTimer();
}

void TLxTimer::SetThreadPriority(TThreadPriority Value)
{
    if (priority_ == Value)
        return;
    priority_ = Value;
    // Priority matters only to the worker, so a window timer is not re-armed for it.
    if (threaded_)
        UpdateTimer();
}

void TLxTimer::SetSyncEvent(bool Value)
{
    syncEvent_ = Value;
    // The flag is handed straight to the worker. It does not change whether the timer runs, so no
    // re-arm follows.
    thread_->SetSync(Value);
}

bool TLxTimer::WorkerRunning() const
{
    return thread_->Running();
}

void TLxTimer::UpdateTimer()
{
    // Example: Interval 0 with Enabled true and OnTimer set gives run false, so the worker is
    // parked or the window timer is stopped.
    bool run = interval_ != 0 && enabled_ && onTimer_.Assigned() && !ComponentState().Contains(csDestroying);
    if (threaded_) {
        windowTimer_.reset();
        if (run)
            thread_->SetPriority(priority_);
        thread_->Arm(interval_, run);
        return;
    }
    // Not threaded: the worker is parked, and the window timer ticks instead. It is made on first
    // use without an owner, so only windowTimer_ frees it.
    thread_->Arm(interval_, false);
    if (!windowTimer_) {
        windowTimer_ = std::make_unique<TTimer>(nullptr);
        windowTimer_->SetEnabled(false);
        windowTimer_->SetOnTimer([this](TObject*) { TickFromWorker(); });
    }
    // Stopped first: a re-arm starts the interval anew.
    windowTimer_->SetEnabled(false);
    windowTimer_->SetInterval(interval_);
    windowTimer_->SetEnabled(run);
}

void TLxTimer::Timer()
{
    if (enabled_ && !ComponentState().Contains(csDestroying) && onTimer_.Assigned())
        onTimer_(this);
}

void TLxTimer::TickFromWorker()
{
    try {
        // An exception from OnTimer goes to the application's handler and does not leave this
        // method.
        Timer();
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TLxTimer::Publish(TPublisher<TLxTimer>& p)
{
    p.Boolean("Enabled", &TLxTimer::Enabled, &TLxTimer::SetEnabled, true);
    p.Integer("Interval", &TLxTimer::Interval, &TLxTimer::SetInterval, 1000);
    p.Event("OnTimer", &TLxTimer::OnTimer, &TLxTimer::SetOnTimer);
    p.Boolean("SyncEvent", &TLxTimer::SyncEvent, &TLxTimer::SetSyncEvent, true);
    p.Boolean("Threaded", &TLxTimer::Threaded, &TLxTimer::SetThreaded, true);
    p.Enum("ThreadPriority", &TLxTimer::ThreadPriority, &TLxTimer::SetThreadPriority, tpNormal);
}
