// TZVKFlashLabel: a label that blinks, shown and hidden in turn on each tick of its own timer.
#include "controls/zkv/flash_label.h"

#include "controls/zkv/zkv_timer.h"

IMPLEMENT_CLASS(TZVKFlashLabel)

TZVKFlashLabel::TZVKFlashLabel(TComponent* AOwner) : TLabel(AOwner), timer_(std::make_unique<TZKVTimer32>(nullptr))
{
    timer_->SetEnabled(false);
    timer_->SetOnTimer(TNotifyEvent(this, &TZVKFlashLabel::TimerTick));
    UpdateTimer();
}

TZVKFlashLabel::~TZVKFlashLabel()
{
    // The timer goes first: it joins its worker and drops a tick handed over but not run yet.
    timer_.reset();
}

void TZVKFlashLabel::Publish(TPublisher<TZVKFlashLabel>& p)
{
    p.Boolean("Flash", &TZVKFlashLabel::Flash, &TZVKFlashLabel::SetFlash, true);
    p.Integer("Interval", &TZVKFlashLabel::Interval, &TZVKFlashLabel::SetInterval, 500);
}

void TZVKFlashLabel::SetFlash(bool Value)
{
    if (flash_ == Value)
        return;
    flash_ = Value;
    UpdateTimer();
    if (!flash_)
        SetVisible(true);
}

void TZVKFlashLabel::SetInterval(int Value)
{
    if (Value < 0 || Value > 0xFFFF || Value == interval_)
        return;
    interval_ = Value;
    UpdateTimer();
}

void TZVKFlashLabel::Tick()
{
    if (!flash_ || ComponentState().Contains(csDestroying))
        return;
    // The last thing the tick does: whatever showing or hiding sets off, the label is not touched after it.
    SetVisible(!Visible());
}

bool TZVKFlashLabel::Running() const
{
    return timer_ && timer_->Running();
}

void TZVKFlashLabel::Loaded()
{
    TLabel::Loaded();
    UpdateTimer();
}

void TZVKFlashLabel::UpdateTimer()
{
    if (!timer_ || ComponentState().Contains(csLoading))
        return;
    timer_->SetInterval(static_cast<uint16_t>(interval_));
    timer_->SetEnabled(flash_ && interval_ > 0);
}
