// TStockTextsModule: the stock texts table ("TextData.db"), kept open for the whole run.
#include "ledger/stock_texts_module.h"

#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"

TStockTextsModule* DataModule6 = nullptr;

namespace {

namespace Texts {
const char* const TooLong = "Text pro rychlý zápis může mít nejvýše 80 znaků, jinak by se v databázi zkrátil. "
                            "Zkraťte jej, prosím.";
} // namespace Texts

} // namespace

TStockTextsModule::TStockTextsModule(TComponent* AOwner) : TDataModule(AOwner) {}

void TStockTextsModule::Publish(TPublisher<TStockTextsModule>& p)
{
    p.Method("DataModule6Create", &TStockTextsModule::DataModule6Create);
    p.Method("Table1TextValidate", &TStockTextsModule::Table1TextValidate);
}

void TStockTextsModule::Loaded()
{
    TDataModule::Loaded();
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
}

void TStockTextsModule::DataModule6Create(TObject*)
{
    // A table that cannot be opened is reported; the module lives on without its data.
    try {
        Table1->Open();
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TStockTextsModule::Table1TextValidate(TField* Sender)
{
    if (Utf8ToU32(Sender->AsString()).size() > static_cast<size_t>(MaxTextLength))
        throw EDatabaseError(Texts::TooLong);
}

IMPLEMENT_CLASS_AS(TStockTextsModule, "TDataModule6")
