// TLedgerDataModule: holds the ledger shown in the ledger window, its marked-row filter and its running total.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

class TControl;
class TLedgerHost;

class TLedgerDataModule : public TDataModule {
    DECLARE_CLASS(TLedgerDataModule, TDataModule)
public:
    // The records the ledger grid has marked, by the value of MarkKeyField: a record keeps it for life, so a
    // mark stays on its record when rows are inserted, deleted or renumbered.
    using TMarkedRowProc = std::function<bool(int Key)>;
    static constexpr const char* MarkKeyField = "Autoincrement";

    explicit TLedgerDataModule(TComponent* AOwner);
    ~TLedgerDataModule() override;
    static void Publish(TPublisher<TLedgerDataModule>& p);

    // Made by the form data.
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    // Opens the ledger table Name ("Leden.db", "Data01\Leden.db"), keeping the name it replaces. The
    // hourglass stays for the window that works on the table; a failed open puts the cursor back and raises.
    void Soubor(const std::string& Name);
    // Opens the table set before the last Soubor again.
    void ZpetSoubor();
    // Sums the amounts and hidden amounts of the rows the filter lets through into the total label, in one
    // walk; leaves Table1 on its last row.
    void ReOpen();
    // ReOpen, then back to the row that was current. Nothing while a row is being edited or inserted: its post
    // recomputes the total. With the filter off and the rows as the last walk left them, or changed since
    // only by Table1's own posts and deletes (followed row by row), the total is the same sum, in the same
    // order, of the amounts kept from that walk: no walk, and the current row stays.
    void ReCalc();
    // The hidden amounts ("Cena") of the rows the filter lets through.
    double SoucetCen();

    // Where "Otevírám databázi..." and "Databáze je otevřená" are told; none (the default) tells nothing. The
    // host outlives the module or is taken back first.
    void SetHost(TLedgerHost* Host) { host_ = Host; }

    // What the ledger window's activation learns in its walk (WalkLedger).
    struct TLedgerWalk {
        int HiddenRows = 0; // among the rows the filter lets through: a hidden amount or a note
        bool Numbered = true; // false: over the row limit, nothing written
    };
    // The activation's work on the rows: numbers every row 1..n in table order (also the rows the filter
    // hides: marks are keyed by record), fills an empty supplement with Supplement unless that is empty,
    // writing only the rows that change as one grouped write, and counts the hidden rows. With the filter
    // off it is one walk, which reads the amounts too: the next ReCalc sums them without a walk of its own;
    // and none at all while the rows stay as the last such walk left them (with the same Supplement). A
    // pending edit is posted first; ends on the first row. Over MaxRows rows nothing is written (Numbered
    // false) and the current row stays.
    TLedgerWalk WalkLedger(const std::string& Supplement, int MaxRows);
    // The rows with hidden data among those the filter lets through; a pending edit is posted first, the
    // current row stays.
    int HiddenRows();

    // The total of the last ReOpen.
    double Total() const { return total_; }
    const std::string& PreviousTableName() const { return previousName_; }

    // The ledger window's hooks: its total label `Celkem` (cleared by free notification when it goes) and
    // its grid's marks.
    TControl* Celkem() const { return celkem_; }
    void SetCelkem(TControl* Value);
    void SetMarkedRows(TMarkedRowProc Proc) { markedRows_ = std::move(Proc); }
    // The filter flag: when on, only marked rows pass.
    bool FilterFlag() const { return filterFlag_; }
    // The filter button: flag and Table1's filtered switch to Down and the rows that pass are worked out anew
    // (Table1 refreshed when it was filtered so already: the marks asked again).
    void SwitchFilter(bool Down);
    // The ledger window is going: the filter is off again and its hooks are dropped, so the next table
    // opened is not filtered through a grid that no longer exists.
    void LedgerWindowClosed();

    // Handlers named in the form data.
    void DataModuleCreate(TObject* Sender);
    void DataSource1UpdateData(TObject* Sender);
    void Table1AfterPost(TDataSet* DataSet);
    void Table1FilterRecord(TDataSet* DataSet, bool& Accept);
    void Table1DeleteError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void Table1EditError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void Table1PostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void Table1UpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TLedgerHost* host_ = nullptr;
    std::string previousName_;
    bool filterFlag_ = false;
    bool recalcAfterPost_ = false;
    double total_ = 0;
    // The amounts of every row in table order as the last walk over the whole ledger (filter off) read them,
    // kept through the posts and deletes of Table1 that follow it, and the rows they stand for. Summed in
    // that order they give what a walk would, to the last bit.
    struct TSums {
        double Castka = 0;
        double Cena = 0;
    };
    std::vector<double> castkas_, cenas_;
    TDataSet::TRowsStamp amountsStamp_;
    bool KnownAmounts() const;
    TSums SumKnownAmounts() const;
    void ShowTotal(const TSums& Sums);
    // The rows as the last whole WalkLedger (filter off) left them, the supplement it filled in and its count.
    TDataSet::TRowsStamp walkedStamp_;
    std::string walkedSupplement_;
    int walkedHiddenRows_ = 0;
    // A post or delete of a row whose amounts are known: its place in table order, or -1.
    int followedRow_ = -1;
    bool followedInsert_ = false;
    void FollowBefore(bool Deleting);
    void FollowAfterPost();
    void FollowAfterDelete();
    TControl* celkem_ = nullptr;
    TMarkedRowProc markedRows_;
};

extern TLedgerDataModule* DataModule2;

// Sums a money field over the rows Table lets through, from the first row to the end.
double SumLedgerField(TDataSet* Table, const char* FieldName);
