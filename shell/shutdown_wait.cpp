// TShutdownWaitWindow: the wait panel shown while the computer switches off.
#include "shell/shutdown_wait.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"

TShutdownWaitWindow* Form26 = nullptr;

TShutdownWaitWindow::TShutdownWaitWindow(TComponent* AOwner) : TForm(AOwner) {}

void TShutdownWaitWindow::Publish(TPublisher<TShutdownWaitWindow>& p)
{
    p.Method("FormCreate", &TShutdownWaitWindow::FormCreate);
}

// The gradient settings come from the main window's "INISet" entry when a main window exists and
// has such a component; otherwise false and 0 stay, and they are applied in either case.
void TShutdownWaitWindow::FormCreate(TObject*)
{
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

IMPLEMENT_CLASS_AS(TShutdownWaitWindow, "TForm26")
