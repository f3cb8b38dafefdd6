// Axis ranges and steps, and the texts of axis labels.
#include "platform/chart/chart_scale.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected values are our own choice of "readable": steps of 1, 2 or 5 times a power of ten, ends on a step.
struct ScaleCase {
    // The case's label, passed to SCOPED_TRACE so a failure names it.
    const char* name;
    // The data range passed to CalcAxisScale, in either order and possibly NaN.
    double min, max;
    // The number of steps asked for.
    int steps;
    TAxisScale expected;
};

// Worked case "a month of balances": 120..4870 in 5 steps gives a raw step of 4750 / 5 = 950,
// which rounds up to 1000, and the ends snap outward to 0 and 5000.
TEST(ChartScale, ReadableRangesAndSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScaleCase cases[] = {
        {"a month of balances", 120, 4870, 5, {0, 5000, 1000}},
        {"from zero", 0, 100, 5, {0, 100, 20}},
        {"all negative", -47, -12, 4, {-50, -10, 10}},
        {"across zero", -30, 120, 6, {-50, 150, 50}},
        {"one point", 100, 100, 5, {90, 110, 5}},
        {"all zero", 0, 0, 5, {-1, 1, 0.5}},
        {"one negative point", -250, -250, 5, {-280, -220, 10}},
        {"small amounts", 0.01, 0.07, 3, {0, 0.08, 0.02}},
        {"huge amounts", -1e12, 3e12, 4, {-1e12, 3e12, 1e12}},
        {"not a number", nan, 5, 5, {0, 1, 0.2}},
        {"reversed pair", 5, 1, 5, {0, 1, 0.2}},
        {"no steps asked", 0, 10, 0, {0, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAxisScale s = CalcAxisScale(c.min, c.max, c.steps);
        // The tolerance scales with the expected value but never drops below 1e-9, so the 1e12
        // cases may differ by up to 1000.
        EXPECT_NEAR(s.Minimum, c.expected.Minimum, 1e-9 * std::max(1.0, std::abs(c.expected.Minimum)));
        EXPECT_NEAR(s.Maximum, c.expected.Maximum, 1e-9 * std::max(1.0, std::abs(c.expected.Maximum)));
        EXPECT_NEAR(s.Increment, c.expected.Increment, 1e-9 * std::max(1.0, c.expected.Increment));
        // The range must hold the data only for finite, ordered input. NaN and a reversed pair
        // fall back to 0..1 in steps of 0.2.
        if (std::isfinite(c.min) && c.min <= c.max) {
            EXPECT_LE(s.Minimum, c.min);
            EXPECT_GE(s.Maximum, c.max);
        }
    }
}

TEST(ChartScale, ExtremesStayFiniteAndTicksStayFew)
{
    const double big = std::numeric_limits<double>::max();
    // Three extremes: the whole double range, whose width overflows; a 0.01 span at 1e15, near the
    // limit of double precision; and a single point at -max.
    for (auto [lo, hi] : {std::pair{-big, big}, std::pair{1e15, 1e15 + 0.01}, std::pair{-big, -big}}) {
        SCOPED_TRACE(lo);
        TAxisScale s = CalcAxisScale(lo, hi, 5);
        EXPECT_TRUE(std::isfinite(s.Minimum) && std::isfinite(s.Maximum));
        EXPECT_GT(s.Increment, 0);
        EXPECT_GT(s.Maximum, s.Minimum);
        auto ticks = AxisTicks(s);
        EXPECT_GE(ticks.size(), 1u);
        EXPECT_LE(ticks.size(), 401u);
    }
    // A zero increment gives no ticks rather than an endless loop.
    EXPECT_TRUE(AxisTicks(TAxisScale{0, 1, 0}).empty());
}

TEST(ChartScale, TicksRunFromMinimumToMaximumWithoutMinusZero)
{
    // From -0.3 to 0.3 in steps of 0.1 gives seven ticks. The middle one, index 3, is zero and
    // must not carry a minus sign.
    auto ticks = AxisTicks(TAxisScale{-0.3, 0.3, 0.1});
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_DOUBLE_EQ(ticks.front(), -0.3);
    EXPECT_DOUBLE_EQ(ticks.back(), 0.3);
    EXPECT_FALSE(std::signbit(ticks[3]));
}

TEST(ChartScale, DatesStepByDaysWeeksAndMonths)
{
    TDateTime jan1 = EncodeDate(2025, 1, 1);
    // 30 days in 8 steps gives 5-day steps, 89 days gives 14-day steps, and eleven months gives
    // steps of two average months, 365.25 / 12 * 2 ≈ 60.9 days.
    EXPECT_DOUBLE_EQ(CalcAxisScale(jan1, EncodeDate(2025, 1, 31), 8, true).Increment, 5);
    EXPECT_DOUBLE_EQ(CalcAxisScale(jan1, EncodeDate(2025, 3, 31), 8, true).Increment, 14);
    EXPECT_NEAR(CalcAxisScale(jan1, EncodeDate(2025, 12, 1), 8, true).Increment, 365.25 / 12 * 2, 1e-9);
    // One date: a day either side.
    TAxisScale one = CalcAxisScale(jan1, jan1, 8, true);
    EXPECT_LE(one.Minimum, jan1 - 1);
    EXPECT_GE(one.Maximum, jan1 + 1);
}

TEST(ChartScale, LabelsGoThroughTheRuntimeFormats)
{
    // Czech settings hold until the end of the test. The thousands separator is the no-break space
    // nb and the decimal separator is a comma.
    ScopedFormatSettings czech(CzechFormatSettings());
    const std::string nb = "\u00A0";
    struct {
        const char* picture;
        double value;
        std::string text;
    } values[] = {
        {"#,##0.###Kč", 1234.5, "1" + nb + "234,5Kč"},
        {"#,##0.###Kč", -30, "-30Kč"},
        {"#,##0.###Kč", 0, "0Kč"},
        {"#,##0.###Kč", -1e12, "-1" + nb + "000" + nb + "000" + nb + "000" + nb + "000Kč"},
        {"", 2.5, "2,5"},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.picture);
        EXPECT_EQ(FormatAxisValue(v.picture, v.value), v.text);
    }
    // An infinite value and a date far out of range both give empty text.
    EXPECT_EQ(FormatAxisValue("0", std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(FormatAxisDate("d.M.yyyy", EncodeDate(2002, 3, 1)), "1.3.2002");
    EXPECT_EQ(FormatAxisDate("", EncodeDate(2025, 12, 24)), "24.12.2025");
    EXPECT_EQ(FormatAxisDate("d.M.yyyy", 1e12), "");
}

} // namespace
