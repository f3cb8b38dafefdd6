// TFrmEditAdres: the address book's editor: the shown address's fields, adding and deleting addresses.
#include "tools/address_book_editor.h"

#include "ledger/question_box.h"
#include "platform/controls/application.h"
#include "platform/db/datasource.h"
#include "tools/contact_window_parts.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TFrmEditAdres)

TFrmEditAdres::TFrmEditAdres(TComponent* AOwner) : TForm(AOwner) {}

void TFrmEditAdres::Publish(TPublisher<TFrmEditAdres>& p)
{
    p.Method("FormCreate", &TFrmEditAdres::FormCreate);
    p.Method("FormDestroy", &TFrmEditAdres::FormDestroy);
    p.Method("PridatClick", &TFrmEditAdres::PridatClick);
    p.Method("SmazatClick", &TFrmEditAdres::SmazatClick);
    p.Method("UlozitClick", &TFrmEditAdres::UlozitClick);
    p.Method("DBNavigator1BeforeAction", &TFrmEditAdres::DBNavigator1BeforeAction);
}

void TFrmEditAdres::Loaded()
{
    TForm::Loaded();
    DataSource1 = ContactWindowPart<TDataSource>(this, "DataSource1");
    DBNavigator1 = ContactWindowPart<TZKVDBNavigator>(this, "DBNavigator1");
}

void TFrmEditAdres::SetDataSet(TDataSet* Value)
{
    DataSource1->SetDataSet(Value);
}

void TFrmEditAdres::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
}

void TFrmEditAdres::PostPending()
{
    TDataSet* table = DataSource1->DataSet();
    if (table && (table->State() == dsEdit || table->State() == dsInsert))
        table->Post();
}

void TFrmEditAdres::FormDestroy(TObject*)
{
    // An edit that cannot be posted is told; the window goes anyway and the row stays as it was.
    try {
        PostPending();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        Application()->ShowException(e);
        if (TDataSet* table = DataSource1->DataSet())
            table->Cancel();
    }
    DataSource1->SetDataSet(nullptr);
}

void TFrmEditAdres::PridatClick(TObject*)
{
    DBNavigator1->BtnClick(nbInsert);
}

void TFrmEditAdres::SmazatClick(TObject*)
{
    try {
        DBNavigator1->BtnClick(nbDelete);
    } catch (const EAbort&) {}
}

void TFrmEditAdres::DBNavigator1BeforeAction(TObject*, TNavigateBtn Button)
{
    if (Button != nbDelete)
        return;
    TDataSet* table = DataSource1->DataSet();
    if (table->State() != dsInsert && table->IsEmpty())
        Abort();
    if (!ZobrazDotaz(ToolsTexts::DeleteCaption, ToolsTexts::DeleteAddressQuestion, 1))
        Abort();
}

void TFrmEditAdres::UlozitClick(TObject*)
{
    PostPending();
    Close();
}
