// The clock and the random source.
#include "platform/rtl/clock.h"

#include <cmath>

#include "platform/rtl/clock_system.h"
#include "platform/rtl/datetime.h"

namespace {

class SystemClock : public Clock {
public:
    TDateTime Now() override { return SystemNow(); }
    uint32_t TickCount() override { return SystemTickCount(); }
};

SystemClock systemClock;
// The one clock pointer that Now, TickCount and Randomize read, swapped by SetClock and
// ScopedClock.
Clock* currentClock = &systemClock;

} // namespace

void FakeClock::Advance(uint32_t msec)
{
    ticks_ += msec;
    // TDateTime counts days and a day has 86,400,000 ms, so 43,200,000 ms adds 0.5.
    now_ += msec / 86400000.0;
}

Clock& CurrentClock()
{
    return *currentClock;
}
void SetClock(Clock* clock)
{
    currentClock = clock ? clock : &systemClock;
}

// The clock in use is saved on entry and put back on exit, so nested ScopedClocks unwind in
// reverse order.
ScopedClock::ScopedClock(Clock& clock) : previous_(currentClock)
{
    currentClock = &clock;
}
ScopedClock::~ScopedClock()
{
    currentClock = previous_;
}

TDateTime Now()
{
    return currentClock->Now();
}
TDateTime Date()
{
    return std::trunc(Now());
}
TDateTime Time()
{
    const TDateTime now = Now();
    // Before day 0 the fraction is negative, so its absolute value is taken as the time of day.
    return std::fabs(now - std::trunc(now));
}
uint32_t TickCount()
{
    return currentClock->TickCount();
}

int CurrentYear()
{
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

uint32_t RandSeed = 0;

void Randomize()
{
    RandSeed = TickCount() ^ static_cast<uint32_t>(std::fmod(Now(), 1.0) * 86400000.0);
}

int32_t Random(int32_t range)
{
    // The seed advances on every call, even when range is not positive.
    RandSeed = RandSeed * 0x08088405u + 1;
    if (range <= 0)
        return 0;
    // The upper 32 bits of seed × range fall in [0, range): seed 0x80000000 with range 10 gives 5.
    return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(range)) >> 32);
}

double Random()
{
    RandSeed = RandSeed * 0x08088405u + 1;
    // Division by 2^32 keeps the result below 1.
    return RandSeed / 4294967296.0;
}
