// ColorToRGB over the system's colour table.
#include "platform/graphics/colors.h"

#include "platform/rtl/winapi.h"

int32_t ColorToRGB(TColor color)
{
    if (color < 0)
        return static_cast<int32_t>(GetSysColor(color & 0xFF));
    return color & 0x00FFFFFF;
}
