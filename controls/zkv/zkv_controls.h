// TZKVGraphicControl: the base of the control set's windowless painted controls.
#pragma once

#include "platform/controls/controls.h"

class TZKVGraphicControl : public TGraphicControl {
    DECLARE_CLASS(TZKVGraphicControl, TGraphicControl)
public:
    explicit TZKVGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {}
};
