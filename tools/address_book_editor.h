// TFrmEditAdres: the address book's editor: the shown address's fields, adding and deleting addresses.
#pragma once

#include "tools/contact_editor.h"

class TDataSet;

class TFrmEditAdres : public TContactEditor {
    DECLARE_CLASS(TFrmEditAdres, TContactEditor)
public:
    explicit TFrmEditAdres(TComponent* AOwner);
    static void Publish(TPublisher<TFrmEditAdres>& p);

    // The address table to edit (the address book window's); set before the window is shown.
    void SetDataSet(TDataSet* Value);
    // "Uložit ": a pending edit is posted and the window closes.
    void UlozitClick(TObject* Sender);
};
