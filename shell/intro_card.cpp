// TForm45: the intro card shown before a tool window (its pictures and timer come with their step).
#include "shell/intro_card.h"

TForm45* Form45 = nullptr;

TForm45::TForm45(TComponent* AOwner) : TForm(AOwner) {}

IMPLEMENT_CLASS(TForm45)
