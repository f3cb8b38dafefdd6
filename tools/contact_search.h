// TContactSearch: the search of the telephone book, area codes and address book windows.
#pragma once

#include <string>
#include <string_view>

class TDataSet;

// True when Value begins with Prefix, letters compared without case (Czech letters included: "č" matches
// "Č", but not "c"). Every character of Prefix stands for itself: a quote or "*" is searched for as typed.
// An empty Prefix begins every value.
bool BeginsWithText(std::string_view Value, std::string_view Prefix);

// Narrows a dataset to the rows whose field begins with a typed text (BeginsWithText) through the dataset's
// record filter, so the text never becomes part of a filter expression. The search owns the dataset's
// OnFilterRecord while it lives.
class TContactSearch {
public:
    explicit TContactSearch(TDataSet* DataSet);
    ~TContactSearch();
    TContactSearch(const TContactSearch&) = delete;
    TContactSearch& operator=(const TContactSearch&) = delete;

    // Filters by FieldName beginning with Text and turns filtering on; the first matching row becomes current.
    void Search(const std::string& FieldName, const std::string& Text);
    // Filtering on (the last search, or every row before any) or off (every row).
    void SetActive(bool Value);
    const std::string& FieldName() const { return fieldName_; }
    const std::string& Text() const { return text_; }

private:
    void FilterRecord(TDataSet* DataSet, bool& Accept);

    TDataSet* dataSet_;
    std::string fieldName_;
    std::string text_;
    std::string upperText_; // Text in upper case, worked out once per search
    size_t textLength_ = 0; // Text's length in characters
};
