// The control set's shared painters: gradient, frame, 3-D text, texture and brush fills on a device context.
#pragma once

#include <string>

#include "controls/zkv/paint_objects.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/winapi.h"

// Plays shapes onto a device context (pen and brush in the shape's colour, 1-pixel solid pen).
class TZKVShapePlayer {
public:
    explicit TZKVShapePlayer(HDC DC);
    ~TZKVShapePlayer();
    TZKVShapePlayer(const TZKVShapePlayer&) = delete;
    TZKVShapePlayer& operator=(const TZKVShapePlayer&) = delete;
    void operator()(const TZKVShape& Shape);

private:
    HDC dc_;
    HGDIOBJ oldPen_, oldBrush_;
    int oldRop_;
};

// The gradient over (0, 0, W, H) of DC, computed afresh into an off-screen bitmap and copied at (0, 0).
// Forward puts the begin colour first.
void PaintGradient(HDC DC, const TZKVGradient& Gradient, int W, int H, bool Forward);
// The texture over (0, 0, W, H); an empty image paints nothing, and isCenter leaves the rest as it was.
void PaintTexture(HDC DC, const TZKVTexture& Texture, int W, int H);
// The brush pattern (its style in its colour) on white, or on Solid when Solid is not clNone.
void PaintBrushFill(HDC DC, const TZKVBrushFill& Brush, TColor Solid, int W, int H);
void PaintSolid(HDC DC, TColor Color, int W, int H);
// The frame's rings around R; returns the rectangle inside them.
TRect DrawFrame(const TZKVFrame& Frame, TCanvas* Canvas, TRect R);
// Text in the 3-D style, drawn with DrawText and Flags (plus no clipping) in the canvas's font.
void DrawText3D(const TZKVFont3D& Font3D, TCanvas* Canvas, const std::string& Text, TRect R, bool Enabled,
                UINT Flags);
