// TChartWindow: the chart window and the entry point that opens it.
#include "ledger/chart_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/widget.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "controls/zkv/splash_screen.h"
#include "ledger/chart_window_spec.h"
#include "ledger/chart_window_texts.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "platform/chart/chart.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"

IMPLEMENT_CLASS_AS(TChartWindow, "TForm4")

const char* const MonthLedgerFiles[12] = {"Leden.db",  "Unor.db",   "Brezen.db",   "Duben.db",
                                          "Kveten.db", "Cerven.db", "Cervenec.db", "Srpen.db",
                                          "Zari.db",   "Rijen.db",  "Listopad.db", "Prosinec.db"};
// MonthNames[m] labels the month whose ledger is MonthLedgerFiles[m]. RocniGraf reads both arrays
// in one loop, so the two must keep the same order.
const char* const MonthNames[12] = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                                    "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};

namespace {

// The chart kind of the unit: set by the chart commands, emptied when the window closes.
std::string chartKind;

// AddWorkRow counts this limit in UTF-8 characters, not bytes, so it has to match the size of the
// work table's "Text" field.
constexpr size_t WorkTextLength = 50; // the work table's "Text" field
// Each plus or minus click moves the zoom by this many points, for example from 100 to 120.
// SetZoom then clamps the result to MinZoom..MaxZoom.
constexpr int ZoomStep = 20;
// This is the end colour the chart gradient returns to when monochrome is switched off; switching
// monochrome on sets it to white instead.
constexpr TColor MonochromeOffEnd = 0xC0C0C0;

// A yearly kind: its caption (also the title), its file name and the series that draws it (1..4).
struct TYearlyKind {
    const char* Kind;
    const char* Caption;
    const char* File;
    // Series is a 1-based index: FormActivate picks series[Series - 1] from Series1..Series4, so
    // it must stay within 1..4.
    int Series;
};
// Only these four kinds are yearly. FindYearly matches the kind text exactly and is
// case-sensitive, and any other kind reads a single ledger.
const TYearlyKind YearlyKinds[] = {
    {"RKrivkovy", ChartTexts::YearLine, "KRGraf.bmp", 1},
    {"RSloupcovy", ChartTexts::YearBar, "SlRGraf.bmp", 2},
    {"RSloupcovy3D", ChartTexts::YearBar3D, "Sl3DRGraf.bmp", 3},
    {"RKOLAC", ChartTexts::YearPie, "KlRGraf.bmp", 4},
};

// A linear search by exact kind text. A nullptr result means the kind reads one ledger through
// Databaze.
const TYearlyKind* FindYearly(const std::string& Kind)
{
    for (const TYearlyKind& y : YearlyKinds)
        if (Kind == y.Kind)
            return &y;
    return nullptr;
}

// A chart name as part of a file name: characters no Windows file name may hold become "_".
std::string FileNamePart(const std::string& Name)
{
    // For example, "Leden: 1/2" becomes "Leden_ 1_2". Where char is signed, the bytes of UTF-8
    // letters are negative, so the c > 0 test lets accented names through unchanged.
    std::string out = Name;
    for (char& c : out)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos || (c > 0 && c < ' '))
            c = '_';
    return out;
}

// Sums "Castka" of one month ledger through the shared DataModule23 rather than the window's own
// tables. It throws when that module or its table is absent, and it leaves the reader's table on
// its first row.
double MonthSum(const std::string& File)
{
    if (!DataModule23 || !DataModule23->Table1)
        throw Exception(ChartTexts::NoReaderModule);
    DataModule23->Soubor(File);
    double sum = SumLedgerField(DataModule23->Table1, "Castka");
    DataModule23->Table1->First();
    return sum;
}

} // namespace

// The kind goes into the unit-wide chartKind before the form exists, because FormActivate reads it
// from there. The lambda then hands the new form its ledger and chart name.
void ZobrazGraf(const TChartRequest& Request, TComponent* Owner)
{
    TChartWindow::Graf(Request.Kind);
    ShowModalAndFree<TChartWindow>(Owner,
                                   [&](TChartWindow* form) { form->SetLedger(Request.TableName, Request.ChartName); });
}

