// TDataModule19: the area codes table ("Predvlby.db"), opened by its window.
#include "tools/area_codes_module.h"

#include "platform/db/datasource.h"
#include "platform/db/table.h"

TDataModule19* DataModule19 = nullptr;

TDataModule19::TDataModule19(TComponent* AOwner) : TDataModule(AOwner) {}

void TDataModule19::Publish(TPublisher<TDataModule19>& p)
{
    p.Method("DataModule19Create", &TDataModule19::DataModule19Create);
}

void TDataModule19::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    if (!Table1 || !DataSource1)
        throw EComponentError("DataModule19: chybí součásti");
}

void TDataModule19::DataModule19Create(TObject*)
{
    // The table's window comes with its own step; the table is opened there.
}

IMPLEMENT_CLASS(TDataModule19)
