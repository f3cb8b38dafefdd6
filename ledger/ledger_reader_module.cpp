// TLedgerReaderModule: a second ledger holder through which other ledgers are read for sums.
#include "ledger/ledger_reader_module.h"

#include "ledger/ledger_host.h"
#include "platform/controls/application.h"

IMPLEMENT_CLASS_AS(TLedgerReaderModule, "TDataModule23")

TLedgerReaderModule* DataModule23 = nullptr;

TLedgerReaderModule::TLedgerReaderModule(TComponent* AOwner) : TDataModule(AOwner) {}

TLedgerReaderModule::~TLedgerReaderModule()
{
    // The global is cleared only while it still points at this instance, so freeing another
    // instance never blanks the pointer to the live one.
    if (DataModule23 == this)
        DataModule23 = nullptr;
}

void TLedgerReaderModule::Publish(TPublisher<TLedgerReaderModule>& p)
{
    p.Method("DataModule23Create", &TLedgerReaderModule::DataModule23Create);
}

void TLedgerReaderModule::Loaded()
{
    TDataModule::Loaded();
    // Looked up by name once the form data has been read in; dynamic_cast leaves a field null when
    // no component of that name and class exists.
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
}

void TLedgerReaderModule::DataModule23Create(TObject*) {}

void TLedgerReaderModule::Soubor(const std::string& Name)
{
    if (host_)
        host_->StatusText("Otevírám databázi...");
    TBusyCursor hourglass;
    // The table is closed before its name changes and opened after, so Open reads the new file;
    // the hourglass ends on leaving, also when Open raises.
    Table1->Close();
    Table1->SetTableName(Name);
    Table1->Open();
}
