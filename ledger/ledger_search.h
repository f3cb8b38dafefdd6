// TFrmHledani, the ledger's search dialog, and TLedgerSearch, the search step over the ledger table that the
// dialog's "Start" (and the ledger window's find command) runs.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TDataSet;
class TEdit;
class TGauge95;
class TZKVRadiobutton;

// Finds the searched text in one field's display text, row by row from the current row; both texts are
// upper-cased the same, locale-aware way ("č" finds "Č"). The first search starts at the current row, each
// later one after the row found. A search that reaches the end without a hit puts the table back on its first
// row and starts there the next time. An empty text finds nothing.
class TLedgerSearch {
public:
    // True on a hit: the table stands on the row found. Gauge, when given, counts the rows passed.
    bool Find(TDataSet* Table, const std::string& FieldName, const std::string& Text, TGauge95* Gauge = nullptr);
    bool Started() const { return started_; }
    void Reset() { started_ = false; }

private:
    bool started_ = false;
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
};
// Shows the search dialog over DataModule2's table.
void ShowFrmHledani();

// Classes named only in the search dialog's form data.
void RegisterLedgerSearchClasses();
