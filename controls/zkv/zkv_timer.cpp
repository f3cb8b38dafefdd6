// TZKVTimer32: its worker always waits for each tick to run, by the runtime clock.
#include "controls/zkv/zkv_timer.h"

#include "platform/controls/application.h"

IMPLEMENT_CLASS(TZKVTimer32)

TZKVTimer32::TZKVTimer32(TComponent* AOwner)
    : TZKVComponent(AOwner),
      thread_(std::make_unique<TIntervalWorker>([this] { TickFromWorker(); }, TIntervalWorker::TWait::RuntimeClock))
{
    // TickFromWorker is the worker's callback; the starting priority is set before Start, and
    // UpdateThread later decides whether the worker waits out intervals.
    thread_->SetPriority(priority_);
    thread_->Start();
}

TZKVTimer32::~TZKVTimer32()
{
    Destroying();
    // With enabled_ and the handler cleared before the worker is joined, a tick that still reaches
    // Timer fires nothing.
    enabled_ = false;
    onTimer_ = nullptr;
    thread_.reset(); // joins the worker and drops a tick it handed over
}

void TZKVTimer32::SetEnabled(bool Value)
{
    enabled_ = Value;
    UpdateThread();
}

void TZKVTimer32::SetInterval(uint16_t Value)
{
    interval_ = Value;
    UpdateThread();
}

void TZKVTimer32::SetOnTimer(const TNotifyEvent& Value)
{
    onTimer_ = Value;
    UpdateThread();
}

void TZKVTimer32::SetPriority(TThreadPriority Value)
{
    priority_ = Value;
    UpdateThread();
}

bool TZKVTimer32::Running() const
{
    return thread_->Running();
}

void TZKVTimer32::Loaded()
{
    TZKVComponent::Loaded();
    UpdateThread();
}

void TZKVTimer32::UpdateThread()
{
    // While loading, properties arrive in any order, so this waits: Loaded calls it once they are
    // all set.
    if (ComponentState().Contains(csLoading))
        return;
    // For example, Interval 1000 with Enabled true but no OnTimer gives run false, so Arm parks
    // the worker.
    bool run = interval_ != 0 && enabled_ && onTimer_.Assigned() && !ComponentState().Contains(csDestroying);
    thread_->SetPriority(priority_);
    thread_->Arm(interval_, run);
}

void TZKVTimer32::Timer()
{
    // The conditions are checked again because a tick handed over before a setter parked the
    // worker can still arrive.
    if (enabled_ && interval_ != 0 && !ComponentState().Contains(csDestroying) && onTimer_.Assigned())
        onTimer_(this);
}

void TZKVTimer32::TickFromWorker()
{
    try {
        Timer();
    } catch (...) {
        // An exception from OnTimer goes to the application's handler rather than out through the
        // worker's callback.
        Application()->HandleException(this);
    }
}

void TZKVTimer32::Publish(TPublisher<TZKVTimer32>& p)
{
    p.Boolean("Enabled", &TZKVTimer32::Enabled, &TZKVTimer32::SetEnabled, true);
    p.Integer("Interval", &TZKVTimer32::Interval, &TZKVTimer32::SetInterval, 1000);
    p.Event("OnTimer", &TZKVTimer32::OnTimer, &TZKVTimer32::SetOnTimer);
    p.Enum("Priority", &TZKVTimer32::Priority, &TZKVTimer32::SetPriority, tpTimeCritical);
}
