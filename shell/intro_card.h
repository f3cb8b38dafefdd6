// TForm45: the intro card shown before a tool window (its pictures and timer come with their step).
#pragma once

#include "platform/controls/forms.h"

class TForm45 : public TForm {
    DECLARE_CLASS(TForm45, TForm)
public:
    explicit TForm45(TComponent* AOwner);
};

extern TForm45* Form45;
