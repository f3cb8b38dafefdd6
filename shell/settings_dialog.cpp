// TForm11: the settings dialog, created at start and kept for the run.
#include "shell/settings_dialog.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "shell/main_window.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(TComponent* AOwner) : TForm(AOwner) {}

void TForm11::Publish(TPublisher<TForm11>& p)
{
    p.Method("FormCreate", &TForm11::FormCreate);
    p.Method("INISetError", &TForm11::INISetError);
}

void TForm11::Loaded()
{
    TForm::Loaded();
    INISet = dynamic_cast<TZKVINIEntry*>(FindComponent("INISet"));
    if (!INISet)
        throw EComponentError("Nastavení: chybí součást INISet");
}

void TForm11::FormCreate(TObject*)
{
    if (Hlavni_Formular && Hlavni_Formular->INISet) {
        gradientCaption_ = Hlavni_Formular->INISet->ReadBool("GradientCaption1");
        gradientColor_ = Hlavni_Formular->INISet->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

void TForm11::INISetError(TObject*) {}

IMPLEMENT_CLASS(TForm11)
