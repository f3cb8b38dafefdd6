// TTimer: a window timer whose tick runs on the main thread.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/window_proc.h"

class TTimer : public TComponent {
    DECLARE_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; } // milliseconds; 0 stops the timer
    void SetInterval(unsigned Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(const TNotifyEvent& Value);
    // Whether the window timer runs (enabled, with interval and OnTimer, and the system gave one).
    bool Running() const { return running_; }

    static void Publish(TPublisher<TTimer>& p);

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    // The messages of the hidden window all timers share.
    static void SharedWindowMessage(HWND Window, TMessage& Message);

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    UINT_PTR id_ = 0; // this timer's identifier on the shared window
    bool running_ = false;
};
