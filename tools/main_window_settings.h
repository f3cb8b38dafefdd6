// The main window's settings as the calendar, alarm and screen-saver windows read them.
#pragma once

#include <string>

class TComponent;
class TZKVINIEntry;

// The main window's settings entry "INISet"; null while no main window has one.
TZKVINIEntry* MainWindowSettings();
// The form's gradient caption switched and coloured by "GradientCaption1" and "GradientColor".
void ApplyCaptionSettings(TComponent* Form);
// The alarm message "TextBudik"; empty when the key is missing (the entry reads "ERROR") or there are no settings.
std::string ReadAlarmText(TZKVINIEntry* Settings);
