// TDataModule2: the ledger shown in the ledger window, its marked-row filter and its running total.
#include "ledger/ledger_module.h"

#include "ledger/ledger_host.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/fields.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TDataModule2)

TDataModule2* DataModule2 = nullptr;

namespace {

constexpr TColor TotalAboveZero = 0x008000; // green
constexpr TColor TotalZeroOrBelow = 255; // red

void ErrorBox(const std::string& Text)
{
    Application()->MessageBox(Text, Application()->Title(), MB_OK | MB_ICONERROR);
}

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

TDataModule2::TDataModule2(TComponent* AOwner) : TDataModule(AOwner) {}

TDataModule2::~TDataModule2()
{
    if (DataModule2 == this)
        DataModule2 = nullptr;
}

void TDataModule2::Publish(TPublisher<TDataModule2>& p)
{
    p.Method("DataModuleCreate", &TDataModule2::DataModuleCreate);
    p.Method("DataSource1UpdateData", &TDataModule2::DataSource1UpdateData);
    p.Method("Table1AfterPost", &TDataModule2::Table1AfterPost);
    p.Method("Table1FilterRecord", &TDataModule2::Table1FilterRecord);
    p.Method("Table1DeleteError", &TDataModule2::Table1DeleteError);
    p.Method("Table1EditError", &TDataModule2::Table1EditError);
    p.Method("Table1PostError", &TDataModule2::Table1PostError);
    p.Method("Table1UpdateError", &TDataModule2::Table1UpdateError);
}

void TDataModule2::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    // Rows are numbered 1..n in the short field "Kratky - Short": a row past its range is refused up front.
    if (Table1)
        Table1->SetMaxRecordCount(32767);
}

void TDataModule2::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataModule::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == celkem_)
        celkem_ = nullptr;
}

void TDataModule2::SetCelkem(TControl* Value)
{
    if (Value == celkem_)
        return;
    if (celkem_)
        celkem_->RemoveFreeNotification(this);
    celkem_ = Value;
    if (celkem_)
        celkem_->FreeNotification(this);
}

void TDataModule2::DataModuleCreate(TObject*) {}

void TDataModule2::Soubor(const std::string& Name)
{
    if (host_)
        host_->StatusText("Otevírám databázi...");
    TBusyCursor hourglass;
    Table1->Close();
    previousName_ = Table1->TableName();
    Table1->SetTableName(Name);
    Table1->Open();
}

void TDataModule2::ZpetSoubor()
{
    Table1->Close();
    Table1->SetTableName(previousName_);
    Table1->Open();
    if (host_)
        host_->StatusText("Databáze je otevřená");
}

void TDataModule2::ReOpen()
{
    TBusyCursor hourglass;
    total_ = 0;
    if (celkem_)
        celkem_->SetCaption("Moment...");
    // Both walks with the controls disabled, so the grid does not follow them.
    {
        TDisableControlsGuard controls(Table1);
        total_ = SumLedgerField(Table1, "Castka");
        total_ += SoucetCen();
    }
    if (celkem_) {
        celkem_->SetCaption(FormatFloat("#,##0.00 Kč", total_));
        celkem_->Font()->SetColor(total_ > 0 ? TotalAboveZero : TotalZeroOrBelow);
        celkem_->Repaint();
    }
}

void TDataModule2::ReCalc()
{
    // A row being typed is not stored yet, so the total of the stored rows stands; the walk would post the row
    // half-typed and leave the table on its last row. The row's own post recomputes the total.
    if (Table1->State() == dsEdit || Table1->State() == dsInsert)
        return;
    TBusyCursor hourglass;
    TBookmark place = Table1->GetBookmark();
    ReOpen();
    if (place && Table1->BookmarkValid(place))
        Table1->GotoBookmark(place);
    Table1->FreeBookmark(place);
}

double TDataModule2::SoucetCen()
{
    return SumLedgerField(Table1, "Cena");
}

// The row being posted is counted once it is written: the post's own AfterPost recomputes the total,
// instead of a walk from inside the post that would post the row a second time.
void TDataModule2::DataSource1UpdateData(TObject*)
{
    recalcAfterPost_ = true;
}

void TDataModule2::Table1AfterPost(TDataSet*)
{
    if (!recalcAfterPost_)
        return;
    recalcAfterPost_ = false;
    ReCalc();
}

void TDataModule2::Table1FilterRecord(TDataSet* DataSet, bool& Accept)
{
    if (!filterFlag_)
        return;
    TField* key = DataSet->FieldByName(MarkKeyField);
    Accept = markedRows_ && !key->IsNull() && markedRows_(key->AsInteger());
}

void TDataModule2::SwitchFilter(bool Down)
{
    filterFlag_ = Down;
    Table1->SetFiltered(Down);
    if (Table1->Active())
        Table1->Refresh();
}

void TDataModule2::LedgerWindowClosed()
{
    filterFlag_ = false;
    Table1->SetFiltered(false);
    markedRows_ = nullptr;
    SetCelkem(nullptr);
}

void TDataModule2::Table1DeleteError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    ErrorBox("Chyba ve výmazu");
    Action = daFail;
}

void TDataModule2::Table1EditError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    ErrorBox("Chyba Editace");
    Action = daFail;
}

void TDataModule2::Table1PostError(TDataSet*, EDatabaseError&, TDataAction& Action)
{
    recalcAfterPost_ = false;
    ErrorBox("Chyba v potvrzování");
    Action = daFail;
}

void TDataModule2::Table1UpdateError(TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& UpdateAction)
{
    ErrorBox("Chyba aktualizace dat");
    UpdateAction = uaFail;
}
