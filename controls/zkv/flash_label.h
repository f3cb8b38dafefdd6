// TZVKFlashLabel: a label that blinks, shown and hidden in turn on each tick of its own timer.
#pragma once

#include <memory>

#include "platform/controls/stdctrls.h"

class TZKVTimer32;

class TZVKFlashLabel : public TLabel {
    DECLARE_CLASS(TZVKFlashLabel, TLabel)
public:
    explicit TZVKFlashLabel(TComponent* AOwner);
    ~TZVKFlashLabel() override;
    static void Publish(TPublisher<TZVKFlashLabel>& p);

    // Turning it off stops the timer and shows the label, so it never stays hidden.
    bool Flash() const { return flash_; }
    void SetFlash(bool Value);
    // Milliseconds from one toggle to the next, 0 to 65535 (0 stops the blinking); others are ignored.
    int Interval() const { return interval_; }
    void SetInterval(int Value);

    // What a tick of the timer does: while Flash is on, the label's visibility turns over.
    void Tick();
    // True while the timer runs.
    bool Running() const;

    void Loaded() override;

private:
    void TimerTick(TObject*) { Tick(); }
    void UpdateTimer();

    bool flash_ = true;
    int interval_ = 500;
    std::unique_ptr<TZKVTimer32> timer_;
};
