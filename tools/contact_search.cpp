// TContactSearch: the search of the telephone book, area codes and address book windows.
#include "tools/contact_search.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace {

bool BeginsWithUpper(std::string_view Value, const std::string& UpperPrefix, size_t PrefixLength)
{
    if (UpperPrefix.empty())
        return true;
    if (Value.size() < PrefixLength) // fewer bytes than the prefix has characters
        return false;
    return AnsiUpperCase(Utf8Left(Value, PrefixLength)) == UpperPrefix;
}

} // namespace

bool BeginsWithText(std::string_view Value, std::string_view Prefix)
{
    return BeginsWithUpper(Value, AnsiUpperCase(Prefix), Utf8Length(Prefix));
}

TContactSearch::TContactSearch(TDataSet* DataSet) : dataSet_(DataSet)
{
    dataSet_->OnFilterRecord = TFilterRecordEvent(this, &TContactSearch::FilterRecord);
}

TContactSearch::~TContactSearch()
{
    dataSet_->OnFilterRecord = TFilterRecordEvent();
}

void TContactSearch::Search(const std::string& FieldName, const std::string& Text)
{
    if (dataSet_->Active())
        dataSet_->FieldByName(FieldName); // an unknown field fails here, before anything changes
    fieldName_ = FieldName;
    text_ = Text;
    upperText_ = AnsiUpperCase(Text);
    textLength_ = Utf8Length(Text);
    if (!dataSet_->Filtered()) {
        dataSet_->SetFiltered(true);
    } else if (dataSet_->Active()) {
        dataSet_->Refresh(); // the rows that pass are worked out again for the new text
        dataSet_->First();
    }
}

void TContactSearch::SetActive(bool Value)
{
    dataSet_->SetFiltered(Value);
}

void TContactSearch::FilterRecord(TDataSet* DataSet, bool& Accept)
{
    if (fieldName_.empty() || upperText_.empty())
        return;
    Accept = BeginsWithUpper(DataSet->FieldByName(fieldName_)->AsString(), upperText_, textLength_);
}
