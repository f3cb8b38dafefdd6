// TPhoneBookModule: the telephone book table ("TelSez.DB"), opened at creation and kept for the run.
#include "tools/phone_book_module.h"

#include "platform/controls/application.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

TPhoneBookModule* DataModule14 = nullptr;

TPhoneBookModule::TPhoneBookModule(TComponent* AOwner) : TDataModule(AOwner) {}

void TPhoneBookModule::Publish(TPublisher<TPhoneBookModule>& p)
{
    p.Method("DataModule14Create", &TPhoneBookModule::DataModule14Create);
}

void TPhoneBookModule::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    if (!Table1 || !DataSource1)
        throw EComponentError("DataModule14: chybí součásti");
}

void TPhoneBookModule::DataModule14Create(TObject*)
{
    // A table that cannot be opened is reported; the module lives on without its data.
    try {
        Table1->Open();
    } catch (...) {
        Application()->HandleException(this);
    }
}

IMPLEMENT_CLASS_AS(TPhoneBookModule, "TDataModule14")
