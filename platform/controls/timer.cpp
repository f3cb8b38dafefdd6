// TTimer: a window timer whose tick runs on the main thread.
#include "platform/controls/timer.h"

#include <map>

#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"

IMPLEMENT_CLASS(TTimer)

namespace {

// All timers of the thread tick on one hidden window, told apart by their identifiers: a window costs Wine a
// hundred requests to its server, and a form may hold several timers. The window goes with the last timer.
struct TSharedTimerWindow {
    HWND window = nullptr;
    std::map<UINT_PTR, TTimer*> timers;
    UINT_PTR lastId = 0;
    int dispatching = 0; // a tick is running: the window is not destroyed under its own message
};

// Never freed: timers owned by objects that go at exit outlive any static.
thread_local TSharedTimerWindow* sharedState = nullptr;

TSharedTimerWindow& Shared()
{
    if (!sharedState)
        sharedState = new TSharedTimerWindow;
    return *sharedState;
}

void FreeSharedWindowIfUnused()
{
    TSharedTimerWindow& shared = Shared();
    if (shared.timers.empty() && shared.window && shared.dispatching == 0) {
        DeallocateHWnd(shared.window);
        shared.window = nullptr;
    }
}

} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    TSharedTimerWindow& shared = Shared();
    if (!shared.window) {
        shared.window = AllocateMessageHWnd([](TMessage& m) { SharedWindowMessage(Shared().window, m); });
        if (!shared.window)
            throw EOutOfResources(ControlsText::NotEnoughTimers);
    }
    do
        id_ = ++shared.lastId;
    while (id_ == 0 || shared.timers.count(id_));
    shared.timers[id_] = this;
}

TTimer::~TTimer()
{
    Destroying();
    TSharedTimerWindow& shared = Shared();
    if (running_)
        KillTimer(shared.window, id_);
    shared.timers.erase(id_);
    FreeSharedWindowIfUnused();
}

void TTimer::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value)
{
    onTimer_ = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    const HWND window = Shared().window;
    if (running_) {
        KillTimer(window, id_);
        running_ = false;
    }
    if (enabled_ && interval_ > 0 && onTimer_.Assigned()) {
        if (!SetTimer(window, id_, interval_, nullptr))
            throw EOutOfResources(ControlsText::NotEnoughTimers);
        running_ = true;
    }
}

void TTimer::Timer()
{
    onTimer_(this);
}

void TTimer::SharedWindowMessage(HWND Window, TMessage& Message)
{
    if (Message.Msg != WM_TIMER) {
        DefaultUtilityHandler(Window, Message);
        return;
    }
    // A tick left in the queue by a timer that is gone finds no one.
    TSharedTimerWindow& shared = Shared();
    const auto it = shared.timers.find(Message.WParam);
    if (it == shared.timers.end() || !it->second->running_)
        return;
    TTimer* timer = it->second;
    ++shared.dispatching;
    try {
        timer->Timer();
    } catch (...) {
        Application()->HandleException(timer);
    }
    --shared.dispatching;
    FreeSharedWindowIfUnused();
}

void TTimer::Publish(TPublisher<TTimer>& p)
{
    p.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    p.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    p.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}
