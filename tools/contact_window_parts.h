// What the contact windows share: their look from the program's settings and their classes' registration.
#pragma once

class TForm;

// The gradient caption switched and coloured by "GradientCaption1" and "GradientColor" of the main window's
// settings; without a main window (or its settings) the caption stays off.
void ApplyContactWindowLook(TForm* Form);

// Registers the windows and every class their form data names (and the data modules' tables and fields).
void RegisterContactWindowClasses();
