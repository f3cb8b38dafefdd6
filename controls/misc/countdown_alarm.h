// TAAlarm: a countdown of hours, minutes and seconds that fires OnAlarm once when it reaches 0:00:00.
#pragma once

#include <cstdint>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/window_proc.h"

// Any program that includes this header links the countdown, so form data can name it.
extern const char kCountdownAlarmLinked;
[[gnu::used]] static const char* const kCountdownAlarmLink = &kCountdownAlarmLinked;

// The countdown runs on timer 1 of a hidden window of its own, exactly while AlarmEnabled is on and OnAlarm is
// assigned. Each second the clock's millisecond counter moves on takes one second off: 0:00:00 borrows an hour
// (0:59:59), and reaching 0:00:00 stops the timer and fires OnAlarm. Ticks the system drops or delays (a busy
// main thread) are made up at the next tick, so the alarm comes on time.
class TAAlarm : public TComponent {
    DECLARE_CLASS(TAAlarm, TComponent)
public:
    explicit TAAlarm(TComponent* AOwner);
    ~TAAlarm() override;
    static void Publish(TPublisher<TAAlarm>& p);

    WORD Hour() const { return hour_; }
    void SetHour(WORD Value) { hour_ = Value; }
    WORD Minute() const { return minute_; }
    void SetMinute(WORD Value) { minute_ = Value; }
    WORD Second() const { return second_; }
    // Also switches AlarmEnabled on and starts counting afresh.
    void SetSecond(WORD Value);
    bool AlarmEnabled() const { return alarmEnabled_; }
    // Stops the timer, then starts it when the alarm is enabled and has a handler.
    void SetAlarmEnabled(bool Value);

    // Assigning it alone does not start the countdown; set AlarmEnabled (or Second) afterwards.
    TNotifyEvent OnAlarm;

    // Whether the countdown's timer runs.
    bool Counting() const { return running_; }
    // The hidden window whose WM_TIMER (timer 1) counts.
    HWND Handle() const { return window_; }

    void Loaded() override;

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);
    void Tick();
    // One second off; true when the countdown reached 0:00:00.
    bool CountOneSecond();

    WORD hour_ = 0;
    WORD minute_ = 0;
    WORD second_ = 0;
    bool alarmEnabled_ = false;
    HWND window_ = nullptr;
    bool running_ = false;
    uint32_t counted_ = 0; // the clock's millisecond count of the last second taken off
};
