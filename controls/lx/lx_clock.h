// TLxClock: a panel showing the time of day, digital or analog, with a built-in alarm.
//
// An owned TLxTimer ticks every 450 ms on the main thread; each tick redraws what changed (the digital fields
// whose value changed, or the moved hands) and checks the alarm, also while the clock is invisible. The time
// comes from CurrentTime (the runtime's clock, adjustable through OnGetTime), so tests step it.
//
// The alarm fires OnAlarm once per arming: when a check finds the time at or past the alarm time of day. After
// firing it waits for the same time the next day; setting the alarm, loading, switching it on or turning the
// system clock back arms it again for today when the time of day is still before it. A check that comes late
// (the program was busy past the alarm) still fires it, once.
#pragma once

#include <string>

#include "controls/lx/lx_clock_face.h"
#include "controls/lx/lx_timer.h"
#include "platform/controls/extctrls.h"

// Form data makes the clock by class name: a source that includes this header links the clock and the timer
// into the program even when its code names neither.
extern const char kLxClockLinked;
[[gnu::used]] static const char* const kLxClockLink = &kLxClockLinked;

enum TShowClock { scDigital, scAnalog };
DECLARE_ENUM_NAMES(TShowClock, "scDigital", "scAnalog")

// Lets a handler adjust the time of day the clock shows.
using TLxGetTimeEvent = TEvent<void(TObject* Sender, TDateTime& Time)>;

class TLxClock : public TCustomPanel {
    DECLARE_CLASS(TLxClock, TCustomPanel)
public:
    explicit TLxClock(TComponent* AOwner);
    ~TLxClock() override;

    TShowClock ShowMode() const { return showMode_; }
    void SetShowMode(TShowClock Value);
    bool ShowSeconds() const { return showSeconds_; }
    void SetShowSeconds(bool Value);
    bool TwelveHour() const { return twelveHour_; }
    void SetTwelveHour(bool Value);
    bool LeadingZero() const { return leadingZero_; }
    void SetLeadingZero(bool Value);
    TColor DotsColor() const { return dotsColor_; }
    void SetDotsColor(TColor Value);
    // Digital: the font height follows the panel's size.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    // The analog face's 3D dots follow it.
    void SetCtl3D(bool Value);

    bool AlarmEnabled() const { return alarmEnabled_; }
    void SetAlarmEnabled(bool Value);
    // Parts of the alarm time; a part out of range raises EConvertError and leaves the alarm as it was.
    int AlarmHour() const;
    void SetAlarmHour(int Value);
    int AlarmMinute() const;
    void SetAlarmMinute(int Value);
    int AlarmSecond() const;
    void SetAlarmSecond(int Value);
    // The alarm time as a time of day.
    TDateTime AlarmTime() const { return alarm_; }

    TNotifyEvent OnAlarm;
    TLxGetTimeEvent OnGetTime;

    // The time of day shown: the runtime clock's, passed to OnGetTime when set.
    virtual TDateTime CurrentTime();
    // Checks the alarm against the current time: on each tick and after a system time change.
    void CheckAlarm();
    // The timer that drives the clock.
    TLxTimer* ClockTimer() const { return timer_; }
    // The face rectangle of the analog clock (set by the alignment pass).
    const TRect& FaceRect() const { return faceRect_; }

    static void Publish(TPublisher<TLxClock>& p);

protected:
    void Loaded() override;
    void AlignControls(TControl* AControl) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void FontChanged() override;
    virtual void DoAlarm();

private:
    void TimerTick(TObject* Sender);
    void Changed(bool Realigning);
    TRect DigitalRect() const;
    void DrawDigital(TCanvas* Canvas, const TRect& Area, bool Forced);
    void PaintAnalog(TCanvas* Canvas);
    void DrawAnalogTick(TCanvas* Canvas);
    void DrawFace(TCanvas* Canvas, const TFaceLayout& Layout);
    void DrawHand(TCanvas* Canvas, TClockHand Hand, int Index, TColor Color);
    void DrawSecondHand(TCanvas* Canvas, int Second);
    void AdjustFontSize(const TRect& Inner);
    void SetAlarmPart(int Part, int Value);
    void RearmAlarm();
    TDateTime AlarmNow();
    void HookApplication();
    void UnhookApplication();

    TShowClock showMode_ = scDigital;
    bool showSeconds_ = true;
    bool twelveHour_ = false;
    bool leadingZero_ = true;
    TColor dotsColor_ = clTeal;
    bool autoSize_ = false;
    bool alarmEnabled_ = false;
    TDateTime alarm_ = 0; // time of day
    TDateTime alarmDue_ = 0; // date and time the armed alarm fires at

    TLxTimer* timer_ = nullptr;
    // What the last drawing showed (-1: nothing yet).
    int shownHour_ = -1; // 0..11
    int shownMinute_ = -1;
    int shownSecond_ = -1;
    TRect faceRect_{};
    TFaceLayout face_{};
    TClockPoints points_{};
    bool hooked_ = false;
    bool sizingFont_ = false;
};
