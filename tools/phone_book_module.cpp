// TDataModule14: the telephone book table ("TelSez.DB"), opened at creation and kept for the run.
#include "tools/phone_book_module.h"

#include "platform/controls/application.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

TDataModule14* DataModule14 = nullptr;

TDataModule14::TDataModule14(TComponent* AOwner) : TDataModule(AOwner) {}

void TDataModule14::Publish(TPublisher<TDataModule14>& p)
{
    p.Method("DataModule14Create", &TDataModule14::DataModule14Create);
}

void TDataModule14::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    if (!Table1 || !DataSource1)
        throw EComponentError("DataModule14: chybí součásti");
}

void TDataModule14::DataModule14Create(TObject*)
{
    // A table that cannot be opened is reported; the module lives on without its data.
    try {
        Table1->Open();
    } catch (...) {
        Application()->HandleException(this);
    }
}

IMPLEMENT_CLASS(TDataModule14)
