// TDataModule6: the stock texts table ("TextData.db"), kept open for the whole run.
#include "ledger/stock_texts_module.h"

#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"

TDataModule6* DataModule6 = nullptr;

namespace {

namespace Texts {
const char* const TooLong = "Text pro rychlý zápis může mít nejvýše 80 znaků, jinak by se v databázi zkrátil. "
                            "Zkraťte jej, prosím.";
} // namespace Texts

} // namespace

TDataModule6::TDataModule6(TComponent* AOwner) : TDataModule(AOwner) {}

void TDataModule6::Publish(TPublisher<TDataModule6>& p)
{
    p.Method("DataModule6Create", &TDataModule6::DataModule6Create);
    p.Method("Table1TextValidate", &TDataModule6::Table1TextValidate);
}

void TDataModule6::Loaded()
{
    TDataModule::Loaded();
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
}

void TDataModule6::DataModule6Create(TObject*)
{
    // A table that cannot be opened is reported; the module lives on without its data.
    try {
        Table1->Open();
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TDataModule6::Table1TextValidate(TField* Sender)
{
    if (Utf8ToU32(Sender->AsString()).size() > static_cast<size_t>(MaxTextLength))
        throw EDatabaseError(Texts::TooLong);
}

IMPLEMENT_CLASS(TDataModule6)
