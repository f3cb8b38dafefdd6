// TFrmHeslo: checks the typed password against the "Pas" setting, a digest or (older files) the coded password,
// which the first right answer turns into a digest; any way out but the right password (wrong text, Storno,
// Esc, the close box) ends with mrCancel.
#include "shell/password_prompt.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/exceptions.h"
#include "shell/main_window.h"
#include "shell/password_digest.h"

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
    TZKVINIEntry* ini = Hlavni_Formular ? Hlavni_Formular->INISet : nullptr;
    if (!ini) {
        SetModalResult(mrCancel);
        return;
    }
    const std::string typed = Heslo->Text();
    const std::string stored = ini->ReadString("Pas");
    bool right = false;
    if (IsPasswordDigest(stored)) {
        TBusyCursor hourglass;
        right = PasswordDigestMatches(stored, typed);
    } else {
        right = typed == ini->ReadCoded("Pas");
        // The coded password leaves the file for good; should the file refuse the write, it stays coded and
        // works as before.
        if (right && stored != TZKVINIEntry::MissingString) {
            TBusyCursor hourglass;
            try {
                ini->WriteString("Pas", PasswordDigestValue(typed));
            } catch (const EIniFileException&) {}
        }
    }
    SetModalResult(right ? mrOk : mrCancel);
}

void TFrmHeslo::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}
IMPLEMENT_CLASS(TFrmHeslo)
