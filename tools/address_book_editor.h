// TFrmEditAdres: the address book's editor: the shown address's fields, adding and deleting addresses.
#pragma once

#include "controls/zkv/zkv_navigator.h"
#include "platform/controls/forms.h"
#include "platform/db/dbctrls.h"

class TDataSet;
class TDataSource;

class TFrmEditAdres : public TForm {
    DECLARE_CLASS(TFrmEditAdres, TForm)
public:
    explicit TFrmEditAdres(TComponent* AOwner);
    static void Publish(TPublisher<TFrmEditAdres>& p);

    TDataSource* DataSource1 = nullptr;
    TZKVDBNavigator* DBNavigator1 = nullptr;

    // The address table to edit (the address book window's); set before the window is shown.
    void SetDataSet(TDataSet* Value);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // "Přidat": a new address through the navigator.
    void PridatClick(TObject* Sender);
    // "Smazat": the shown address, after the question was answered "Ano".
    void SmazatClick(TObject* Sender);
    // "Uložit ": a pending edit is posted and the window closes.
    void UlozitClick(TObject* Sender);
    // The navigator deletes only an address that is there and only after "Ano" (its own button as well).
    void DBNavigator1BeforeAction(TObject* Sender, TNavigateBtn Button);

protected:
    void Loaded() override;

private:
    void PostPending();
};
