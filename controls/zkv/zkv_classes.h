// TZKVComponent: the common ancestor of the control set's non-visual components.
#pragma once

#include "classes/component.h"
#include "classes/typinfo.h"

class TZKVComponent : public TComponent {
    DECLARE_CLASS(TZKVComponent, TComponent)
public:
    explicit TZKVComponent(TComponent* AOwner) : TComponent(AOwner) {}
};
