// TFrmEditAdres: the address book's editor: the shown address's fields, adding and deleting addresses.
#include "tools/address_book_editor.h"

#include "platform/db/datasource.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TFrmEditAdres)

TFrmEditAdres::TFrmEditAdres(TComponent* AOwner) : TContactEditor(AOwner, ToolsTexts::DeleteAddressQuestion) {}

void TFrmEditAdres::Publish(TPublisher<TFrmEditAdres>& p)
{
    p.Method("UlozitClick", &TFrmEditAdres::UlozitClick);
}

void TFrmEditAdres::SetDataSet(TDataSet* Value)
{
    DataSource1->SetDataSet(Value);
}

void TFrmEditAdres::UlozitClick(TObject*)
{
    SaveAndClose();
}