TChartWindow::TChartWindow(TComponent* AOwner) : TForm(AOwner) {}

TChartWindow::~TChartWindow() = default;

// Binds each handler name used in the form data to its method, so each string must match the form
// data's name exactly.
void TChartWindow::Publish(TPublisher<TChartWindow>& p)
{
    p.Method("FormCreate", &TChartWindow::FormCreate);
    p.Method("FormActivate", &TChartWindow::FormActivate);
    p.Method("FormClose", &TChartWindow::FormClose);
    p.Method("FormResize", &TChartWindow::FormResize);
    p.Method("BtnPlusClick", &TChartWindow::BtnPlusClick);
    p.Method("BtnMinusClick", &TChartWindow::BtnMinusClick);
    p.Method("BtnOrigClick", &TChartWindow::BtnOrigClick);
    p.Method("BtnTiskClick", &TChartWindow::BtnTiskClick);
    p.Method("BtnClipbrdClick", &TChartWindow::BtnClipbrdClick);
    p.Method("BtnMaxClick", &TChartWindow::BtnMaxClick);
    p.Method("BtnCBClick", &TChartWindow::BtnCBClick);
    p.Method("ZavritClick", &TChartWindow::ZavritClick);
    p.Method("ExportClick", &TChartWindow::ExportClick);
    p.Method("PresCeleClick", &TChartWindow::PresCeleClick);
    p.Method("ZobrazMonoClick", &TChartWindow::ZobrazMonoClick);
    p.Method("Skrtpanel1Click", &TChartWindow::Skrtpanel1Click);
    p.Method("SpecFunClick", &TChartWindow::SpecFunClick);
    p.Method("ZustatekClick", &TChartWindow::ZustatekClick);
    p.Method("DBChart1DblClick", &TChartWindow::DBChart1DblClick);
    p.Method("DBChart1Zoom", &TChartWindow::DBChart1Zoom);
    p.Method("LxPopupMenu1GetImageIndex", &TChartWindow::LxPopupMenu1GetImageIndex);
}

// One value is shared by every TChartWindow of the unit. FormClose resets it to empty.
void TChartWindow::Graf(const std::string& Kind)
{
    chartKind = Kind;
}

const std::string& TChartWindow::GetTyp()
{
    return chartKind;
}

// Formats MonthSum with two decimals, so 1234.5 gives "1234.50". It throws in the same cases
// MonthSum does.
std::string TChartWindow::Castka(const std::string& File)
{
    return FormatFloat("0.00", MonthSum(File));
}

// Runs after the form data has been read. The handlers use these pointers without null checks, so
// each name looked up here must exist in the form data.
void TChartWindow::Loaded()
{
    TForm::Loaded();
    DBChart1 = FindPart<TDBChart>(this, "DBChart1");
    Series1 = FindPart<TChartSeries>(this, "Series1");
    Series2 = FindPart<TChartSeries>(this, "Series2");
    Series3 = FindPart<TChartSeries>(this, "Series3");
    Series4 = FindPart<TChartSeries>(this, "Series4");
    Table1 = FindPart<TTable>(this, "Table1");
    Databaze = FindPart<TTable>(this, "Databaze");
    Panel = FindPart<TPanel>(this, "Panel");
    BtnPlus = FindPart<TZKVButton>(this, "BtnPlus");
    BtnMinus = FindPart<TZKVButton>(this, "BtnMinus");
    BtnOrig = FindPart<TZKVButton>(this, "BtnOrig");
    Zavrit = FindPart<TZKVButton>(this, "Zavrit");
    LxPopupMenu1 = FindPart<TLxPopupMenu>(this, "LxPopupMenu1");
    GrPop = FindPart<TImageList>(this, "GrPop");
    PresCele = FindPart<TMenuItem>(this, "PresCele");
    ZobrazMono = FindPart<TMenuItem>(this, "ZobrazMono");
    Skrtpanel1 = FindPart<TMenuItem>(this, "Skrtpanel1");
    SpecFun = FindPart<TMenuItem>(this, "SpecFun");
    SpecSep = FindPart<TMenuItem>(this, "SpecSep");
    Zustatek = FindPart<TMenuItem>(this, "Zustatek");
    SavePictureDialog1 = FindPart<TSavePictureDialog>(this, "SavePictureDialog1");
    PrinterSetupDialog1 = FindPart<TPrinterSetupDialog>(this, "PrinterSetupDialog1");
    Widget1 = FindPart<TWidget>(this, "Widget1");
    INISet = FindPart<TZKVINIEntry>(this, "INISet");
    RunFrm = FindPart<TZKVRegEntry>(this, "RunFrm");
    GraphScr = FindPart<TZKVSplashScreen>(this, "GraphScr");
}

