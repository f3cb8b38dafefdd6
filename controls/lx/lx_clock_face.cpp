// The clock panel's geometry and texts.
#include "controls/lx/lx_clock_face.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"

namespace {

// The 60 points at radius 8000 before the vertical conversion.
constexpr TClockPoints RawPoints = {{
    {0, -7999},     {836, -7956},   {1663, -7825},  {2472, -7608},  {3253, -7308},  {3999, -6928},  {4702, -6472},
    {5353, -5945},  {5945, -5353},  {6472, -4702},  {6928, -4000},  {7308, -3253},  {7608, -2472},  {7825, -1663},
    {7956, -836},   {8000, 0},      {7956, 836},    {7825, 1663},   {7608, 2472},   {7308, 3253},   {6928, 4000},
    {6472, 4702},   {5945, 5353},   {5353, 5945},   {4702, 6472},   {3999, 6928},   {3253, 7308},   {2472, 7608},
    {1663, 7825},   {836, 7956},    {0, 7999},      {-836, 7956},   {-1663, 7825},  {-2472, 7608},  {-3253, 7308},
    {-4000, 6928},  {-4702, 6472},  {-5353, 5945},  {-5945, 5353},  {-6472, 4702},  {-6928, 3999},  {-7308, 3253},
    {-7608, 2472},  {-7825, 1663},  {-7956, 836},   {-7999, 0},     {-7956, -836},  {-7825, -1663}, {-7608, -2472},
    {-7308, -3253}, {-6928, -4000}, {-6472, -4702}, {-5945, -5353}, {-5353, -5945}, {-4702, -6472}, {-3999, -6928},
    {-3253, -7308}, {-2472, -7608}, {-1663, -7825}, {-836, -7956},
}};

// Maps any index, negative ones too, into 0..59; C++ % keeps the sign of the dividend, so the +60
// and second % are needed: -1 gives ((-1 % 60) + 60) % 60 = 59, and 75 gives 15.
int Wrap60(int i)
{
    return ((i % 60) + 60) % 60;
}

// Counts UTF-8 code points by counting every byte that is not a continuation byte (bit pattern
// 10xxxxxx), so a multi-byte character counts once.
size_t CodePoints(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

// ---- metrics ----

TClockMetrics TClockMetrics::Make(int HorzRes, int VertRes, int HorzSizeMm, int VertSizeMm)
{
    TClockMetrics m;
    // Every field is floored at 1, so FaceLayout's division by HorzRes and the MulDiv ratios below
    // never divide by zero.
    m.HorzRes = std::max(HorzRes, 1);
    m.VertRes = std::max(VertRes, 1);
    // For example, 1024 pixels across 320 mm gives MulDiv(1024, 100, 320) = 320 pixels per 100 mm.
    m.HorzPer100mm = std::max(MulDiv(m.HorzRes, 100, std::max(HorzSizeMm, 1)), 1);
    m.VertPer100mm = std::max(MulDiv(m.VertRes, 100, std::max(VertSizeMm, 1)), 1);
    return m;
}

const TClockMetrics& TClockMetrics::Screen()
{
    // The lambda runs only at the first call; later calls return the same metrics even if the
    // display changes afterwards.
    static const TClockMetrics metrics = [] {
        HDC dc = GetDC(nullptr);
        TClockMetrics m = Make(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, HORZSIZE),
                               GetDeviceCaps(dc, VERTSIZE));
        ReleaseDC(nullptr, dc);
        return m;
    }();
    return metrics;
}

int TClockMetrics::HorzToVert(int X) const
{
    // Scales by the ratio of vertical to horizontal density: with 400 and 300 pixels per 100 mm, X
    // = 100 becomes 75.
    return MulDiv(X, VertPer100mm, HorzPer100mm);
}
int TClockMetrics::VertToHorz(int Y) const
{
    return MulDiv(Y, HorzPer100mm, VertPer100mm);
}

// ---- points and hands ----

TClockPoints ClockPoints(const TClockMetrics& Metrics)
{
    TClockPoints points = RawPoints;
    for (TPoint& p : points)
        p.Y = Metrics.HorzToVert(p.Y);
    return points;
}

TPoint ClockPoint(const TClockPoints& Points, int Index, int Radius, int Percent, TPoint Centre)
{
    // Wrap60 lets callers pass offsets such as Index + 45 without wrapping them first.
    const TPoint& p = Points[static_cast<size_t>(Wrap60(Index))];
    // The raw points have length 8000, so each coordinate is scaled to length: Radius 100 and
    // Percent 80 give length 80, and point 15 (8000, 0) lands at Centre.X + 80.
    int length = MulDiv(Radius, Percent, 100);
    return Point(Centre.X + MulDiv(p.X, length, 8000), Centre.Y + MulDiv(p.Y, length, 8000));
}

THandShape HandShape(const TClockPoints& Points, TClockHand Hand, int Index, int Radius, TPoint Centre)
{
    bool hour = Hand == TClockHand::Hour;
    THandShape s;
    // The side points lie 15 indices (90 degrees) either side of the hand and the tail 30 indices
    // opposite; the hour hand is wider (7 %) and shorter (tip 60 %, tail 15 %) than the minute
    // hand (5 %, 80 %, 20 %).
    s.Side1 = ClockPoint(Points, Index + 15, Radius, hour ? 7 : 5, Centre);
    s.Side2 = ClockPoint(Points, Index + 45, Radius, hour ? 7 : 5, Centre);
    s.Tip = ClockPoint(Points, Index, Radius, hour ? 60 : 80, Centre);
    s.Tail = ClockPoint(Points, Index + 30, Radius, hour ? 15 : 20, Centre);
    return s;
}

TPoint SecondHandTip(const TClockPoints& Points, int Second, int Radius, TPoint Centre)
{
    return ClockPoint(Points, Second, Radius, 80, Centre);
}

// ---- face layout ----

TRect AnalogFaceRect(const TRect& Inner, const TClockMetrics& Metrics)
{
    int w = std::max(Inner.Width(), 0);
    int h = std::max(Inner.Height(), 0);
    // The width is limited both by Inner's width and by its height in horizontal pixels; the
    // height is then derived back from that width, so both sides have the same physical length,
    // and the leftover space is split evenly on both sides.
    int faceW = std::min(w, Metrics.VertToHorz(h));
    int faceH = std::min(h, Metrics.HorzToVert(faceW));
    int left = Inner.Left + (w - faceW) / 2;
    int top = Inner.Top + (h - faceH) / 2;
    return Rect(left, top, left + faceW, top + faceH);
}

TFaceLayout FaceLayout(const TRect& Face, const TClockMetrics& Metrics)
{
    TFaceLayout l;
    // The dot grows with the face's share of the screen width: a 512-pixel face on a 1024-pixel
    // screen gives 512 * 25 / 1024 = 12.
    l.DotWidth = std::max(Face.Width() * 25 / Metrics.HorzRes, 2);
    l.DotHeight = std::max(Metrics.HorzToVert(l.DotWidth), 1);
    l.Dots3D = l.DotWidth >= 3 && l.DotHeight >= 2;
    TRect r = Face;
    r.Left += l.DotHeight / 2;
    r.Right -= l.DotHeight / 2;
    r.Top += l.DotWidth / 2;
    r.Bottom -= l.DotWidth / 2;
    // The radius comes from the inset width alone, because AnalogFaceRect already made the height
    // physically equal.
    l.Radius = std::max(r.Width() / 2, 0);
    l.Centre = Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    return l;
}

TColor LighterColor(TColor Color)
{
    int32_t rgb = ColorToRGB(Color);
    int channels[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
    bool full = false;
    for (int& c : channels) {
        // For example, 65 becomes 192 and is then raised to 255, 128 becomes 255, 200 wraps to 71,
        // and 0 stays 0; any channel ending at 255 makes the result clHighlight.
        if (c != 0)
            c = (c + 127) % 256;
        if (c == 192)
            c = 255;
        full = full || c == 255;
    }
    if (full)
        return clHighlight;
    return RGBColor(channels[0], channels[1], channels[2]);
}

// ---- digital ----

TDigitalText DigitalClockText(TDateTime Time, bool ShowSeconds, bool TwelveHour, bool LeadingZero)
{
    std::string format = LeadingZero ? "hh:mm" : "h:mm";
    if (ShowSeconds)
        format += ":ss";
    if (TwelveHour)
        format += " ampm";
    std::string text = FormatDateTime(format, Time);

    int hour, minute, second, msec;
    DecodeTime(Time, hour, minute, second, msec);
    int shownHour = hour;
    if (TwelveHour) {
        shownHour %= 12;
        if (shownHour == 0)
            shownHour = 12;
    }
    // A separator of several characters takes that many cells.
    size_t separator = CodePoints(FormatSettings.TimeSeparator);
    // For example, 9:05 without a leading zero has 1 hour cell, so MinuteCell is 1 + 1 = 2.
    size_t hourCells = (shownHour < 10 && !LeadingZero) ? 1 : 2;

    TDigitalText result;
    // With "hh:mm:ss" and ":": MinuteCell 3, then 5 cells, SecondCell 6, and 8 cells in all.
    result.MinuteCell = hourCells + separator;
    size_t cells = result.MinuteCell + 2;
    result.SecondCell = ShowSeconds ? cells + separator : cells;
    if (ShowSeconds)
        cells = result.SecondCell + 2;
    size_t i = 0;
    // Takes one code point per cell up to the counted cells; whatever is left, such as the blank
    // and the am/pm text, becomes Suffix.
    while (i < text.size() && result.Cells.size() < cells) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        result.Cells.push_back(text.substr(i, n));
        i += n;
    }
    result.Suffix = text.substr(i);
    return result;
}
