// The main window's settings as the calendar, alarm and screen-saver windows read them.
#include "tools/main_window_settings.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"

// Null as well when the main window has no component "INISet", or has one of another class.
TZKVINIEntry* MainWindowSettings()
{
    TCustomForm* main = Application()->MainForm();
    return main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr;
}

void ApplyCaptionSettings(TComponent* Form)
{
    bool on = false;
    int color = 0;
    // Without settings the caption is applied off with colour 0.
    if (TZKVINIEntry* settings = MainWindowSettings()) {
        on = settings->ReadBool("GradientCaption1");
        color = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(Form, on, color);
}

std::string ReadAlarmText(TZKVINIEntry* Settings)
{
    if (!Settings)
        return {};
    std::string text = Settings->ReadString("TextBudik");
    // A missing key comes back as MissingString, not as an empty text, so that marker is turned
    // into empty here.
    return text == TZKVINIEntry::MissingString ? std::string() : text;
}
