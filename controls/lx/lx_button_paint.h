// Drawing routines the label, the speed button and the image pop-up menu share beyond the library's
// bitmap helpers: text through the API on a canvas, the grey of a flat button, access keys removed.
#pragma once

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
// The grey a flat button shows for a colour: level (77 R + 150 G + 29 B) / 256 in all three channels.
TColor GrayOf(TColor Color);
// Every "&" marking an access key removed ("&&" stays one "&").
std::string StripHotkey(const std::string& Caption);
// A copy of Source with its TransparentColor pixels white: the embossing routine takes white as background.
std::unique_ptr<TBitmap> OnWhite(TBitmap* Source, TColor TransparentColor);

} // namespace LxPaint
