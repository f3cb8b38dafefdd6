// TSporic: the program's own screen saver, a full-screen star field.
#pragma once

#include "platform/controls/forms.h"

class TKRBStar;

// A borderless, stay-on-top, maximised black window filled by the star field and framed by four black bevels.
// A click or a double click on the stars, or the popup menu's "Konec Spořiče", closes it.
class TSporic : public TForm {
    DECLARE_CLASS(TSporic, TForm)
public:
    explicit TSporic(TComponent* AOwner);
    static void Publish(TPublisher<TSporic>& p);

    TKRBStar* Hvezdy = nullptr;

    void KonecClick(TObject* Sender);

protected:
    void Loaded() override;
};
