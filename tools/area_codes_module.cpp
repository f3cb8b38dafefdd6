// TAreaCodesModule: the area codes table ("Predvlby.db"), opened by its window.
#include "tools/area_codes_module.h"

#include "platform/db/datasource.h"
#include "platform/db/table.h"

TAreaCodesModule* DataModule19 = nullptr;

TAreaCodesModule::TAreaCodesModule(TComponent* AOwner) : TDataModule(AOwner) {}

void TAreaCodesModule::Publish(TPublisher<TAreaCodesModule>& p)
{
    p.Method("DataModule19Create", &TAreaCodesModule::DataModule19Create);
}

void TAreaCodesModule::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    if (!Table1 || !DataSource1)
        throw EComponentError("DataModule19: chybí součásti");
}

void TAreaCodesModule::DataModule19Create(TObject*)
{
    // The table's window comes with its own step; the table is opened there.
}

IMPLEMENT_CLASS_AS(TAreaCodesModule, "TDataModule19")
