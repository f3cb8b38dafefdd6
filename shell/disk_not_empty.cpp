// TFrmNeniVolno: three answers, each of which closes the question.
#include "shell/disk_not_empty.h"

#include "shell/desktop_look.h"

TFrmNeniVolno::TFrmNeniVolno(TComponent* AOwner) : TForm(AOwner) {}

void TFrmNeniVolno::Publish(TPublisher<TFrmNeniVolno>& p)
{
    p.Method("FormCreate", &TFrmNeniVolno::FormCreate);
    p.Method("PokracovatClick", &TFrmNeniVolno::PokracovatClick);
    p.Method("VymazatClick", &TFrmNeniVolno::VymazatClick);
    p.Method("StornovatClick", &TFrmNeniVolno::StornovatClick);
}

// The question takes the program's gradient caption as soon as it is created.
void TFrmNeniVolno::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
}

void TFrmNeniVolno::PokracovatClick(TObject*)
{
    // Pokračovat and Vymazat each set their own flag and close with mrOk. Since both give the same
    // result, a caller tells them apart by the flags.
    pokracovat_ = true;
    SetModalResult(mrOk);
}

void TFrmNeniVolno::VymazatClick(TObject*)
{
    vymazat_ = true;
    SetModalResult(mrOk);
}

void TFrmNeniVolno::StornovatClick(TObject*)
{
    // Stornovat closes with mrCancel. Leaving the dialog by its close box sets no flag at all.
    vymazat_ = false;
    SetModalResult(mrCancel);
}

IMPLEMENT_CLASS(TFrmNeniVolno)
