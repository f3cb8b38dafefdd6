// TAAlarm: the one-second countdown on its hidden window's timer.
#include "controls/misc/countdown_alarm.h"

#include "platform/controls/application.h"
#include "platform/rtl/clock.h"

IMPLEMENT_CLASS(TAAlarm)

const char kCountdownAlarmLinked = 1;

namespace {

constexpr UINT_PTR CountdownTimer = 1;
constexpr uint32_t SecondMs = 1000;

} // namespace

TAAlarm::TAAlarm(TComponent* AOwner) : TComponent(AOwner)
{
    // The hidden window's messages, among them the countdown's WM_TIMER, are routed to WndProc.
    window_ = AllocateMessageHWnd([this](TMessage& m) { WndProc(m); });
}

TAAlarm::~TAAlarm()
{
    Destroying();
    // The timer is killed while its window still exists; the window is released last.
    if (running_)
        KillTimer(window_, CountdownTimer);
    DeallocateHWnd(window_);
}

void TAAlarm::SetSecond(WORD Value)
{
    second_ = Value;
    // Setting Second also switches the alarm on and restarts the timer; Hour and Minute only store
    // their values.
    SetAlarmEnabled(true);
}

void TAAlarm::SetAlarmEnabled(bool Value)
{
    alarmEnabled_ = Value;
    UpdateTimer();
}

void TAAlarm::Loaded()
{
    TComponent::Loaded();
    // Form data may bind OnAlarm after it switched the alarm on.
    UpdateTimer();
}

void TAAlarm::UpdateTimer()
{
    // Always stops first, so a change of enabled state or handler never leaves two timers running.
    if (running_) {
        KillTimer(window_, CountdownTimer);
        running_ = false;
    }
    // While the form is loading or in the designer no timer runs; Loaded calls this again once
    // loading ends.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning))
        return;
    if (alarmEnabled_ && OnAlarm.Assigned()) {
        if (!SetTimer(window_, CountdownTimer, SecondMs, nullptr))
            throw EOutOfResources("Not enough timers available");
        running_ = true;
        // The count starts from this moment, so a restart begins a fresh second.
        counted_ = TickCount();
    }
}

void TAAlarm::WndProc(TMessage& Message)
{
    // An exception from OnAlarm goes to the application's handler instead of leaving the window
    // procedure.
    if (Message.Msg == WM_TIMER && Message.WParam == CountdownTimer) {
        try {
            Tick();
        } catch (...) {
            Application()->HandleException(this);
        }
        return;
    }
    DefaultUtilityHandler(window_, Message);
}

void TAAlarm::Tick()
{
    if (!running_)
        return;
    // Unsigned difference: right across the counter's wrap after 49.7 days.
    uint32_t seconds = (TickCount() - counted_) / SecondMs;
    // Whole seconds only, and counted_ moves on by 1000 per second taken off, so the rest carries
    // over: 2,500 ms since the last count takes off two seconds and keeps 500 ms. The loop stops
    // at 0:00:00 even if seconds remain.
    for (; seconds > 0; --seconds) {
        counted_ += SecondMs;
        if (CountOneSecond()) {
            KillTimer(window_, CountdownTimer);
            running_ = false;
            OnAlarm(this);
            return;
        }
    }
}

bool TAAlarm::CountOneSecond()
{
    // Borrows like a clock: 1:00:00 becomes 0:59:59. At 0:00:00 the hour stays 0, so that count
    // becomes 0:59:59 and returns false.
    if (second_ > 0) {
        --second_;
    } else {
        second_ = 59;
        if (minute_ > 0) {
            --minute_;
        } else {
            minute_ = 59;
            if (hour_ > 0)
                --hour_;
        }
    }
    return hour_ == 0 && minute_ == 0 && second_ == 0;
}

void TAAlarm::Publish(TPublisher<TAAlarm>& p)
{
    p.Integer("Hour", &TAAlarm::Hour, &TAAlarm::SetHour, 0);
    p.Integer("Minute", &TAAlarm::Minute, &TAAlarm::SetMinute, 0);
    p.Integer("Second", &TAAlarm::Second, &TAAlarm::SetSecond, 0);
    p.Boolean("AlarmEnabled", &TAAlarm::AlarmEnabled, &TAAlarm::SetAlarmEnabled, false);
    p.Event("OnAlarm", &TAAlarm::OnAlarm);
}