// Clears spec_ when the special window is destroyed, so that a later FormClose or SpecFunClick
// does not reach a freed window.
void TChartWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == spec_)
        spec_ = nullptr;
}

// Only stores the values. FormActivate opens Databaze on tableName_ the first time it finds
// Databaze closed, so a later call does not switch an open ledger.
void TChartWindow::SetLedger(const std::string& TableName, const std::string& ChartName)
{
    tableName_ = TableName;
    chartName_ = ChartName;
}

void TChartWindow::FormCreate(TObject*)
{
    // Settings come from "Kasomat.ini" in the working folder, with the path joined by a backslash.
    INISet->SetFilename(WorkingFolder() + "\\Kasomat.ini");
    GrPop->ResourceLoad("GRPOP", clFuchsia);
    ApplyGradientCaptionSettings(this, INISet->ReadBool("GradientCaption1"), INISet->ReadInteger("GradientColor"));
    if (INISet->ReadBool("Scr"))
        GraphScr->Execute();
    // Each newly made window starts at 100 percent, the same value BtnOrigClick and the monochrome
    // toggle return to.
    zoomPercent_ = 100;
    // A missing work table keeps the window from being made.
    Table1->Open();
}

// "FrmGraf" is true once this showing's chart has been built. FormActivate sets it on success, and
// FormClose and SpecClosed clear it, so later activations of the same showing skip the rebuild.
bool TChartWindow::FlagOn()
{
    return RunFrm->ReadBool("FrmGraf");
}

void TChartWindow::SetFlag(bool Value)
{
    RunFrm->WriteBool("FrmGraf", Value);
}

// Covers both the single-ledger pie "KOLAC" and the yearly pie "RKOLAC".
bool TChartWindow::IsPie() const
{
    return chartKind == "KOLAC" || chartKind == "RKOLAC";
}

// Returns the first active series. After OnlySeries there is exactly one, and before any chart is
// built the result depends on the form data.
TChartSeries* TChartWindow::ActiveSeries() const
{
    for (TChartSeries* s : {Series1, Series2, Series3, Series4})
        if (s->Active())
            return s;
    return nullptr;
}

void TChartWindow::OnlySeries(TChartSeries* Series)
{
    // Exactly one series ends up active. Passing nullptr switches all four off and leaves the 3D
    // view on.
    for (TChartSeries* s : {Series1, Series2, Series3, Series4})
        s->SetActive(s == Series);
    // The bar chart is flat, the 3D bar chart (and the others) drawn in depth.
    DBChart1->SetView3D(Series != Series2);
}

void TChartWindow::SetSpecialVisible(bool Visible)
{
    // The menu item and its separator are always shown or hidden together.
    SpecFun->SetVisible(Visible);
    SpecSep->SetVisible(Visible);
}

void TChartWindow::SetZoomButtons(bool Enabled)
{
    for (TZKVButton* b : {BtnPlus, BtnMinus, BtnOrig})
        b->SetEnabled(Enabled);
}

// The gradient caption is looked up by name at run time, so the window still works when the form
// data has none.
void TChartWindow::SetChartCaption(const std::string& Text)
{
    SetCaption(Text);
    if (auto* gradient = dynamic_cast<TLxGradientCaption*>(FindComponent("LxGradientCaption1")))
        gradient->SetFormCaption(Text);
}

