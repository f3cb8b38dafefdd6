// TPhoneBookEditor: the telephone book's editor: the shown record's fields, adding and deleting records.
#include "tools/phone_book_editor.h"

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "tools/phone_book_module.h"
#include "tools/tools_texts.h"

// Edits the telephone book module's table through TContactEditor, which also gets the delete
// question. Created throws if DataModule14 does not exist and otherwise points DataSource1 at its
// Table1. OK leaves posting and closing to SaveAndClose.
IMPLEMENT_CLASS_AS(TPhoneBookEditor, "TForm16")

TPhoneBookEditor::TPhoneBookEditor(TComponent* AOwner) : TContactEditor(AOwner, ToolsTexts::DeletePhoneQuestion) {}

void TPhoneBookEditor::Publish(TPublisher<TPhoneBookEditor>& p)
{
    p.Method("OKClick", &TPhoneBookEditor::OKClick);
}

void TPhoneBookEditor::Created()
{
    if (!DataModule14)
        throw EComponentError("TForm16: the telephone book module is missing");
    DataSource1->SetDataSet(DataModule14->Table1);
}

void TPhoneBookEditor::OKClick(TObject*)
{
    SaveAndClose();
}
