// TFrmPruvodce: the insert wizard - where the new ledger row goes, its values and its font colour, written
// into the ledger by position with the total recomputed. Made per run by the ledger window.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TColorDialog;
class TComboBox;
class TDateEdit;
class TFenkGradient;
class TGauge95;
class TLxCalcEdit;
class TZKVLabel;
class TZKVRadiobutton;
class TLxLabel;
class TLxSpeedButton;
class TWizard;
class TZKVDigital;

class TFrmPruvodce : public TForm {
    DECLARE_CLASS(TFrmPruvodce, TForm)
public:
    explicit TFrmPruvodce(TComponent* AOwner);
    static void Publish(TPublisher<TFrmPruvodce>& p);

    TWizard* Wiz = nullptr;
    TGauge95* Gauge = nullptr;
    TZKVRadiobutton *VlPre = nullptr, *VlPos = nullptr, *VlNad = nullptr;
    TDateEdit* Datum = nullptr;
    TComboBox *Text = nullptr, *Doplnek = nullptr;
    TLxCalcEdit* CelCastka = nullptr;
    TZKVLabel* TestBarev = nullptr;
    TZKVDigital* Digit = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TLxSpeedButton *BtnDalsi = nullptr, *BtnPredchozi = nullptr;
    TLxLabel *LDalsi = nullptr, *LPredchozi = nullptr;

    void FormCreate(TObject* Sender);
    void VlPreClick(TObject* Sender);
    void VlPosClick(TObject* Sender);
    void VlNadClick(TObject* Sender);
    // "Další": the next page, or on the last page the row is written and the wizard closes.
    void DalsiClick(TObject* Sender);
    void PredchoziClick(TObject* Sender);
    void NastavitBarvuClick(TObject* Sender);
    // The colour chosen in the colour dialog.
    void SetColour(TColor Colour);

    // The position code ("Pre", "Nad", "Pos") and the colour as decimal text. The colour starts at "0" once per
    // run, not at every activation: closing the colour dialog activates the wizard again.
    const std::string& Position() const { return position_; }
    const std::string& Colour() const { return colour_; }
    // The amount as the amount field takes it: a plain number with the locale's decimal separator.
    std::string AmountText();

protected:
    // The speed buttons take no focus: Enter that no control keeps goes on as "Další" does, and the letter that
    // a button's label underlines (with Alt, or alone where the focus takes no text) steps as that button.
    void Dispatch(TMessage& Message) override;

private:
    void Finish();
    // The shown page's first field takes the focus, so what is typed next lands there: the checked position, the
    // date, or on the colour page the page itself (Enter there finishes, as it would not on a focused button).
    void FocusPage();
    std::string position_ = "Pos";
    std::string colour_ = "0";
};

extern TFrmPruvodce* FrmPruvodce;

// Classes named only in the wizard's form data.
void RegisterInsertWizardClasses();
