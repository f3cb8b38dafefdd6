// TForm16: the telephone book's editor: the shown record's fields, adding and deleting records.
#include "tools/phone_book_editor.h"

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "tools/phone_book_module.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TForm16)

TForm16::TForm16(TComponent* AOwner) : TContactEditor(AOwner, ToolsTexts::DeletePhoneQuestion) {}

void TForm16::Publish(TPublisher<TForm16>& p)
{
    p.Method("OKClick", &TForm16::OKClick);
}

void TForm16::Created()
{
    if (!DataModule14)
        throw EComponentError("TForm16: the telephone book module is missing");
    DataSource1->SetDataSet(DataModule14->Table1);
}

void TForm16::OKClick(TObject*)
{
    SaveAndClose();
}
