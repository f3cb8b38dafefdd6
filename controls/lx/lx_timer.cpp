// TLxTimer and its worker thread.
#include "controls/lx/lx_timer.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "controls/lx/lx_timer_texts.h"
#include "platform/controls/application.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TLxTimer)

// The worker: waits out the interval, then hands the tick to the main thread. It reads nothing of the timer
// but what Arm gave it under its lock; the timer's settings stay on the main thread.
class TLxTimerThread : public TThread {
public:
    explicit TLxTimerThread(TLxTimer* Owner) : owner_(Owner) {}
    ~TLxTimerThread() override
    {
        *alive_ = false;
        TerminateAndWait();
    }

    // Main thread. Running: wait Interval ms, tick, and again; otherwise park. A wait in progress starts over.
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
    void SetSync(bool Value) { sync_ = Value; }
    bool Running() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return running_;
    }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            unsigned interval;
            bool running;
            unsigned generation;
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
            if (WaitForWake(interval))
                continue; // woken: new settings or the end
            {
                std::lock_guard<std::mutex> guard(lock_);
                if (generation != generation_ || !running_)
                    continue;
            }
            if (Terminated())
                break;
            if (tickQueued_.exchange(true))
                continue; // the last tick has not run yet: intervals missed meanwhile make no extra ticks
            {
                std::lock_guard<std::mutex> guard(lock_);
                tickDone_ = false;
            }
            Queue([this, alive = alive_] {
                tickQueued_ = false;
                owner_->TickFromWorker();
                if (*alive) // the tick may have freed the timer and this thread with it
                    TickDone();
            });
            // With SyncEvent the next interval starts when the tick has run.
            while (sync_ && !Terminated()) {
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    if (tickDone_)
                        break;
                }
                WaitForWake();
            }
        }
    }

private:
    void TickDone()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            tickDone_ = true;
        }
        Wake();
    }

    TLxTimer* const owner_;
    // Main thread only: false once the thread object is on its way out.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::mutex lock_;
    unsigned interval_ = 1000;
    bool running_ = false;
    unsigned generation_ = 0;
    bool tickDone_ = false;
    std::atomic<bool> sync_{true};
    std::atomic<bool> tickQueued_{false};
};

TLxTimer::TLxTimer(TComponent* AOwner) : TComponent(AOwner), thread_(std::make_unique<TLxTimerThread>(this))
{
    thread_->Start();
}

TLxTimer::~TLxTimer()
{
    Destroying();
    enabled_ = false;
    onTimer_ = nullptr;
    // Joins the worker and drops a tick it handed over; a tick the join lets run finds the timer disabled.
    thread_.reset();
    if (window_) {
        if (windowTimer_)
            KillTimer(window_, 1);
        DeallocateHWnd(window_);
    }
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
    if (threaded_)
        UpdateTimer();
}

void TLxTimer::SetSyncEvent(bool Value)
{
    syncEvent_ = Value;
    thread_->SetSync(Value);
}

bool TLxTimer::WorkerRunning() const
{
    return thread_->Running();
}

void TLxTimer::UpdateTimer()
{
    bool run = interval_ != 0 && enabled_ && onTimer_.Assigned() && !ComponentState().Contains(csDestroying);
    if (threaded_) {
        if (window_) {
            if (windowTimer_)
                KillTimer(window_, 1);
            windowTimer_ = false;
            DeallocateHWnd(window_);
            window_ = nullptr;
        }
        if (run)
            thread_->SetPriority(priority_);
        thread_->Arm(interval_, run);
        return;
    }
    thread_->Arm(interval_, false);
    if (!window_)
        window_ = AllocateMessageHWnd([this](TMessage& m) { WndProc(m); });
    else if (windowTimer_)
        KillTimer(window_, 1);
    windowTimer_ = false;
    if (run) {
        if (!SetTimer(window_, 1, interval_, nullptr))
            throw EOutOfResources(LxTimerTexts::NotEnoughTimers);
        windowTimer_ = true;
    }
}

void TLxTimer::Timer()
{
    if (enabled_ && !ComponentState().Contains(csDestroying) && onTimer_.Assigned())
        onTimer_(this);
}

void TLxTimer::TickFromWorker()
{
    try {
        Timer();
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TLxTimer::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_TIMER && Message.WParam == 1) {
        try {
            Timer();
        } catch (...) {
            Application()->HandleException(this);
        }
        return;
    }
    DefaultUtilityHandler(window_, Message);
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
