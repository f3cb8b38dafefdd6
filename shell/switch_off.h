// TSwitchOffDialog: the switch-off question, and the switch-off of the computer from the desktop.
#pragma once

#include "platform/controls/forms.h"

class THlavni_Formular;

class TSwitchOffDialog : public TForm {
    DECLARE_CLASS(TSwitchOffDialog, TForm)
public:
    explicit TSwitchOffDialog(TComponent* AOwner);
    static void Publish(TPublisher<TSwitchOffDialog>& p);

    void FormCreate(TObject* Sender);
    void AnoClick(TObject* Sender);
    void NeClick(TObject* Sender);
};

// "Vypnout ": the main window greyed by its overlay while the question is up; on "Ano" the wait panel and the
// exit component's shutdown without a further question. A shutdown Windows refuses is reported and the program
// goes on. True when Windows took the request (the application is then ending).
bool SwitchOffComputer(THlavni_Formular* Main);
