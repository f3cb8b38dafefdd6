// TTimer: a window timer whose tick runs on the main thread.
#include "platform/controls/timer.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"

IMPLEMENT_CLASS(TTimer)

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    window_ = AllocateMessageHWnd([this](TMessage& m) { WndProc(m); });
}

TTimer::~TTimer()
{
    Destroying();
    if (running_)
        KillTimer(window_, 1);
    DeallocateHWnd(window_);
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
    if (running_) {
        KillTimer(window_, 1);
        running_ = false;
    }
    if (enabled_ && interval_ > 0 && onTimer_.Assigned()) {
        if (!SetTimer(window_, 1, interval_, nullptr))
            throw EOutOfResources(ControlsText::NotEnoughTimers);
        running_ = true;
    }
}

void TTimer::Timer()
{
    onTimer_(this);
}

void TTimer::WndProc(TMessage& Message)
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

void TTimer::Publish(TPublisher<TTimer>& p)
{
    p.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    p.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    p.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}
