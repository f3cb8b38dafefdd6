// Helpers of the graphics pixel tests: bitmaps of known pixels and fixture paths.
#pragma once

#include "platform/graphics/bitmap.h"

#include <memory>
#include <string>

inline std::string FixturePath(const std::string& name)
{
    return std::string(KASOMAT_SOURCE_DIR) + "/resources/graphics/fixtures/" + name;
}

// A 24-bit bitmap filled with one colour.
inline std::unique_ptr<TBitmap> FilledBitmap(int w, int h, TColor color)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}
