// The replaceable clock, the seeded random source and the checked integer helpers.
#include "platform/rtl/checked.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

TEST(ClockSource, FakeClockReplacesAndRestores)
{
    // The fake starts one minute before midnight with a tick count of 1000, so the two-minute
    // advance below has to carry over into the next day.
    FakeClock fake(EncodeDate(2002, 3, 4) + EncodeTime(23, 59, 0, 0), 1000);
    {
        // Installing the fake replaces the clock behind Date, Time, Now, TickCount and CurrentYear
        // until this inner block ends.
        ScopedClock use(fake);
        EXPECT_EQ(Date(), EncodeDate(2002, 3, 4));
        EXPECT_NEAR(Time(), EncodeTime(23, 59, 0, 0), 1e-9);
        EXPECT_EQ(TickCount(), 1000u);
        EXPECT_EQ(CurrentYear(), 2002);
        // Advance takes milliseconds and moves both readings: 1000 + 120000 gives 121000 ticks,
        // and 23:59 plus two minutes gives 00:01 on the 5th.
        fake.Advance(120000);
        EXPECT_EQ(TickCount(), 121000u);
        EXPECT_EQ(FormatDateTime("d.m.yyyy hh:nn", Now()), "5.3.2002 00:01");
    }
    // Leaving the block has put back whatever clock was current before, so the fake is no longer
    // the one in use.
    EXPECT_NE(&CurrentClock(), &fake);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1)); // the system clock again
}

TEST(ClockSource, RandomIsSeededAndInRange)
{
    // RandSeed is global state; setting it back to the same value must replay the same twenty
    // draws.
    RandSeed = 12345;
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random(10000));
    RandSeed = 12345;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random(10000), first[i]);
    RandSeed = 0;
    EXPECT_EQ(Random(100), 0); // seed 1 after the step
    EXPECT_EQ(Random(100), 3); // 134775814 * 100 / 2^32
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = Random(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
        const double f = Random();
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
    }
    // A range of zero gives 0 rather than failing.
    EXPECT_EQ(Random(0), 0);
    FakeClock fake(1.5, 777);
    ScopedClock use(fake);
    // With the fake clock standing still, two Randomize calls must produce the same seed, so the
    // seed is taken from the installed clock.
    Randomize();
    const uint32_t seed = RandSeed;
    Randomize();
    EXPECT_EQ(RandSeed, seed);
}

TEST(CheckedArithmetic, OverflowAndRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
    EXPECT_THROW(CheckedAdd(kMax, 1), EIntOverflow);
    EXPECT_THROW(CheckedSub(kMin, 1), EIntOverflow);
    // 65536 * 65536 is 2^32, past the int32 maximum of 2^31 - 1.
    EXPECT_THROW(CheckedMul(65536, 65536), EIntOverflow);
    // 2^32 * 2^31 is 2^63, one past the int64 maximum, while the next line's 2^32 * 2^30 = 2^62
    // still fits.
    EXPECT_THROW(CheckedMul<int64_t>(int64_t{1} << 32, int64_t{1} << 31), EIntOverflow);
    EXPECT_EQ(CheckedMul<int64_t>(int64_t{1} << 32, int64_t{1} << 30), int64_t{1} << 62);
    EXPECT_THROW(CheckedNeg(kMin), EIntOverflow);
    // This is the one int32 quotient that overflows: kMin / -1 would be 2^31.
    EXPECT_THROW(CheckedDiv(kMin, -1), EIntOverflow);
    EXPECT_THROW(CheckedDiv(1, 0), EDivByZero);
    EXPECT_EQ(CheckedDiv(-7, 2), -3);
    // Unlike division, kMin mod -1 does not raise and yields 0.
    EXPECT_EQ(CheckedMod(kMin, -1), 0);
    EXPECT_THROW(CheckedMod(1, 0), EDivByZero);
    EXPECT_THROW(CheckedCast<int16_t>(40000), ERangeError);
    EXPECT_THROW(CheckedCast<uint8_t>(-1), ERangeError);
    EXPECT_EQ(CheckedCast<int16_t>(-32768), -32768);
    EXPECT_THROW(RangeCheck(5, 0, 4), ERangeError);
    EXPECT_EQ(RangeCheck(4, 0, 4), 4);
    // These two blocks pin the texts the overflow and range exceptions carry.
    try {
        CheckedAdd(kMax, 1);
    } catch (const EIntOverflow& e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
    try {
        CheckedCast<int16_t>(40000);
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
}
