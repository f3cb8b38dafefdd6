// The control set's paint arithmetic as pure functions: gradient steps and shapes, frame rings, 3-D text
// passes and texture placement. The painters turn these into GDI calls; tests record them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/classes/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"

enum TZKVFillStyle {
    Circle,
    Horizontal,
    Vertical,
    LeftBottom,
    RoundMiddle,
    SquareMiddle,
    Spectral,
    DoppelFlash,
    Singleflash,
    MiddleHBar,
    MiddleVBar,
    VerticalDoppelBar,
    HorizontalDoppelBar
};
DECLARE_ENUM_NAMES(TZKVFillStyle, "Circle", "Horizontal", "Vertical", "LeftBottom", "RoundMiddle", "SquareMiddle",
                   "Spectral", "DoppelFlash", "Singleflash", "MiddleHBar", "MiddleVBar", "VerticalDoppelBar",
                   "HorizontalDoppelBar")

enum TZKVFrameStyle {
    frameSolid,
    frameRaised,
    frameLowered,
    frameNone,
    frameFramedUp,
    frameFramedDown,
    framePanelUp,
    framePanelDown,
    frameLightBordered
};
DECLARE_ENUM_NAMES(TZKVFrameStyle, "frameSolid", "frameRaised", "frameLowered", "frameNone", "frameFramedUp",
                   "frameFramedDown", "framePanelUp", "framePanelDown", "frameLightBordered")

enum TZKVStyle3D { fontRaised, fontInset, fontOnlyShadow, fontOnlyHighlight, fontOutLineShadow };
DECLARE_ENUM_NAMES(TZKVStyle3D, "fontRaised", "fontInset", "fontOnlyShadow", "fontOnlyHighlight", "fontOutLineShadow")

enum TZKVRepeat { repeatOnShadow, repeatOnHighLight, repeatNone };
DECLARE_ENUM_NAMES(TZKVRepeat, "repeatOnShadow", "repeatOnHighLight", "repeatNone")

enum TZKVImageStyle { isTile, isCenter, isStretched };
DECLARE_ENUM_NAMES(TZKVImageStyle, "isTile", "isCenter", "isStretched")

// The settings file's gradient style numbers (the settings dialog's table), which are not the enumeration's
// order: 0 Horizontal, 1 Vertical, 2 Circle, 3 DoppelFlash ... False for a number outside 0..12.
bool FillStyleFromSetting(int Value, TZKVFillStyle& Style);
int FillStyleToSetting(TZKVFillStyle Style);

// a * b / c rounded to the nearest integer, halves away from zero; -1 for c = 0 or a result beyond 32 bits.
// The Windows build calls the system's MulDiv; PortableMulDiv is the same arithmetic without it.
int ZKVMulDiv(int a, int b, int c);
int PortableMulDiv(int a, int b, int c);

// One drawing primitive. Fill covers the whole area; Line runs from (X1, Y1) to (X2, Y2) without its end
// point; Rectangle and Ellipse take their corners as given (possibly reversed) and are drawn with a pen and
// a brush of the same colour. Colours are plain RGB values.
struct TZKVShape {
    enum Kind { Fill, Line, Rectangle, Ellipse };
    Kind kind = Fill;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TColor color = 0;
    bool operator==(const TZKVShape&) const = default;
};
using TZKVShapeSink = std::function<void(const TZKVShape&)>;

// The gradient's colours in drawing order: begin, the ones in between, end (reversed when not Forward).
std::vector<TColor> GradientColorList(TColor Begin, const std::vector<TColor>& Inbetween, TColor End, bool Forward);
// Step j of N between C1 and C2 per channel: C1 + MulDiv(J, C2 - C1, N - 1); the mirror step counts from
// the other end. A channel that comes out 0 in the step colour is drawn as 1.
TColor ZKVGradientStepColor(TColor C1, TColor C2, int J, int N);
TColor GradientMirrorColor(TColor C1, TColor C2, int J, int N);
// Every shape of a gradient over W x H with N steps per colour pair, in drawing order, starting with the fill
// in the first colour. Colors holds at least two plain RGB values; N lies in 2..255.
void GradientShapes(TZKVFillStyle Style, const std::vector<TColor>& Colors, int N, int W, int H,
                    const TZKVShapeSink& Sink);

// The thickness a frame style takes from the rectangle it surrounds.
int FrameThickness(TZKVFrameStyle Style, int Width, int Offset);
// The lines of a frame around R (plain RGB or clNone colours: a clNone edge is left out). Returns the
// rectangle inside the rings drawn.
struct TZKVFrameColors {
    TColor highlight, shadow, solid;
};
TRect FrameLines(TZKVFrameStyle Style, int Width, int Offset, const TZKVFrameColors& Colors, TRect R,
                 const TZKVShapeSink& Sink);

// One text pass: the text drawn into Rect in Color (a colour value as given, system colours included).
struct TZKVTextPass {
    TRect rect;
    TColor color = 0;
    bool operator==(const TZKVTextPass&) const = default;
};
struct TZKVFont3DValues {
    bool threeDimensional = true;
    TZKVStyle3D style = fontInset;
    int offset = 1;
    TZKVRepeat repetition = repeatNone;
    TColor repetitionColor = clBlack;
    int repetitionWidth = 0;
    TColor shadow = clBtnShadow;
    TColor highlight = clBtnHighlight;
};
std::vector<TZKVTextPass> Font3DPasses(const TZKVFont3DValues& Font3D, TColor FontColor, TRect R, bool Enabled);

// Where a texture image of IW x IH goes in an area of W x H: one rectangle per copy.
std::vector<TRect> TexturePlacement(TZKVImageStyle Style, int IW, int IH, int W, int H);
