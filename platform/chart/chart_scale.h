// Axis arithmetic of the chart: readable ranges and steps for a span of values, the ticks inside a range,
// and the label texts of values and dates. Portable: no window, no device context.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A range with a step: Minimum and Maximum are whole multiples of Increment, Increment is 1, 2 or 5 times
// a power of ten (for dates: 1, 2, 5, 7, 14 days or whole months of 30.4 days), and Increment > 0 always.
struct TAxisScale {
    double Minimum = 0;
    double Maximum = 1;
    double Increment = 0.2;
    bool operator==(const TAxisScale&) const = default;
};

// The smallest readable step that divides Span into at most MaxSteps steps (MaxSteps < 1 counts as 1).
double NiceIncrement(double Span, int MaxSteps);
double NiceDateIncrement(double SpanDays, int MaxSteps);

// A readable range around Min..Max. A zero span (one point, all values equal) opens around the value;
// values that are not finite or a reversed pair count as an empty range 0..1.
TAxisScale CalcAxisScale(double Min, double Max, int MaxSteps, bool DateTime = false);

// The tick values from Minimum to Maximum (at most a few hundred, whatever the scale holds).
std::vector<double> AxisTicks(const TAxisScale& Scale);

// A value's label: the picture through FormatFloat (an empty picture gives the shortest text of the value);
// a date's label through FormatDateTime (an empty format gives the locale's short date).
std::string FormatAxisValue(std::string_view Picture, double Value);
std::string FormatAxisDate(std::string_view Format, double Value);