void TChartWindow::JmenoGrafu(const char* CaptionPrefix, const char* FilePrefix)
{
    // The caption is the prefix followed by the name. The save file becomes, for example, "KGraf_"
    // + "Leden_ 1_2" + ".bmp" for the chart name "Leden: 1/2".
    SetChartCaption(CaptionPrefix + chartName_);
    DBChart1->Title()->Text()->SetText(chartName_);
    SavePictureDialog1->SetFileName(FilePrefix + FileNamePart(chartName_) + ".bmp");
}

// Builds the chart only on the first activation of a showing; every later one returns at the
// FlagOn check. The kind picks the path: yearly kinds fill the work table from the twelve month
// ledgers, while every other kind opens Databaze and fills or draws from that one ledger.
void TChartWindow::FormActivate(TObject*)
{
    if (!Table1->Active())
        Table1->Open();
    if (FlagOn())
        return;

    // Places the close button 65 pixels from the right edge, the same offset FormResize keeps.
    Zavrit->SetLeft(ClientWidth() - 65);
    DBChart1->Title()->Text()->Clear();
    SetZoomButtons(true);
    Zustatek->SetVisible(false);
    // Series1 is pointed back at the work table and its "Text" labels, because an earlier "GrPol"
    // line chart may have left it on the ledger.
    Series1->SetDataSource(Table1);
    Series1->SetXLabelsSource("Text");
    const std::string kind = chartKind;
    try {
        // Yearly kinds never touch Databaze; RocniGraf reads the month ledgers through
        // DataModule23.
        if (const TYearlyKind* y = FindYearly(kind)) {
            SetChartCaption(y->Caption);
            DBChart1->Title()->Text()->SetText(y->Caption);
            SavePictureDialog1->SetFileName(y->File);
            RocniGraf();
            TChartSeries* series[] = {Series1, Series2, Series3, Series4};
            OnlySeries(series[y->Series - 1]);
        } else {
            // Databaze stays open until FormClose, so ZustatekClick can read the ledger again
            // later.
            if (!Databaze->Active()) {
                Databaze->SetTableName(tableName_);
                Databaze->Open();
            }
            if (kind == "Krivkovy") {
                JmenoGrafu(ChartTexts::LineCaption, "KGraf_");
                // With "GrPol" set, the line is drawn straight from the ledger, with each row's
                // own amount and no special functions. Otherwise the work table holds the running
                // balance.
                if (INISet->ReadBool("GrPol")) {
                    // The ledger's own rows, read through the chart's cursor.
                    Series1->SetDataSource(Databaze);
                    Series1->SetXLabelsSource("Text 80");
                    SetSpecialVisible(false);
                    DBChart1->SetNoDataText(NoDataNote(TChartFill::Rows));
                } else {
                    FillFromLedger(TChartFill::Balance);
                    SetSpecialVisible(true);
                }
                OnlySeries(Series1);
            } else {
                // Every kind that is not "Krivkovy" draws each row's own amount. Kinds other than
                // "Sl3D" and "KOLAC" fall through to the flat bar chart.
                FillFromLedger(TChartFill::Rows);
                SetSpecialVisible(true);
                if (kind == "Sl3D") {
                    JmenoGrafu(ChartTexts::BarCaption, "SGraf_");
                    OnlySeries(Series3);
                } else if (kind == "KOLAC") {
                    JmenoGrafu(ChartTexts::PieCaption, "KlGraf_");
                    OnlySeries(Series4);
                    // The balance command is offered only for the pie chart; it was hidden above
                    // for every other kind.
                    Zustatek->SetVisible(true);
                } else {
                    JmenoGrafu(ChartTexts::BarCaption, "SGraf_");
                    OnlySeries(Series2);
                }
            }
        }
    } catch (const std::exception& E) {
        // A ledger that cannot be read: told once, and the window goes instead of asking again at every
        // activation.
        Application()->ShowException(E);
        Close();
        return;
    }
    // The zoom buttons are switched off for a pie, and BtnPlusClick and BtnMinusClick also check
    // IsPie.
    if (IsPie())
        SetZoomButtons(false);
    // The flag is reached only on success. After an exception it stays false while the window
    // closes.
    SetFlag(true);
}

