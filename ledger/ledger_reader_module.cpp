// TDataModule23: a second ledger holder through which other ledgers are read for sums.
#include "ledger/ledger_reader_module.h"

#include "ledger/ledger_host.h"
#include "platform/controls/application.h"

IMPLEMENT_CLASS(TDataModule23)

TDataModule23* DataModule23 = nullptr;

TDataModule23::TDataModule23(TComponent* AOwner) : TDataModule(AOwner) {}

TDataModule23::~TDataModule23()
{
    if (DataModule23 == this)
        DataModule23 = nullptr;
}

void TDataModule23::Publish(TPublisher<TDataModule23>& p)
{
    p.Method("DataModule23Create", &TDataModule23::DataModule23Create);
}

void TDataModule23::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
}

void TDataModule23::DataModule23Create(TObject*) {}

void TDataModule23::Soubor(const std::string& Name)
{
    if (host_)
        host_->StatusText("Otevírám databázi...");
    TBusyCursor hourglass;
    Table1->Close();
    Table1->SetTableName(Name);
    Table1->Open();
}
