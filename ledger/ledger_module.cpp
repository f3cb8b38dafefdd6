// TLedgerDataModule: the ledger shown in the ledger window, its marked-row filter and its running total.
#include "ledger/ledger_module.h"

#include <utility>

#include "ledger/ledger_host.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/fields.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS_AS(TLedgerDataModule, "TDataModule2")

TLedgerDataModule* DataModule2 = nullptr;

namespace {

constexpr TColor TotalAboveZero = 0x008000; // green
constexpr TColor TotalZeroOrBelow = 255; // red

void ErrorBox(const std::string& Text)
{
    Application()->MessageBox(Text, Application()->Title(), MB_OK | MB_ICONERROR);
}

// A running sum rounded to a double after every addition, whatever precision the FPU adds in (the x87 keeps
// more in its registers while a loop runs): a walk and the kept amounts add up to the same bits.
class TRunningSum {
public:
    void Add(double Value) { sum_ = sum_ + Value; }
    double Value() const { return sum_; }

private:
    volatile double sum_ = 0;
};

} // namespace

double SumLedgerField(TDataSet* Table, const char* FieldName)
{
    TField* field = Table->FieldByName(FieldName);
    TDisableControlsGuard controls(Table);
    double sum = 0;
    Table->First();
    while (!Table->Eof()) {
        sum += field->AsFloat();
        Table->Next();
    }
    return sum;
}

TLedgerDataModule::TLedgerDataModule(TComponent* AOwner) : TDataModule(AOwner) {}

TLedgerDataModule::~TLedgerDataModule()
{
    if (DataModule2 == this)
        DataModule2 = nullptr;
}

void TLedgerDataModule::Publish(TPublisher<TLedgerDataModule>& p)
{
    p.Method("DataModuleCreate", &TLedgerDataModule::DataModuleCreate);
    p.Method("DataSource1UpdateData", &TLedgerDataModule::DataSource1UpdateData);
    p.Method("Table1AfterPost", &TLedgerDataModule::Table1AfterPost);
    p.Method("Table1FilterRecord", &TLedgerDataModule::Table1FilterRecord);
    p.Method("Table1DeleteError", &TLedgerDataModule::Table1DeleteError);
    p.Method("Table1EditError", &TLedgerDataModule::Table1EditError);
    p.Method("Table1PostError", &TLedgerDataModule::Table1PostError);
    p.Method("Table1UpdateError", &TLedgerDataModule::Table1UpdateError);
}

void TLedgerDataModule::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    // Rows are numbered 1..n in the short field "Kratky - Short": a row past its range is refused up front.
    if (Table1) {
        Table1->SetMaxRecordCount(32767);
        // The known amounts follow the rows' own posts and deletes.
        Table1->BeforePost = [this](TDataSet*) { FollowBefore(false); };
        Table1->BeforeDelete = [this](TDataSet*) { FollowBefore(true); };
        Table1->AfterDelete = [this](TDataSet*) { FollowAfterDelete(); };
    }
}

void TLedgerDataModule::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataModule::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == celkem_)
        celkem_ = nullptr;
}

void TLedgerDataModule::SetCelkem(TControl* Value)
{
    if (Value == celkem_)
        return;
    if (celkem_)
        celkem_->RemoveFreeNotification(this);
    celkem_ = Value;
    if (celkem_)
        celkem_->FreeNotification(this);
}

void TLedgerDataModule::DataModuleCreate(TObject*) {}

void TLedgerDataModule::Soubor(const std::string& Name)
{
    if (host_)
        host_->StatusText("Otevírám databázi...");
    TBusyCursor hourglass;
    Table1->Close();
    previousName_ = Table1->TableName();
    Table1->SetTableName(Name);
    Table1->Open();
}

void TLedgerDataModule::ZpetSoubor()
{
    Table1->Close();
    Table1->SetTableName(previousName_);
    Table1->Open();
    if (host_)
        host_->StatusText("Databáze je otevřená");
}

void TLedgerDataModule::ReOpen()
{
    TBusyCursor hourglass;
    total_ = 0;
    if (celkem_)
        celkem_->SetCaption("Moment...");
    // Both sums in one walk, each over the rows in order as a walk of its own would add them; the controls
    // disabled, so the grid does not follow it.
    TRunningSum castkaSum, cenaSum;
    std::vector<double> castkas, cenas;
    {
        TDisableControlsGuard controls(Table1);
        TField* castka = Table1->FieldByName("Castka");
        TField* cena = Table1->FieldByName("Cena");
        for (Table1->First(); !Table1->Eof(); Table1->Next()) {
            castkas.push_back(castka->AsFloat());
            cenas.push_back(cena->AsFloat());
            castkaSum.Add(castkas.back());
            cenaSum.Add(cenas.back());
        }
    }
    const TSums sums{castkaSum.Value(), cenaSum.Value()};
    if (!Table1->Filtered()) {
        castkas_ = std::move(castkas);
        cenas_ = std::move(cenas);
        amountsStamp_ = Table1->RowsStamp();
    }
    ShowTotal(sums);
}

