// ZKVMulDiv off Windows: the same arithmetic as the system's.
#include "controls/zkv/paint_geometry.h"

int ZKVMulDiv(int a, int b, int c) { return PortableMulDiv(a, b, c); }
