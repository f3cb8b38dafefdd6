// ColorToRGB over the system's colour table.
#include "graphics/colors.h"

#include "rtl/winapi.h"

int32_t ColorToRGB(TColor color)
{
    if (color < 0) return static_cast<int32_t>(GetSysColor(color & 0xFF));
    return color & 0x00FFFFFF;
}
