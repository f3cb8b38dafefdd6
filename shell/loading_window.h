// TFormLoad: the loading window shown while the long-lived modules and forms are created.
#pragma once

#include "controls/misc/al_progress_bar.h"
#include "controls/misc/gauge95.h"
#include "platform/controls/forms.h"

class TImage;
class TZKVLabel;

class TFormLoad : public TForm {
    DECLARE_CLASS(TFormLoad, TForm)
public:
    explicit TFormLoad(TComponent* AOwner);

    TImage* Obrazek = nullptr; // the picture, a resource of the program ("LOADING_PICTURE")
    TZKVLabel* VerzePg = nullptr;
    // The gradient progress bar and the box gauge hidden under it.
    TALProgressBar* Gauge2 = nullptr;
    TGauge95* Gauge = nullptr;

    // One progress step: the bar and the hidden gauge both advance by 1, and the window shows it at once.
    void Krok();

protected:
    void Loaded() override;
    // Shown centred and on top but never activated: such a popup stays out of the window manager's hands
    // (Wine maps it unmanaged), so hiding it does not wait for a window manager to withdraw it.
    void UpdateShowing() override;
};
