// What the contact windows share: their look from the program's settings and finding their parts.
#pragma once

#include <string>

#include "platform/classes/component.h"
#include "platform/rtl/exceptions.h"

class TForm;

// The gradient caption switched and coloured by "GradientCaption1" and "GradientColor" of the main window's
// settings; without a main window (or its settings) the caption stays off.
void ApplyContactWindowLook(TForm* Form);

// Registers the windows and every class their form data names (and the data modules' tables and fields).
void RegisterContactWindowClasses();

// The component of the form data named Name; broken form data when it is missing or of another class.
template <class T>
T* ContactWindowPart(TComponent* Owner, const std::string& Name)
{
    auto* part = dynamic_cast<T*>(Owner->FindComponent(Name));
    if (!part)
        throw EComponentError(Owner->ClassName() + ": broken form data (" + Name + ")");
    return part;
}
