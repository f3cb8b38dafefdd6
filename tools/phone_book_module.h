// TDataModule14: the telephone book table ("TelSez.DB"), opened at creation and kept for the run.
#pragma once

#include "platform/controls/forms.h"

class TDataSource;
class TTable;

class TDataModule14 : public TDataModule {
    DECLARE_CLASS(TDataModule14, TDataModule)
public:
    explicit TDataModule14(TComponent* AOwner);
    static void Publish(TPublisher<TDataModule14>& p);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    void DataModule14Create(TObject* Sender);

protected:
    void Loaded() override;
};

extern TDataModule14* DataModule14;
