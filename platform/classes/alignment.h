// Horizontal placement of a text: shared by controls and by the data layer's fields.
#pragma once

#include "platform/classes/typinfo.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
DECLARE_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
