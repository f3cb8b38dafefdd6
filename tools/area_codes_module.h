// TAreaCodesModule: the area codes table ("Predvlby.db"), opened by its window.
#pragma once

#include "platform/controls/forms.h"

// Declares the data module that holds the area codes table and its data source, both bound by name
// when it is loaded, and the global pointer through which the area codes window reaches them.
class TDataSource;
class TTable;

class TAreaCodesModule : public TDataModule {
    DECLARE_CLASS(TAreaCodesModule, TDataModule)
public:
    explicit TAreaCodesModule(TComponent* AOwner);
    static void Publish(TPublisher<TAreaCodesModule>& p);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    void DataModule19Create(TObject* Sender);

protected:
    void Loaded() override;
};

extern TAreaCodesModule* DataModule19;