// Clears spec_ before freeing the special window, so the Notification that Free triggers finds
// nothing left to clear. Emptying the work table and pointing Series1 back at it leaves the next
// showing starting from an empty chart.
void TChartWindow::FormClose(TObject*, TCloseAction&)
{
    if (spec_) {
        TFrmSpec* special = spec_;
        spec_ = nullptr;
        special->Free();
    }
    SetFlag(false);
    Graf("");
    Screen()->SetCursor(crDefault);
    DBChart1->Title()->Text()->Clear();
    if (Table1->Active())
        EmptyWorkTable();
    Series1->SetDataSource(Table1);
    Databaze->Close();
    Table1->Close();
}

void TChartWindow::FormResize(TObject*)
{
    // The nil check covers a resize that arrives before Loaded has found the button.
    if (Zavrit)
        Zavrit->SetLeft(ClientWidth() - 65);
}

// ---- The work table

void TChartWindow::EmptyWorkTable()
{
    // Controls are disabled so the chart does not redraw after each delete.
    TDisableControlsGuard controls(Table1);
    TTableBatch batch(*Table1);
    Table1->First();
    // Deletes from the first row until the table is empty, so the loop does not depend on where
    // the cursor lands after each delete.
    while (!Table1->IsEmpty())
        Table1->Delete();
    batch.Commit();
}

// A Date of 0 or a missing Amount leaves that field empty. A 60-character text becomes its first
// 49 characters, trailing blanks trimmed, followed by "…", which is at most 50 characters.
void TChartWindow::AddWorkRow(TDateTime Date, std::optional<double> Amount, const std::string& Text)
{
    Table1->Append();
    if (Date != 0)
        Table1->FieldByName("Datum")->SetAsDateTime(Date);
    if (Amount)
        Table1->FieldByName("Castka")->SetAsFloat(*Amount);
    // A text longer than the work table's field ends in "…", so its mark and label show that it goes on.
    const std::string text =
        Utf8Length(Text) <= WorkTextLength ? Text : TrimRight(Utf8Left(Text, WorkTextLength - 1)) + "…";
    Table1->FieldByName("Text")->SetAsString(text);
    Table1->Post();
}

// Reads every row it needs from the ledger into memory before it touches the work table. If
// reading the ledger throws, the work table keeps its previous rows.
void TChartWindow::FillFromLedger(TChartFill Fill)
{
    struct TRow {
        TDateTime date; // 0: none
        std::optional<double> amount;
        std::string text;
    };
    std::vector<TRow> rows;
    {
        TDisableControlsGuard ledger(Databaze);
        TField* datum = Databaze->FieldByName("Datum");
        TField* castka = Databaze->FieldByName("Castka");
        TField* text = Databaze->FieldByName("Text 80");
        for (Databaze->First(); !Databaze->Eof(); Databaze->Next()) {
            const double amount = castka->AsFloat();
            // Incomes keep only amounts above 0 and Expenses only amounts below 0; a row of
            // exactly 0 belongs to neither.
            if ((Fill == TChartFill::Incomes && !(amount > 0)) || (Fill == TChartFill::Expenses && !(amount < 0)))
                continue;
            // An empty date becomes 0, and an empty amount becomes nullopt, so the work row leaves
            // that field empty too.
            rows.push_back({datum->IsNull() ? 0 : datum->AsDateTime(),
                            castka->IsNull() ? std::nullopt : std::optional<double>(amount), text->AsString()});
        }
    }
    if (Fill == TChartFill::Balance) {
        // The line runs along the dates, so the balance is summed in that order; rows of one day keep the
        // ledger's order, and rows without a date (which have no place on the axis) count first.
        std::stable_sort(rows.begin(), rows.end(), [](const TRow& A, const TRow& B) { return A.date < B.date; });
        double balance = 0;
        for (TRow& r : rows) {
            balance += r.amount.value_or(0);
            r.amount = balance;
        }
    }
    TDisableControlsGuard controls(Table1);
    TTableBatch batch(*Table1);
    EmptyWorkTable();
    for (const TRow& r : rows)
        AddWorkRow(r.date, r.amount, r.text);
    batch.Commit();
    // The note is set only after the fill has succeeded.
    DBChart1->SetNoDataText(NoDataNote(Fill));
}

