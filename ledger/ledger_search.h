// TFrmHledani, the ledger's search dialog, and TLedgerSearch, the search step over the ledger table that the
// dialog's "Start" (and the ledger window's find command) runs.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TDataSet;
class TEdit;
class TField;
class TGauge95;
class TZKVRadiobutton;

// The number an amount search stands for, when the text reads as one: digits with an optional sign, at most one
// decimal separator ("," or "."), blanks anywhere (no-break ones too) and "Kč" at the end allowed, so "4200",
// "4 200,00 Kč" and "-890.5" all read. Signed tells whether the text gave a sign.
bool SearchAmount(const std::string& Text, double& Value, bool& Signed);

// Whether a field's text matches the searched text, as the user sees and types both: the display text holds
// the search text, both upper-cased (accented letters too) and the no-break blanks of thousands read as
// blanks. An amount field (Amount given) is compared as a number when the search text reads as one: equal to
// the cent, and a search without a sign finds the amount either way, as expenses are stored below zero.
bool SearchMatchesText(const std::string& DisplayText, const double* Amount, const std::string& SearchText);
// SearchMatchesText for the field's value in the current row.
bool SearchMatches(TField* Field, const std::string& SearchText);

// Finds the searched text in one field, row by row from the current row, as SearchMatches compares:
// both texts upper-cased the same, locale-aware way ("č" finds "Č"), an amount as a number when the text reads
// as one ("4200" finds 4 200,00 Kč). The first search starts at the current row, each
// later one after the row found. A search that reaches the end without a hit puts the table back on its first
// row and starts there the next time. An empty text finds nothing.
class TLedgerSearch {
public:
    // True on a hit: the table stands on the row found. Gauge, when given, counts the rows passed.
    bool Find(TDataSet* Table, const std::string& FieldName, const std::string& Text, TGauge95* Gauge = nullptr);
    bool Started() const { return started_; }
    // Hits since the search last started at the first row.
    int Hits() const { return hits_; }
    void Reset()
    {
        started_ = false;
        hits_ = 0;
    }

private:
    bool started_ = false;
    int hits_ = 0;
};

class TFrmHledani : public TForm {
    DECLARE_CLASS(TFrmHledani, TForm)
public:
    explicit TFrmHledani(TComponent* AOwner);
    static void Publish(TPublisher<TFrmHledani>& p);

    TZKVRadiobutton* RBDatum = nullptr;
    TZKVRadiobutton* RBText = nullptr;
    TZKVRadiobutton* RBDoplnek = nullptr;
    TZKVRadiobutton* RBCastka = nullptr;
    TEdit* Edit1 = nullptr;
    TGauge95* Gauge1 = nullptr;

    // The field of the checked radio button: "Datum", "Text 80", "Text 2 100" or "Castka".
    std::string SearchField() const;
    const TLedgerSearch& Search() const { return search_; }

    void FormCreate(TObject* Sender);
    void StartClick(TObject* Sender);
    void StornoClick(TObject* Sender);

private:
    TLedgerSearch search_;
    std::string searchedText_, searchedField_; // what the search going on looks for
};
// Shows the search dialog over DataModule2's table.
void ShowFrmHledani();

// Classes named only in the search dialog's form data.
void RegisterLedgerSearchClasses();
