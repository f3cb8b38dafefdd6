// What the contact windows share: their look from the program's settings.
#include "tools/contact_window_parts.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"

void ApplyContactWindowLook(TForm* Form)
{
    bool gradient = false;
    int color = 0;
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradient = settings->ReadBool("GradientCaption1");
        color = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(Form, gradient, color);
}
