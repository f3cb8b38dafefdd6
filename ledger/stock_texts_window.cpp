// TForm8: the stock texts window (its grid and commands come with their step).
#include "ledger/stock_texts_window.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) {}

void TForm8::Publish(TPublisher<TForm8>& p)
{
    p.Method("FormCreate", &TForm8::FormCreate);
}

void TForm8::FormCreate(TObject*)
{
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

IMPLEMENT_CLASS(TForm8)