// Incomes and Expenses have their own notes. Any other fill looks at the file name alone, compared
// without regard to case: "Data01\Leden.db" matches "Leden.db" and gets the month note.
std::string TChartWindow::NoDataNote(TChartFill Fill) const
{
    switch (Fill) {
        case TChartFill::Incomes:
            return ChartTexts::NoIncomes;
        case TChartFill::Expenses:
            return ChartTexts::NoExpenses;
        default:
            break;
    }
    const std::string file = ExtractFileName(tableName_);
    for (const char* month : MonthLedgerFiles)
        if (SameText(file, month))
            return ChartTexts::NoRowsMonth;
    return ChartTexts::NoRows;
}

// Each row is dated the first day of its month in today's year. A sum of 1234.567 is stored as
// round(123456.7) / 100, which is 1234.57.
void TChartWindow::RocniGraf()
{
    SetSpecialVisible(false);
    Zustatek->SetVisible(false);
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    // The sums first: a month that cannot be read leaves the work table as it was.
    double sums[12];
    for (int m = 0; m < 12; ++m)
        sums[m] = std::round(MonthSum(MonthLedgerFiles[m]) * 100) / 100;
    TDisableControlsGuard controls(Table1);
    TTableBatch batch(*Table1);
    EmptyWorkTable();
    for (int m = 0; m < 12; ++m)
        AddWorkRow(EncodeDate(year, m + 1, 1), sums[m], MonthNames[m]);
    batch.Commit();
}

// Rebuilds the work table from the ledger's rows with their own amounts, then adds one final row
// holding the total. That row takes the date of the last ledger row, or none when that row has no
// date or the ledger is empty. An empty ledger gives only the total row, with amount 0.
void TChartWindow::ZustatekClick(TObject*)
{
    if (!Databaze->Active())
        return;
    TDisableControlsGuard controls(Table1);
    TTableBatch batch(*Table1);
    EmptyWorkTable();
    TDisableControlsGuard ledger(Databaze);
    TField* datum = Databaze->FieldByName("Datum");
    TField* castka = Databaze->FieldByName("Castka");
    TField* text = Databaze->FieldByName("Text 80");
    double balance = 0;
    TDateTime last = 0;
    for (Databaze->First(); !Databaze->Eof(); Databaze->Next()) {
        balance += castka->AsFloat();
        last = datum->IsNull() ? 0 : datum->AsDateTime();
        AddWorkRow(last, castka->IsNull() ? std::nullopt : std::optional<double>(castka->AsFloat()), text->AsString());
    }
    AddWorkRow(last, balance, ChartTexts::Balance);
    batch.Commit();
}

// Clearing the flag makes the next activation build the chart again from scratch.
void TChartWindow::SpecClosed()
{
    spec_ = nullptr;
    SetFlag(false);
    if (Table1->Active())
        EmptyWorkTable();
}

// ---- Commands

void TChartWindow::SetZoom(int Percent)
{
    // For example, 1000 + 20 stays at MaxZoom 1000, and 20 − 20 stays at MinZoom 20.
    zoomPercent_ = std::clamp(Percent, MinZoom, MaxZoom);
    DBChart1->ZoomPercent(zoomPercent_);
}

void TChartWindow::BtnPlusClick(TObject*)
{
    if (!IsPie())
        SetZoom(zoomPercent_ + ZoomStep);
}

void TChartWindow::BtnMinusClick(TObject*)
{
    if (!IsPie())
        SetZoom(zoomPercent_ - ZoomStep);
}

void TChartWindow::BtnOrigClick(TObject*)
{
    zoomPercent_ = 100;
    DBChart1->UndoZoom();
    // The whole chart again: monochrome may be chosen again after a zoom with the mouse.
    ZobrazMono->SetEnabled(true);
}

