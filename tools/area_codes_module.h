// TDataModule19: the area codes table ("Predvlby.db"), opened by its window.
#pragma once

#include "platform/controls/forms.h"

class TDataSource;
class TTable;

class TDataModule19 : public TDataModule {
    DECLARE_CLASS(TDataModule19, TDataModule)
public:
    explicit TDataModule19(TComponent* AOwner);
    static void Publish(TPublisher<TDataModule19>& p);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    void DataModule19Create(TObject* Sender);

protected:
    void Loaded() override;
};

extern TDataModule19* DataModule19;
