// TLedgerReaderModule: a second ledger holder through which other ledgers are read for sums.
#pragma once

#include <string>

#include "platform/controls/forms.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

class TLedgerHost;

class TLedgerReaderModule : public TDataModule {
    DECLARE_CLASS(TLedgerReaderModule, TDataModule)
public:
    explicit TLedgerReaderModule(TComponent* AOwner);
    ~TLedgerReaderModule() override;
    static void Publish(TPublisher<TLedgerReaderModule>& p);

    // Made by the form data; Table1 declares all 24 ledger fields, so a table lacking one does not open.
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    // Where "Otevírám databázi..." is told; none (the default) tells nothing.
    void SetHost(TLedgerHost* Host) { host_ = Host; }

    // Opens the ledger table Name; a failed open puts the cursor back and raises.
    void Soubor(const std::string& Name);

    void DataModule23Create(TObject* Sender);

protected:
    void Loaded() override;

private:
    TLedgerHost* host_ = nullptr;
};

extern TLedgerReaderModule* DataModule23;
