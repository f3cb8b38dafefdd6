// The look every dialog of the desktop takes from the program's settings when it is made.
#pragma once

class TComponent;

// Switches and colours Form's gradient caption by "GradientCaption1" and "GradientColor" of the main window's
// settings; nothing without a main window.
void ApplyProgramCaptionLook(TComponent* Form);
