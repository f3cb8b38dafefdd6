// TForm16: the telephone book's editor: the shown record's fields, adding and deleting records.
#pragma once

#include "tools/contact_editor.h"

class TForm16 : public TContactEditor {
    DECLARE_CLASS(TForm16, TContactEditor)
public:
    explicit TForm16(TComponent* AOwner);
    static void Publish(TPublisher<TForm16>& p);

    // "OK ": a pending edit is posted and the window closes.
    void OKClick(TObject* Sender);

protected:
    // Edits the telephone book module's table.
    void Created() override;
};
