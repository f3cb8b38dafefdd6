// TForm16: the telephone book's editor: the shown record's fields, adding and deleting records.
#pragma once

#include "controls/zkv/zkv_navigator.h"
#include "platform/controls/forms.h"
#include "platform/db/dbctrls.h"

class TDataSource;
class TTable;

class TForm16 : public TForm {
    DECLARE_CLASS(TForm16, TForm)
public:
    explicit TForm16(TComponent* AOwner);
    static void Publish(TPublisher<TForm16>& p);

    TDataSource* DataSource1 = nullptr; // over the telephone book module's table
    TZKVDBNavigator* DBNavigator1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // "Přidat": a new record through the navigator.
    void PridatClick(TObject* Sender);
    // "Smazat": the shown record, after the question was answered "Ano".
    void SmazatClick(TObject* Sender);
    // "OK ": a pending edit is posted and the window closes.
    void OKClick(TObject* Sender);
    // The navigator deletes only a record that is there and only after "Ano" (its own button as well).
    void DBNavigator1BeforeAction(TObject* Sender, TNavigateBtn Button);

protected:
    void Loaded() override;

private:
    void PostPending();
};
