// TItemNamesWindow: edits one record group's item names and renames the main window's places while the user types.
#pragma once

#include <array>

#include "platform/controls/forms.h"

class TDBEdit;

class TItemNamesWindow : public TForm {
    DECLARE_CLASS(TItemNamesWindow, TForm)
public:
    explicit TItemNamesWindow(TComponent* AOwner);
    static void Publish(TPublisher<TItemNamesWindow>& p);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void NameChange(TObject* Sender);
    void ZavritClick(TObject* Sender);

    // The edit of a name slot (see TItemNames: 0 the group, 1..12 the ledgers, 13 the button).
    TDBEdit* Edit(int Slot) const { return edits_.at(static_cast<size_t>(Slot)); }

private:
    void PostPending();
    std::array<TDBEdit*, 14> edits_{};
};

// Classes named only in this window's form data.
void RegisterItemNamesWindowClasses();
