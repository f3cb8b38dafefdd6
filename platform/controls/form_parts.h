// What code around a form uses to reach it: its named parts and a window opened for one use.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "platform/rtl/exceptions.h"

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

// Frees the form it holds (OnDestroy runs, its owner forgets it) however the scope ends: the one owner of a
// window made for one use, for code that reads the window's fields after its run.
struct TFreeForm {
    void operator()(TCustomForm* Form) const { Form->Free(); }
};
template <class T>
using TFormPtr = std::unique_ptr<T, TFreeForm>;

// NewForm held by a TFormPtr.
template <class T>
TFormPtr<T> MakeForm(TComponent* Owner)
{
    return TFormPtr<T>(NewForm<T>(Owner));
}

template <class T>
void NoPreparation(T*)
{}

// Makes a T owned by Owner, lets Prepare set it up, shows it modally and frees it however that ends. Returns
// the modal result.
template <class T, class F = void (*)(T*)>
int ShowModalAndFree(TComponent* Owner, F Prepare = NoPreparation<T>)
{
    TFormPtr<T> form = MakeForm<T>(Owner);
    Prepare(form.get());
    return form->ShowModal();
}
