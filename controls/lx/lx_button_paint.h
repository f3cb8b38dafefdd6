// Drawing routines the label, the speed button and the image pop-up menu share: text cut to a width,
// embossed and greyed bitmaps, the checker brush, the foreground test and a banded gradient.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/winapi.h"

namespace LxPaint {

// The canvas's DC with its font selected, for drawing text on it with the API.
HDC TextDC(TCanvas* Canvas);
// DrawTextW over UTF-8 text; returns the height DrawText gives.
int DrawTextUtf8(HDC DC, const std::string& Text, TRect& R, UINT Flags);
// Text cut from the right until, followed by "...", it is no wider than MaxWidth; "..." at the least.
std::string MinimizeText(const std::string& Text, const std::function<int(const std::string&)>& Width, int MaxWidth);
// True when the active window belongs to the calling thread.
bool IsForegroundTask();
// An 8 x 8 checker: Color2 where x + y is even, Color1 elsewhere.
std::unique_ptr<TBitmap> CreateTwoColorsBrush(TColor Color1, TColor Color2);
// Source's shape embossed on BackColor: every pixel of the picture that is neither TransparentColor nor light
// is drawn in Highlight one pixel right and down (when DrawHighlight), then in Shadow in place.
std::unique_ptr<TBitmap> CreateDisabledBitmap(TBitmap* Source, TColor TransparentColor, TColor BackColor,
                                              TColor Highlight, TColor Shadow, bool DrawHighlight);
// The grey a flat button shows for a colour: level (77 R + 150 G + 29 B) / 256 in all three channels.
TColor GrayOf(TColor Color);
// Top to bottom in Bands steps from StartColor to EndColor.
void GradientFillRect(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Bands);
// Every "&" marking an access key removed ("&&" stays one "&").
std::string StripHotkey(const std::string& Caption);
// Bitmap Source laid on Dest at (X, Y) with the pixels of TransparentColor left out.
void DrawTransparent(HDC Dest, int X, int Y, TBitmap* Source, TColor TransparentColor);

}  // namespace LxPaint
