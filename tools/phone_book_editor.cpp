// TForm16: the telephone book's editor: the shown record's fields, adding and deleting records.
#include "tools/phone_book_editor.h"

#include "ledger/question_box.h"
#include "platform/controls/application.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "tools/contact_window_parts.h"
#include "tools/phone_book_module.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TForm16)

TForm16::TForm16(TComponent* AOwner) : TForm(AOwner) {}

void TForm16::Publish(TPublisher<TForm16>& p)
{
    p.Method("FormCreate", &TForm16::FormCreate);
    p.Method("FormDestroy", &TForm16::FormDestroy);
    p.Method("PridatClick", &TForm16::PridatClick);
    p.Method("SmazatClick", &TForm16::SmazatClick);
    p.Method("OKClick", &TForm16::OKClick);
    p.Method("DBNavigator1BeforeAction", &TForm16::DBNavigator1BeforeAction);
}

void TForm16::Loaded()
{
    TForm::Loaded();
    DataSource1 = ContactWindowPart<TDataSource>(this, "DataSource1");
    DBNavigator1 = ContactWindowPart<TZKVDBNavigator>(this, "DBNavigator1");
}

void TForm16::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    if (!DataModule14)
        throw EComponentError("TForm16: the telephone book module is missing");
    DataSource1->SetDataSet(DataModule14->Table1);
}

void TForm16::PostPending()
{
    TDataSet* table = DataSource1->DataSet();
    if (table && (table->State() == dsEdit || table->State() == dsInsert))
        table->Post();
}

void TForm16::FormDestroy(TObject*)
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

void TForm16::PridatClick(TObject*)
{
    DBNavigator1->BtnClick(nbInsert);
}

void TForm16::SmazatClick(TObject*)
{
    try {
        DBNavigator1->BtnClick(nbDelete);
    } catch (const EAbort&) {}
}

void TForm16::DBNavigator1BeforeAction(TObject*, TNavigateBtn Button)
{
    if (Button != nbDelete)
        return;
    TDataSet* table = DataSource1->DataSet();
    if (table->State() != dsInsert && table->IsEmpty())
        Abort();
    if (!ZobrazDotaz(ToolsTexts::DeleteCaption, ToolsTexts::DeletePhoneQuestion, 1))
        Abort();
}

void TForm16::OKClick(TObject*)
{
    PostPending();
    Close();
}
