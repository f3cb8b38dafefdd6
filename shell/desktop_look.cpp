// The dialogs' gradient caption from the program's settings.
#include "shell/desktop_look.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"

// Form's caption takes the settings only when there is a main window holding an "INISet" settings
// component. Otherwise Form keeps the caption it was made with.
void ApplyProgramCaptionLook(TComponent* Form)
{
    TCustomForm* main = Application()->MainForm();
    auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr;
    if (!settings)
        return;
    ApplyGradientCaptionSettings(Form, settings->ReadBool("GradientCaption1"), settings->ReadInteger("GradientColor"));
}