void TLedgerDataModule::ShowTotal(const TSums& Sums)
{
    total_ = Sums.Castka;
    total_ += Sums.Cena;
    if (celkem_) {
        celkem_->SetCaption(FormatFloat("#,##0.00 Kč", total_));
        celkem_->Font()->SetColor(total_ > 0 ? TotalAboveZero : TotalZeroOrBelow);
        celkem_->Repaint();
    }
}

bool TLedgerDataModule::KnownAmounts() const
{
    return Table1->Active() && !Table1->Filtered() && amountsStamp_.Opening != 0 &&
           Table1->RowsStamp() == amountsStamp_;
}

TLedgerDataModule::TSums TLedgerDataModule::SumKnownAmounts() const
{
    TRunningSum castka, cena;
    for (double a : castkas_)
        castka.Add(a);
    for (double a : cenas_)
        cena.Add(a);
    return {castka.Value(), cena.Value()};
}

void TLedgerDataModule::FollowBefore(bool Deleting)
{
    followedRow_ = -1;
    if (!KnownAmounts())
        return;
    followedInsert_ = !Deleting && Table1->State() == dsInsert;
    followedRow_ = followedInsert_ ? 0 : Table1->RecNo() - 1; // unfiltered: the place in table order
}

// The row's own write is the one change since the amounts were known, and the row is current: its place
// is known, and its amounts are read back as stored.
void TLedgerDataModule::FollowAfterPost()
{
    const int row = std::exchange(followedRow_, -1);
    TDataSet::TRowsStamp expected = amountsStamp_;
    ++expected.Changes;
    if (row < 0 || Table1->Filtered() || Table1->RowsStamp() != expected) {
        amountsStamp_ = {};
        return;
    }
    const int at = Table1->RecNo() - 1;
    const double castka = Table1->FieldByName("Castka")->AsFloat();
    const double cena = Table1->FieldByName("Cena")->AsFloat();
    const auto known = static_cast<int>(castkas_.size());
    if (followedInsert_ && at >= 0 && at <= known) {
        castkas_.insert(castkas_.begin() + at, castka);
        cenas_.insert(cenas_.begin() + at, cena);
    } else if (!followedInsert_ && at == row && at < known) {
        castkas_[static_cast<size_t>(at)] = castka;
        cenas_[static_cast<size_t>(at)] = cena;
    } else {
        amountsStamp_ = {};
        return;
    }
    amountsStamp_ = Table1->RowsStamp();
}

void TLedgerDataModule::FollowAfterDelete()
{
    const int row = std::exchange(followedRow_, -1);
    TDataSet::TRowsStamp expected = amountsStamp_;
    ++expected.Changes;
    if (row < 0 || Table1->Filtered() || Table1->RowsStamp() != expected || row >= static_cast<int>(castkas_.size())) {
        amountsStamp_ = {};
        return;
    }
    castkas_.erase(castkas_.begin() + row);
    cenas_.erase(cenas_.begin() + row);
    amountsStamp_ = Table1->RowsStamp();
}

void TLedgerDataModule::ReCalc()
{
    // A row being typed is not stored yet, so the total of the stored rows stands; the walk would post the row
    // half-typed and leave the table on its last row. The row's own post recomputes the total.
    if (Table1->State() == dsEdit || Table1->State() == dsInsert)
        return;
    // Every row's amounts are known: summed in table order they are what the walk would add up.
    if (KnownAmounts()) {
        ShowTotal(SumKnownAmounts());
        return;
    }
    TBusyCursor hourglass;
    TBookmark place = Table1->GetBookmark();
    ReOpen();
    if (place && Table1->BookmarkValid(place))
        Table1->GotoBookmark(place);
    Table1->FreeBookmark(place);
}

double TLedgerDataModule::SoucetCen()
{
    return SumLedgerField(Table1, "Cena");
}

int TLedgerDataModule::HiddenRows()
{
    Table1->CheckBrowseMode();
    TBookmark place = Table1->GetBookmark();
    int count = 0;
    {
        TDisableControlsGuard controls(Table1);
        TField* cena = Table1->FieldByName("Cena");
        TField* memo = Table1->FieldByName("Memo Polozka 10");
        for (Table1->First(); !Table1->Eof(); Table1->Next())
            if (cena->AsFloat() != 0 || !memo->AsString().empty())
                ++count;
        if (place && Table1->BookmarkValid(place))
            Table1->GotoBookmark(place);
    }
    Table1->FreeBookmark(place);
    return count;
}

