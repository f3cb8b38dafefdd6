// TFormLoad: the loading window and its progress over the start-up steps.
#include "shell/loading_window.h"

#include "controls/comctrls.h"
#include "controls/stdctrls.h"

TFormLoad::TFormLoad(TComponent* AOwner) : TForm(AOwner) {}

void TFormLoad::Loaded()
{
    TForm::Loaded();
    VerzePg = dynamic_cast<TLabel*>(FindComponent("VerzePg"));
    Gauge2 = dynamic_cast<TProgressBar*>(FindComponent("Gauge2"));
    Gauge = dynamic_cast<TProgressBar*>(FindComponent("Gauge"));
    if (!VerzePg || !Gauge2 || !Gauge)
        throw EComponentError("Okno načítání: chybí součásti");
}

void TFormLoad::Krok()
{
    Gauge2->SetPosition(Gauge2->Position() + 1);
    Gauge->SetPosition(Gauge->Position() + 1);
    Update();
}
IMPLEMENT_CLASS(TFormLoad)
