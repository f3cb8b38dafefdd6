// The clock panel's geometry and texts as plain functions: screen proportions, the 60 points of the face,
// the hands, the dot colours and the digital cells. The panel draws with these; tests check them directly.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/datetime.h"

// The screen's pixels per 100 mm each way, so that a round face stays round on pixels that are not square.
struct TClockMetrics {
    int HorzRes = 1024; // pixels across the screen
    int VertRes = 768;
    int HorzPer100mm = 400; // pixels per 100 mm
    int VertPer100mm = 400;

    static TClockMetrics Make(int HorzRes, int VertRes, int HorzSizeMm, int VertSizeMm);
    // The screen's, read once at the first clock made.
    static const TClockMetrics& Screen();

    // A horizontal length in pixels as vertical pixels of the same physical length, and back.
    int HorzToVert(int X) const;
    int VertToHorz(int Y) const;
};

// Point i of 60 on a circle of radius 8000, 6 degrees times i clockwise from 12 o'clock, x right, y down;
// the y already converted to vertical pixels.
using TClockPoints = std::array<TPoint, 60>;
TClockPoints ClockPoints(const TClockMetrics& Metrics);

// The point at index (taken modulo 60) and Percent of Radius from Centre.
TPoint ClockPoint(const TClockPoints& Points, int Index, int Radius, int Percent, TPoint Centre);

// Hand positions as point indices.
inline int HourHandIndex(int Hour, int Minute)
{
    return (Hour % 12) * 5 + Minute / 12;
}

// The hour and the minute hand: four lines from the two side points to the tip and to the tail.
enum class TClockHand { Hour, Minute };
struct THandShape {
    TPoint Side1, Side2, Tip, Tail;
};
THandShape HandShape(const TClockPoints& Points, TClockHand Hand, int Index, int Radius, TPoint Centre);
// The second hand's far end (it starts at the centre).
TPoint SecondHandTip(const TClockPoints& Points, int Second, int Radius, TPoint Centre);

// The largest rectangle of equal physical width and height centred in Inner.
TRect AnalogFaceRect(const TRect& Inner, const TClockMetrics& Metrics);

// The dots of the face and the circle they sit on.
struct TFaceLayout {
    int DotWidth = 2;
    int DotHeight = 1;
    bool Dots3D = false;
    int Radius = 0;
    TPoint Centre{};
};
TFaceLayout FaceLayout(const TRect& Face, const TClockMetrics& Metrics);

// The top-left frame colour of a 3D hour dot: every channel that is not 0 raised by 127 (modulo 256, 192
// becomes 255); clHighlight when a channel ends at 255.
TColor LighterColor(TColor Color);

// The digital face: one cell per digit and separator character, then the am/pm suffix (with its blank).
struct TDigitalText {
    std::vector<std::string> Cells;
    std::string Suffix;
    // Where the minute and the second cells start.
    size_t MinuteCell = 0;
    size_t SecondCell = 0; // == Cells.size() without seconds
};
// Time of day; the locale's time separator and am/pm strings from FormatSettings.
TDigitalText DigitalClockText(TDateTime Time, bool ShowSeconds, bool TwelveHour, bool LeadingZero);
