// TPhoneBookModule: the telephone book table ("TelSez.DB"), opened at creation and kept for the run.
#pragma once

#include "platform/controls/forms.h"

class TDataSource;
class TTable;

class TPhoneBookModule : public TDataModule {
    DECLARE_CLASS(TPhoneBookModule, TDataModule)
public:
    explicit TPhoneBookModule(TComponent* AOwner);
    static void Publish(TPublisher<TPhoneBookModule>& p);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    void DataModule14Create(TObject* Sender);

protected:
    void Loaded() override;
};

extern TPhoneBookModule* DataModule14;
