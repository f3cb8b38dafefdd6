// The clock and the random source: Now, Date, Time, TickCount, Random. Both are replaceable, so that tests
// fix "today" and the random sequence.
#pragma once

#include <cstdint>

using TDateTime = double;

// Where the time comes from. The default reads the system; tests install a FakeClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime Now() = 0; // local date and time
    virtual uint32_t TickCount() = 0; // milliseconds since some start; wraps after 49.7 days
};

// A clock that stands still until told otherwise.
class FakeClock : public Clock {
public:
    explicit FakeClock(TDateTime now = 0, uint32_t ticks = 0) : now_(now), ticks_(ticks) {}
    TDateTime Now() override { return now_; }
    uint32_t TickCount() override { return ticks_; }
    void SetNow(TDateTime now) { now_ = now; }
    void SetTickCount(uint32_t ticks) { ticks_ = ticks; }
    // Moves both the date-time and the tick count forward.
    void Advance(uint32_t msec);

private:
    TDateTime now_;
    uint32_t ticks_;
};

// The clock in use (the system clock unless a test installed another).
Clock& CurrentClock();
// Installs clock (nullptr: back to the system clock). The caller keeps it alive while it is installed.
void SetClock(Clock* clock);

// Installs a clock for the lifetime of this object and then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

TDateTime Now();
TDateTime Date(); // today, without the time
TDateTime Time(); // the time of day, without the date
uint32_t TickCount(); // the clock's millisecond counter (the system's GetTickCount by default)
int CurrentYear();

// ---- Random ----------------------------------------------------------------------------------------------------
// The linear congruential generator of the class library: the same seed gives the same sequence.
extern uint32_t RandSeed;
// Seeds from the clock.
void Randomize();
// 0 <= result < range (0 when range <= 0).
int32_t Random(int32_t range);
// 0 <= result < 1.
double Random();
