// TFrmHeslo: the start-up password prompt.
#pragma once

#include "platform/controls/forms.h"

class TEdit;

class TFrmHeslo : public TForm {
    DECLARE_CLASS(TFrmHeslo, TForm)
public:
    explicit TFrmHeslo(TComponent* AOwner);
    static void Publish(TPublisher<TFrmHeslo>& p);

    TEdit* Heslo = nullptr;

    void FormCreate(TObject* Sender);
    // OK (and Enter): mrOk for the stored password exactly, mrCancel for anything else.
    void OKClick(TObject* Sender);
    // Storno (and Esc).
    void StornoClick(TObject* Sender);

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

protected:
    void Loaded() override;

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TFrmHeslo* FrmHeslo;
