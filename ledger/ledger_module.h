// TDataModule2: holds the ledger shown in the ledger window, its marked-row filter and its running total.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/forms.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

class TControl;
class TLedgerHost;

class TDataModule2 : public TDataModule {
    DECLARE_CLASS(TDataModule2, TDataModule)
public:
    // The records the ledger grid has marked, by the value of MarkKeyField: a record keeps it for life, so a
    // mark stays on its record when rows are inserted, deleted or renumbered.
    using TMarkedRowProc = std::function<bool(int Key)>;
    static constexpr const char* MarkKeyField = "Autoincrement";

    explicit TDataModule2(TComponent* AOwner);
    ~TDataModule2() override;
    static void Publish(TPublisher<TDataModule2>& p);

    // Made by the form data.
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    // Opens the ledger table Name ("Leden.db", "Data01\Leden.db"), keeping the name it replaces. The
    // hourglass stays for the window that works on the table; a failed open puts the cursor back and raises.
    void Soubor(const std::string& Name);
    // Opens the table set before the last Soubor again.
    void ZpetSoubor();
    // Sums the amounts and hidden amounts of the rows the filter lets through into the total label;
    // leaves Table1 on its last row.
    void ReOpen();
    // ReOpen, then back to the row that was current. Nothing while a row is being edited or inserted: its post
    // recomputes the total.
    void ReCalc();
    // The hidden amounts ("Cena") of the rows the filter lets through.
    double SoucetCen();

    // Where "Otevírám databázi..." and "Databáze je otevřená" are told; none (the default) tells nothing. The
    // host outlives the module or is taken back first.
    void SetHost(TLedgerHost* Host) { host_ = Host; }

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
    // The filter button: flag and Table1's filtered switch to Down, Table1 refreshed.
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
    TControl* celkem_ = nullptr;
    TMarkedRowProc markedRows_;
};

extern TDataModule2* DataModule2;

// Sums a money field over the rows Table lets through, from the first row to the end.
double SumLedgerField(TDataSet* Table, const char* FieldName);
