// ZKVMulDiv on Windows: the system's own rounding.
#include "controls/zkv/paint_geometry.h"
#include "platform/rtl/winapi.h"

int ZKVMulDiv(int a, int b, int c) { return MulDiv(a, b, c); }
