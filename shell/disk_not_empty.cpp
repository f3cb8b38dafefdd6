// TFrmNeniVolno: three answers, each of which closes the question.
#include "shell/disk_not_empty.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "shell/main_window.h"

TFrmNeniVolno::TFrmNeniVolno(TComponent* AOwner) : TForm(AOwner) {}

void TFrmNeniVolno::Publish(TPublisher<TFrmNeniVolno>& p)
{
    p.Method("FormCreate", &TFrmNeniVolno::FormCreate);
    p.Method("PokracovatClick", &TFrmNeniVolno::PokracovatClick);
    p.Method("VymazatClick", &TFrmNeniVolno::VymazatClick);
    p.Method("StornovatClick", &TFrmNeniVolno::StornovatClick);
}

void TFrmNeniVolno::FormCreate(TObject*)
{
    if (Hlavni_Formular && Hlavni_Formular->INISet)
        ApplyGradientCaptionSettings(this, Hlavni_Formular->INISet->ReadBool("GradientCaption1"),
                                     Hlavni_Formular->INISet->ReadInteger("GradientColor"));
}

void TFrmNeniVolno::PokracovatClick(TObject*)
{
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
    vymazat_ = false;
    SetModalResult(mrCancel);
}

IMPLEMENT_CLASS(TFrmNeniVolno)
