// What code around a form uses to reach it: its named parts and a window opened for one use.
#pragma once

#include <string>

#include "platform/controls/forms.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"

// The component Name that Form owns (its form data made it), as a T. A missing part or one of another class is
// broken form data compiled into the program: EComponentError naming the form's class and the part.
template <class T>
T* FindPart(TComponent* Form, const std::string& Name)
{
    auto* part = dynamic_cast<T*>(Form->FindComponent(Name));
    if (!part)
        throw EComponentError(Form->ClassName() + ": v datech formuláře chybí součást " + Name);
    return part;
}

// Makes a T owned by Owner, lets Prepare set it up, shows it modally and frees it however that ends.
template <class T>
void ShowModalAndFree(TComponent* Owner, void (*Prepare)(T*) = nullptr)
{
    T* form = NewForm<T>(Owner);
    TScopeGuard free([form] { form->Free(); });
    if (Prepare)
        Prepare(form);
    form->ShowModal();
}
