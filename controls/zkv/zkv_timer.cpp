// TZKVTimer32 and its worker TZKVThread.
#include "controls/zkv/zkv_timer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/controls/application.h"
#include "platform/rtl/clock.h"

IMPLEMENT_CLASS(TZKVTimer32)

// The worker reads nothing of the timer but what Arm gave it under its lock.
class TZKVThread : public TThread {
public:
    explicit TZKVThread(TZKVTimer32* Owner) : owner_(Owner) {}
    ~TZKVThread() override
    {
        *alive_ = false;
        TerminateAndWait();
    }

    // Main thread. Running: wait Interval ms by the clock, tick, and again; otherwise park. A wait in progress
    // starts over.
    void Arm(unsigned Interval, bool Running)
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            interval_ = Interval;
            running_ = Running;
            ++generation_;
        }
        Wake();
    }
    bool Running() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return running_;
    }

protected:
    void Execute() override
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
            tickDone_ = false;
            Queue([this, alive = alive_] {
                owner_->TickFromWorker();
                if (*alive) // the tick may have freed the timer and this thread with it
                    TickDone();
            });
            // The next interval starts when the tick has run.
            while (!Terminated() && !tickDone_.load())
                WaitForWake();
        }
    }

private:
    // Waits until Interval ms have passed on the clock; false when woken by new settings or the end first.
    // The wait is sliced so that a clock stepped by hand is noticed too.
    bool WaitInterval(unsigned Interval, unsigned Generation)
    {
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
    bool Unchanged(unsigned Generation) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return Generation == generation_ && running_;
    }
    void TickDone()
    {
        tickDone_ = true;
        Wake();
    }

    TZKVTimer32* const owner_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // main thread only
    mutable std::mutex lock_;
    unsigned interval_ = 1000;
    bool running_ = false;
    unsigned generation_ = 0;
    std::atomic<bool> tickDone_{false};
};

TZKVTimer32::TZKVTimer32(TComponent* AOwner) : TZKVComponent(AOwner), thread_(std::make_unique<TZKVThread>(this))
{
    thread_->SetPriority(priority_);
    thread_->Start();
}

TZKVTimer32::~TZKVTimer32()
{
    Destroying();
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
    if (ComponentState().Contains(csLoading))
        return;
    bool run = interval_ != 0 && enabled_ && onTimer_.Assigned() && !ComponentState().Contains(csDestroying);
    thread_->SetPriority(priority_);
    thread_->Arm(interval_, run);
}

void TZKVTimer32::Timer()
{
    if (enabled_ && interval_ != 0 && !ComponentState().Contains(csDestroying) && onTimer_.Assigned())
        onTimer_(this);
}

void TZKVTimer32::TickFromWorker()
{
    try {
        Timer();
    } catch (...) {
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
