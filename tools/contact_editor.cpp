// TContactEditor: the editor the telephone book and the address book share.
#include "tools/contact_editor.h"

#include "controls/zkv/question_box.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/messages.h"
#include "platform/db/datasource.h"
#include "platform/rtl/strings.h"
#include "tools/contact_window_parts.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TContactEditor)

TContactEditor::TContactEditor(TComponent* AOwner, const char* DeleteQuestion)
    : TForm(AOwner), deleteQuestion_(DeleteQuestion)
{}

void TContactEditor::Publish(TPublisher<TContactEditor>& p)
{
    p.Method("FormCreate", &TContactEditor::FormCreate);
    p.Method("FormDestroy", &TContactEditor::FormDestroy);
    p.Method("PridatClick", &TContactEditor::PridatClick);
    p.Method("SmazatClick", &TContactEditor::SmazatClick);
    p.Method("DBNavigator1BeforeAction", &TContactEditor::DBNavigator1BeforeAction);
}

void TContactEditor::Loaded()
{
    TForm::Loaded();
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    DBNavigator1 = FindPart<TZKVDBNavigator>(this, "DBNavigator1");
}

void TContactEditor::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_ESCAPE)
        if (auto* field = dynamic_cast<TDBFieldBinding*>(ActiveControl()); field && field->Link()->IsModified()) {
            field->Link()->Reset();
            if (auto* edit = dynamic_cast<TCustomEdit*>(ActiveControl()))
                edit->SelectAll();
            Message.Result = 1;
            return;
        }
    TForm::Dispatch(Message);
}

void TContactEditor::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    Created();
}

void TContactEditor::PostPending()
{
    if (DropEmptyInsert())
        return;
    TDataSet* table = DataSource1->DataSet();
    if (table && (table->State() == dsEdit || table->State() == dsInsert))
        table->Post();
}

bool TContactEditor::DropEmptyInsert()
{
    TDataSet* table = DataSource1->DataSet();
    if (!table || table->State() != dsInsert)
        return false;
    table->UpdateRecord(); // what the fields show, typed or not yet taken
    for (int i = 0; i < table->FieldCount(); ++i)
        if (!Trim(table->Fields(i)->AsString()).empty())
            return false;
    table->Cancel();
    return true;
}

void TContactEditor::FormDestroy(TObject*)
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

void TContactEditor::PridatClick(TObject*)
{
    DBNavigator1->BtnClick(nbInsert);
    // The button keeps no focus of its own: the new record's first field takes it, so the name typed next goes
    // there and not into the field the user left.
    if (TWinControl* first = FindNextControl(nullptr, true, true, false); first && first->CanFocus())
        first->SetFocus();
}

void TContactEditor::SmazatClick(TObject*)
{
    try {
        DBNavigator1->BtnClick(nbDelete);
    } catch (const EAbort&) {}
}

void TContactEditor::DBNavigator1BeforeAction(TObject*, TNavigateBtn Button)
{
    // Leaving a new record the user left empty (moving, adding another, posting) drops it.
    if (Button != nbDelete && Button != nbCancel && DropEmptyInsert() && Button == nbPost)
        Abort();
    if (Button != nbDelete)
        return;
    TDataSet* table = DataSource1->DataSet();
    if (table->State() != dsInsert && table->IsEmpty())
        Abort();
    if (!ZobrazDotaz(ToolsTexts::DeleteCaption, deleteQuestion_, 1))
        Abort();
}

void TContactEditor::SaveAndClose()
{
    PostPending();
    Close();
}
