// TFrmHeslo: compares the typed password with the coded "Pas" setting; any way out but the right password
// (wrong text, Storno, Esc, the close box) ends with mrCancel.
#include "shell/password_prompt.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/stdctrls.h"
#include "shell/main_window.h"

TFrmHeslo* FrmHeslo = nullptr;

TFrmHeslo::TFrmHeslo(TComponent* AOwner) : TForm(AOwner) {}

void TFrmHeslo::Publish(TPublisher<TFrmHeslo>& p)
{
    p.Method("FormCreate", &TFrmHeslo::FormCreate);
    p.Method("OKClick", &TFrmHeslo::OKClick);
    p.Method("StornoClick", &TFrmHeslo::StornoClick);
}

void TFrmHeslo::Loaded()
{
    TForm::Loaded();
    Heslo = dynamic_cast<TEdit*>(FindComponent("Heslo"));
    if (!Heslo)
        throw EComponentError("Heslo: chybí součást Heslo");
}

void TFrmHeslo::FormCreate(TObject*)
{
    if (Hlavni_Formular && Hlavni_Formular->INISet) {
        gradientCaption_ = Hlavni_Formular->INISet->ReadBool("GradientCaption1");
        gradientColor_ = Hlavni_Formular->INISet->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

void TFrmHeslo::OKClick(TObject*)
{
    const bool right =
        Hlavni_Formular && Hlavni_Formular->INISet && Heslo->Text() == Hlavni_Formular->INISet->ReadCoded("Pas");
    SetModalResult(right ? mrOk : mrCancel);
}

void TFrmHeslo::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}
IMPLEMENT_CLASS(TFrmHeslo)