// After a mouse zoom, monochrome cannot be switched on until BtnOrigClick runs, and the chart is
// returned to colour.
void TChartWindow::DBChart1Zoom(TObject*)
{
    if (!ZobrazMono->Checked())
        ZobrazMono->SetEnabled(false);
    DBChart1->SetMonochrome(false);
}

// Items tagged 1..12 take images 0..11 from GrPop; any other item keeps the index it was given.
void TChartWindow::LxPopupMenu1GetImageIndex(TObject*, TMenuItem* Item, int& ImageIndex)
{
    const int tag = Item->Tag();
    if (tag >= 1 && tag <= 12)
        ImageIndex = tag - 1;
}

// The check-mark column is shown only while at least one of the three toggles is checked.
void TChartWindow::UpdateCheckMarks()
{
    LxPopupMenu1->SetShowCheckMarks(PresCele->Checked() || ZobrazMono->Checked() || Skrtpanel1->Checked());
}

void TChartWindow::PresCeleClick(TObject*)
{
    // The borderless view gets a raised inner bevel; going back to the single border removes it.
    if (PresCele->Checked()) {
        SetBorderStyle(bsSingle);
        PresCele->SetChecked(false);
        DBChart1->SetBevelInner(bvNone);
    } else {
        SetBorderStyle(bsNone);
        PresCele->SetChecked(true);
        DBChart1->SetBevelInner(bvRaised);
    }
    DBChart1->Invalidate();
    UpdateCheckMarks();
}

void TChartWindow::BtnMaxClick(TObject* Sender)
{
    PresCeleClick(Sender);
}

void TChartWindow::ZobrazMonoClick(TObject*)
{
    // Does nothing while the item is disabled after a mouse zoom.
    if (!ZobrazMono->Enabled())
        return;
    if (ZobrazMono->Checked()) {
        DBChart1->SetMonochrome(false);
        DBChart1->Gradient()->SetEndColor(MonochromeOffEnd);
        DBChart1->SetAllowZoom(true);
        DBChart1->UndoZoom();
        ZobrazMono->SetChecked(false);
    } else {
        // Zoom is undone before it is forbidden, so monochrome always shows the whole chart.
        // Switching monochrome off allows zooming again.
        DBChart1->UndoZoom();
        DBChart1->SetAllowZoom(false);
        DBChart1->Gradient()->SetEndColor(clWhite);
        DBChart1->SetMonochrome(true);
        ZobrazMono->SetChecked(true);
    }
    zoomPercent_ = 100;
    UpdateCheckMarks();
}

void TChartWindow::BtnCBClick(TObject* Sender)
{
    ZobrazMonoClick(Sender);
}

void TChartWindow::Skrtpanel1Click(TObject*)
{
    // The panel and its check mark are flipped separately, so they stay in step only because both
    // start out in step.
    Panel->SetVisible(!Panel->Visible());
    Skrtpanel1->SetChecked(!Skrtpanel1->Checked());
    UpdateCheckMarks();
}

void TChartWindow::ExportClick(TObject*)
{
    // Cancelling the dialog saves nothing.
    if (SavePictureDialog1->Execute())
        DBChart1->SaveToBitmapFile(SavePictureDialog1->FileName());
}

void TChartWindow::BtnClipbrdClick(TObject*)
{
    DBChart1->CopyToClipboardBitmap();
}

void TChartWindow::BtnTiskClick(TObject*)
{
    // The chart prints only when the printer setup dialog is confirmed.
    if (PrinterSetupDialog1->Execute())
        DBChart1->Print();
}

void TChartWindow::SpecFunClick(TObject*)
{
    // Each chart window keeps at most one special window and reuses it; spec_ is cleared again by
    // Notification or by SpecClosed.
    if (!spec_)
        spec_ = NewForm<TFrmSpec>(this);
    spec_->Show();
}

void TChartWindow::ZavritClick(TObject*)
{
    Close();
}

void TChartWindow::DBChart1DblClick(TObject*)
{
    Close();
}
