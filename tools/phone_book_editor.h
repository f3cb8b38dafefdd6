// TPhoneBookEditor: the telephone book's editor: the shown record's fields, adding and deleting records.
#pragma once

#include "tools/contact_editor.h"

class TPhoneBookEditor : public TContactEditor {
    DECLARE_CLASS(TPhoneBookEditor, TContactEditor)
public:
    explicit TPhoneBookEditor(TComponent* AOwner);
    static void Publish(TPublisher<TPhoneBookEditor>& p);

    // "OK ": a pending edit is posted and the window closes.
    void OKClick(TObject* Sender);

protected:
    // Edits the telephone book module's table.
    void Created() override;
};
