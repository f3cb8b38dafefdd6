// TZKVComponent: the common ancestor of the control set's non-visual components.
#include "controls/zkv/zkv_classes.h"

IMPLEMENT_CLASS(TZKVComponent)
