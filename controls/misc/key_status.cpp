// TKeyStatus: the lock keys' toggles read on a timer through the system service.
#include "controls/misc/key_status.h"

#include "platform/services/system_service.h"

IMPLEMENT_CLASS(TKeyStatus)

const char kKeyStatusLinked = 1;

TKeyStatus::TKeyStatus(TComponent* AOwner) : TComponent(AOwner)
{
    // At design time no timer is made, so the designer never polls; Timer() stays null there and
    // every setter checks for it before touching it.
    if (ComponentState().Contains(csDesigning))
        return;
    timer_ = new TTimer(this);
    timer_->SetInterval(interval_);
    timer_->SetOnTimer([this](TObject*) { UpdateStates(); });
}

TKeyStatus::~TKeyStatus()
{
    Destroying();
}

void TKeyStatus::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    // While form data is being read, the timer's enabled state is left alone; Loaded later applies
    // whatever Enabled value was read last, once.
    if (timer_ && !ComponentState().Contains(csLoading))
        timer_->SetEnabled(Value);
}

void TKeyStatus::SetInterval(WORD Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    if (timer_)
        timer_->SetInterval(Value);
}

void TKeyStatus::Loaded()
{
    TComponent::Loaded();
    // Applies the Enabled value read from the form data to the timer now that loading is over.
    if (timer_)
        timer_->SetEnabled(enabled_);
}

void TKeyStatus::UpdateStates()
{
    TSystemService& system = SystemService();
    // Each toggle becomes ksOn when the system service reports it toggled, else ksOff; OnUpdate
    // then fires on every call, even when nothing changed.
    capsLock_ = system.KeyToggled(VK_CAPITAL) ? ksOn : ksOff;
    numLock_ = system.KeyToggled(VK_NUMLOCK) ? ksOn : ksOff;
    scrollLock_ = system.KeyToggled(VK_SCROLL) ? ksOn : ksOff;
    OnUpdate(this);
}

void TKeyStatus::Publish(TPublisher<TKeyStatus>& p)
{
    p.Boolean("Enabled", &TKeyStatus::Enabled, &TKeyStatus::SetEnabled, true);
    p.Integer("Interval", &TKeyStatus::Interval, &TKeyStatus::SetInterval, 500);
    // Current states: shown, never stored, and assignments are ignored.
    const auto ignore = [](TKeyStatus*, TKeyState) {};
    // The assigner lambda does nothing, so setting these has no effect.
    p.Enum("CapsLock", &TKeyStatus::CapsLock, ignore, ksOff).Stored(false);
    p.Enum("NumLock", &TKeyStatus::NumLock, ignore, ksOff).Stored(false);
    p.Enum("ScrollLock", &TKeyStatus::ScrollLock, ignore, ksOff).Stored(false);
    p.Event("OnUpdate", &TKeyStatus::OnUpdate);
}
