// Axis arithmetic of the chart.
#include "platform/chart/chart_scale.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Past this many ticks a scale is cut short: more could never be drawn apart.
constexpr int kMaxTicks = 400;
// Below this part of the values' size a step is lost in rounding.
constexpr double kRelativeFloor = 1e-12;

double Magnitude(double v)
{
    return std::pow(10.0, std::floor(std::log10(v)));
}

} // namespace

double NiceIncrement(double Span, int MaxSteps)
{
    MaxSteps = std::max(MaxSteps, 1);
    if (!std::isfinite(Span) || Span <= 0)
        return 1;
    double raw = Span / MaxSteps;
    double mag = Magnitude(raw);
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * mag >= raw * (1 - 1e-9))
            return m * mag;
    return 10 * mag;
}

double NiceDateIncrement(double SpanDays, int MaxSteps)
{
    MaxSteps = std::max(MaxSteps, 1);
    if (!std::isfinite(SpanDays) || SpanDays <= 0)
        return 1;
    double raw = SpanDays / MaxSteps;
    if (raw < 1)
        return NiceIncrement(SpanDays, MaxSteps); // parts of a day
    for (double d : {1.0, 2.0, 5.0, 7.0, 14.0})
        if (d >= raw)
            return d;
    constexpr double kMonth = 365.25 / 12;
    for (double m : {1.0, 2.0, 3.0, 6.0, 12.0})
        if (m * kMonth >= raw)
            return m * kMonth;
    return NiceIncrement(raw / 365.25, 1) * 365.25;
}

TAxisScale CalcAxisScale(double Min, double Max, int MaxSteps, bool DateTime)
{
    if (!std::isfinite(Min) || !std::isfinite(Max) || Min > Max)
        return {};
    if (Min == Max) {
        // One value: open the range around it, by a tenth of its size (a day for dates, 1 around zero).
        double half = DateTime ? 1 : (Min == 0 ? 1 : std::abs(Min) / 10);
        const double limit = std::numeric_limits<double>::max();
        Min = std::max(Min - half, -limit);
        Max = std::min(Max + half, limit);
    }
    // Halves keep the span finite for values near the largest double.
    double span = Max / 2 - Min / 2;
    double inc = 0;
    if (std::isfinite(span * 2))
        inc = DateTime ? NiceDateIncrement(span * 2, MaxSteps) : NiceIncrement(span * 2, MaxSteps);
    else
        inc = NiceIncrement(span, std::max(1, MaxSteps / 2));
    if (!std::isfinite(inc) || inc <= 0)
        inc = 1;
    double floor = std::max(std::abs(Min), std::abs(Max)) * kRelativeFloor;
    if (inc < floor)
        inc = NiceIncrement(floor, 1);
    TAxisScale s;
    s.Increment = inc;
    s.Minimum = std::floor(Min / inc) * inc;
    s.Maximum = std::ceil(Max / inc) * inc;
    if (!std::isfinite(s.Minimum) || !std::isfinite(s.Maximum)) {
        s.Minimum = Min;
        s.Maximum = Max;
    }
    if (s.Maximum <= s.Minimum)
        s.Maximum = s.Minimum + inc;
    return s;
}

std::vector<double> AxisTicks(const TAxisScale& Scale)
{
    std::vector<double> ticks;
    if (!(Scale.Increment > 0) || !std::isfinite(Scale.Minimum) || !std::isfinite(Scale.Maximum))
        return ticks;
    double eps = Scale.Increment * 1e-6;
    for (int i = 0; i <= kMaxTicks; ++i) {
        double v = Scale.Minimum + i * Scale.Increment;
        if (v > Scale.Maximum + eps)
            break;
        if (std::abs(v) < eps)
            v = 0; // no "-0" labels
        ticks.push_back(v);
    }
    return ticks;
}

std::string FormatAxisValue(std::string_view Picture, double Value)
{
    if (!std::isfinite(Value))
        return {};
    return Picture.empty() ? FloatToStr(Value) : FormatFloat(Picture, Value);
}

std::string FormatAxisDate(std::string_view Format, double Value)
{
    // Outside the calendar's years 1..9999 a date has no text.
    if (!std::isfinite(Value) || Value < -693593 || Value > 2958465)
        return {};
    return FormatDateTime(Format.empty() ? std::string_view(FormatSettings.ShortDateFormat) : Format, Value);
}
