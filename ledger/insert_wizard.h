// TFrmPruvodce: the insert wizard (its pages come with their step).
#pragma once

#include "platform/controls/forms.h"

class TFrmPruvodce : public TForm {
    DECLARE_CLASS(TFrmPruvodce, TForm)
public:
    explicit TFrmPruvodce(TComponent* AOwner);
};

extern TFrmPruvodce* FrmPruvodce;
