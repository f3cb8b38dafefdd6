// TKeyStatus: polls the Caps Lock, Num Lock and Scroll Lock toggles and reports them through OnUpdate.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/timer.h"

// Any program that includes this header links the key status, so form data can name it.
extern const char kKeyStatusLinked;
[[gnu::used]] static const char* const kKeyStatusLink = &kKeyStatusLinked;

enum TKeyState { ksOn, ksOff };
DECLARE_ENUM_NAMES(TKeyState, "ksOn", "ksOff")

// At run time a timer of Interval milliseconds reads the three toggles from the system service and fires
// OnUpdate after every reading, changed or not.
class TKeyStatus : public TComponent {
    DECLARE_CLASS(TKeyStatus, TComponent)
public:
    explicit TKeyStatus(TComponent* AOwner);
    ~TKeyStatus() override;
    static void Publish(TPublisher<TKeyStatus>& p);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    // Milliseconds between readings.
    WORD Interval() const { return interval_; }
    void SetInterval(WORD Value);
    // The states of the last reading (ksOff before the first).
    TKeyState CapsLock() const { return capsLock_; }
    TKeyState NumLock() const { return numLock_; }
    TKeyState ScrollLock() const { return scrollLock_; }

    TNotifyEvent OnUpdate;

    // One reading, as each timer tick does it.
    void UpdateStates();
    // The polling timer (null at design time).
    TTimer* Timer() const { return timer_; }

    void Loaded() override;

private:
    bool enabled_ = true;
    WORD interval_ = 500;
    TKeyState capsLock_ = ksOff;
    TKeyState numLock_ = ksOff;
    TKeyState scrollLock_ = ksOff;
    TTimer* timer_ = nullptr; // owned
};
