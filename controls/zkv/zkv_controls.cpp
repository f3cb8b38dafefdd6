// TZKVGraphicControl: the base of the control set's windowless painted controls.
#include "controls/zkv/zkv_controls.h"

IMPLEMENT_CLASS(TZKVGraphicControl)
