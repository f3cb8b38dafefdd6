// TStockTextsModule: the stock texts table ("TextData.db"), kept open for the whole run.
#pragma once

#include "platform/controls/forms.h"

class TDataSource;
class TField;
class TTable;

class TStockTextsModule : public TDataModule {
    DECLARE_CLASS(TStockTextsModule, TDataModule)
public:
    // The ledger's information text ("Text 80") takes this many characters: a longer stock text is refused
    // when typed, so none is cut short when it is used.
    static constexpr int MaxTextLength = 80;

    explicit TStockTextsModule(TComponent* AOwner);
    static void Publish(TPublisher<TStockTextsModule>& p);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    void DataModule6Create(TObject* Sender);
    void Table1TextValidate(TField* Sender);

protected:
    void Loaded() override;
};

extern TStockTextsModule* DataModule6;
