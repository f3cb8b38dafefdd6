// Test support: paints a window-less control into a bitmap of its size so its pixels can be read.
#pragma once

#include <memory>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

inline std::unique_ptr<TBitmap> PaintToBitmap(TControl* Control)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(Control->Width(), Control->Height());
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()));
    return bmp;
}

// A colour as it reads back from a 24-bit bitmap.
inline TColor Rgb(TColor Color) { return ColorToRGB(Color); }
