// TForm26: the wait panel shown while the computer switches off.
#include "shell/shutdown_wait.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(TComponent* AOwner) : TForm(AOwner) {}

void TForm26::Publish(TPublisher<TForm26>& p)
{
    p.Method("FormCreate", &TForm26::FormCreate);
}

void TForm26::FormCreate(TObject*)
{
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

IMPLEMENT_CLASS(TForm26)
