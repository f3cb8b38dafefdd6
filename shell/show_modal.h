// The shell's way to open a window for one use: made, prepared, shown modally and freed however it ends.
#pragma once

#include "platform/controls/forms.h"
#include "platform/rtl/scope_guard.h"

template <class T>
void ShowModalAndFree(TComponent* Owner, void (*Prepare)(T*) = nullptr)
{
    T* form = NewForm<T>(Owner);
    TScopeGuard free([form] { form->Free(); });
    if (Prepare)
        Prepare(form);
    form->ShowModal();
}
