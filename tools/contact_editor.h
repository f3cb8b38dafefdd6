// TContactEditor: what the telephone book's and the address book's editors share: the shown record's fields,
// adding a record, deleting it after a question, and posting a pending edit when the window goes.
#pragma once

#include "controls/zkv/zkv_navigator.h"
#include "platform/controls/forms.h"
#include "platform/db/dbctrls.h"

class TDataSource;

class TContactEditor : public TForm {
    DECLARE_CLASS(TContactEditor, TForm)
public:
    static void Publish(TPublisher<TContactEditor>& p);

    TDataSource* DataSource1 = nullptr;
    TZKVDBNavigator* DBNavigator1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // "Přidat": a new record through the navigator, its first field focused.
    void PridatClick(TObject* Sender);
    // "Smazat": the shown record, after the question was answered "Ano".
    void SmazatClick(TObject* Sender);
    // The navigator deletes only a record that is there and only after "Ano" (its own button as well).
    void DBNavigator1BeforeAction(TObject* Sender, TNavigateBtn Button);

protected:
    // DeleteQuestion: the question asked before a record is deleted.
    TContactEditor(TComponent* AOwner, const char* DeleteQuestion);
    void Loaded() override;
    // Esc in a changed field first gives back what the field held; an Esc with nothing to give back is the
    // window's way out (its save button, as the close box saves too).
    void Dispatch(TMessage& Message) override;
    // Run by FormCreate once the look is applied: an editor binds its table here when it knows it itself.
    virtual void Created() {}
    // The save button: a pending edit is posted and the window closes.
    void SaveAndClose();

private:
    void PostPending();
    // A new record with nothing in it is cancelled instead of written; true when it was.
    bool DropEmptyInsert();

    const char* deleteQuestion_;
};