TLedgerDataModule::TLedgerWalk TLedgerDataModule::WalkLedger(const std::string& Supplement, int MaxRows)
{
    TTable* t = Table1;
    t->CheckBrowseMode();
    TLedgerWalk walk;
    // The count first, as the rows the filter lets through stand now: a table over the limit gets no numbers.
    const bool filtered = t->Filtered();
    // The rows are as the last walk left them: numbered, supplied and counted already.
    if (!filtered && walkedStamp_.Opening != 0 && t->RowsStamp() == walkedStamp_ && Supplement == walkedSupplement_) {
        walk.HiddenRows = walkedHiddenRows_;
        t->First();
        return walk;
    }
    walkedStamp_ = {};
    if (filtered || t->RecordCount() > MaxRows)
        walk.HiddenRows = HiddenRows();
    TDisableControlsGuard controls(t);
    if (filtered)
        t->SetFiltered(false);
    TScopeGuard refilter([t, filtered] {
        if (filtered)
            t->SetFiltered(true);
    });
    if (t->RecordCount() > MaxRows) {
        walk.Numbered = false;
        return walk;
    }
    TField* number = t->FieldByName("Kratky - Short");
    TField* supplement = t->FieldByName("Text 2 100");
    TField* castka = t->FieldByName("Castka");
    TField* cena = t->FieldByName("Cena");
    TField* memo = t->FieldByName("Memo Polozka 10");
    const bool fill = !Supplement.empty();
    std::vector<double> castkas, cenas;
    TTableBatch batch(*t);
    int k = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        ++k;
        if (!filtered) {
            castkas.push_back(castka->AsFloat());
            cenas.push_back(cena->AsFloat());
            if (cenas.back() != 0 || !memo->AsString().empty())
                ++walk.HiddenRows;
        }
        const bool renumber = number->IsNull() || number->AsInteger() != k;
        const bool supply = fill && supplement->AsString().empty();
        if (!renumber && !supply)
            continue;
        t->Edit();
        if (renumber)
            number->SetAsInteger(k);
        if (supply)
            supplement->SetAsString(Supplement);
        t->Post();
    }
    batch.Commit();
    refilter.Dismiss();
    if (filtered)
        t->SetFiltered(true);
    else {
        // The numbers and supplements written leave the amounts as they were read.
        castkas_ = std::move(castkas);
        cenas_ = std::move(cenas);
        amountsStamp_ = t->RowsStamp();
        walkedStamp_ = amountsStamp_;
        walkedSupplement_ = Supplement;
        walkedHiddenRows_ = walk.HiddenRows;
    }
    t->First();
    return walk;
}

// The row being posted is counted once it is written: the post's own AfterPost recomputes the total,
// instead of a walk from inside the post that would post the row a second time.
void TLedgerDataModule::DataSource1UpdateData(TObject*)
{
    recalcAfterPost_ = true;
}

void TLedgerDataModule::Table1AfterPost(TDataSet*)
{
    FollowAfterPost();
    if (!recalcAfterPost_)
        return;
    recalcAfterPost_ = false;
    ReCalc();
}

void TLedgerDataModule::Table1FilterRecord(TDataSet* DataSet, bool& Accept)
{
    if (!filterFlag_)
        return;
    TField* key = DataSet->FieldByName(MarkKeyField);
    Accept = markedRows_ && !key->IsNull() && markedRows_(key->AsInteger());
}

void TLedgerDataModule::SwitchFilter(bool Down)
{
    filterFlag_ = Down;
    // Switching works out the passing rows anew; a second press asks the marks again.
    if (Table1->Filtered() != Down)
        Table1->SetFiltered(Down);
    else if (Table1->Active())
        Table1->Refresh();
}

void TLedgerDataModule::LedgerWindowClosed()
{
    filterFlag_ = false;
    Table1->SetFiltered(false);
    markedRows_ = nullptr;
    SetCelkem(nullptr);
}

void TLedgerDataModule::Table1DeleteError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    ErrorBox("Chyba ve výmazu");
    Action = daFail;
}

void TLedgerDataModule::Table1EditError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    ErrorBox("Chyba Editace");
    Action = daFail;
}

void TLedgerDataModule::Table1PostError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    recalcAfterPost_ = false;
    ErrorBox("Chyba v potvrzování");
    Action = daFail;
}

void TLedgerDataModule::Table1UpdateError(TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& UpdateAction)
{
    ErrorBox("Chyba aktualizace dat");
    UpdateAction = uaFail;
}
