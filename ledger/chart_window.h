// TChartWindow: the chart window, which draws one ledger or the twelve month ledgers of the year from its work
// table "NGraf.db", and the entry point through which the ledger and main windows open it.
#pragma once

#include <optional>
#include <string>

#include "platform/controls/forms.h"
#include "platform/rtl/clock.h"

class TZKVButton;
class TDBChart;
class TChartSeries;
class TFrmSpec;
class TImageList;
class TLxPopupMenu;
class TMenuItem;
class TPanel;
class TPrinterSetupDialog;
class TSavePictureDialog;
class TTable;
class TWidget;
class TZKVINIEntry;
class TZKVRegEntry;
class TZKVSplashScreen;

// What a chart command asks for.
struct TChartRequest {
    std::string Kind; // "Krivkovy", "Sl3D", "KOLAC", "RKrivkovy" ...; anything else is the bar chart
    std::string TableName; // the ledger ("Leden.db", "Data01\Leden.db"); the yearly kinds need none
    std::string ChartName; // the caption's and title's name, the file name's part
};

// Opens the chart window for Request, modally, and frees it when it closes; the ledger and main windows' chart
// commands call it. The ledger is read through the window's own table, so the caller leaves TLedgerDataModule as
// it is: a ledger open in the ledger window keeps its table, row, filter and pending edit. A ledger that cannot
// be read is told and the window closes; a missing work table raises before the window is made.
void ZobrazGraf(const TChartRequest& Request, TComponent* Owner = nullptr);

// The month ledgers of the current year, January first, and the names that label them in the yearly charts.
extern const char* const MonthLedgerFiles[12];
extern const char* const MonthNames[12];

// What the work table is filled with from the ledger.
enum class TChartFill {
    Rows, // every row with its own amount
    Balance, // every row with the running balance up to it, summed in date order as the line plots it
    Incomes, // the rows above zero
    Expenses, // the rows below zero
};

class TChartWindow : public TForm {
    DECLARE_CLASS(TChartWindow, TForm)
public:
    explicit TChartWindow(TComponent* AOwner);
    ~TChartWindow() override;
    static void Publish(TPublisher<TChartWindow>& p);

    // The chart kind: set by the chart commands, read by activation and the special functions, emptied when
    // the window closes.
    static void Graf(const std::string& Kind);
    static const std::string& GetTyp();
    // The ledger read and the name shown; call before the window is first shown.
    void SetLedger(const std::string& TableName, const std::string& ChartName);

    // The sum of the amounts of a month ledger (hidden amounts left out) read through TLedgerReaderModule, as "0.00".
    static std::string Castka(const std::string& File);

    // ---- Made by the form data
    TDBChart* DBChart1 = nullptr;
    TChartSeries* Series1 = nullptr; // line
    TChartSeries* Series2 = nullptr; // bars, flat
    TChartSeries* Series3 = nullptr; // bars, 3D
    TChartSeries* Series4 = nullptr; // pie
    TTable* Table1 = nullptr; // the work table "NGraf.db"
    TTable* Databaze = nullptr; // the chart's own cursor over the ledger
    TPanel* Panel = nullptr;
    TZKVButton* BtnPlus = nullptr;
    TZKVButton* BtnMinus = nullptr;
    TZKVButton* BtnOrig = nullptr;
    TZKVButton* Zavrit = nullptr;
    TLxPopupMenu* LxPopupMenu1 = nullptr;
    TImageList* GrPop = nullptr;
    TMenuItem* PresCele = nullptr;
    TMenuItem* ZobrazMono = nullptr;
    TMenuItem* Skrtpanel1 = nullptr;
    TMenuItem* SpecFun = nullptr;
    TMenuItem* SpecSep = nullptr; // the separator before "Speciální funkce"
    TMenuItem* Zustatek = nullptr;
    TSavePictureDialog* SavePictureDialog1 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    TWidget* Widget1 = nullptr;
    TZKVINIEntry* INISet = nullptr;
    TZKVRegEntry* RunFrm = nullptr;
    TZKVSplashScreen* GraphScr = nullptr;

    // ---- Handlers named in the form data
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void BtnPlusClick(TObject* Sender);
    void BtnMinusClick(TObject* Sender);
    void BtnOrigClick(TObject* Sender);
    void BtnTiskClick(TObject* Sender);
    void BtnClipbrdClick(TObject* Sender);
    void BtnMaxClick(TObject* Sender);
    void BtnCBClick(TObject* Sender);
    void ZavritClick(TObject* Sender);
    void ExportClick(TObject* Sender);
    void PresCeleClick(TObject* Sender);
    void ZobrazMonoClick(TObject* Sender);
    void Skrtpanel1Click(TObject* Sender);
    void SpecFunClick(TObject* Sender);
    void ZustatekClick(TObject* Sender);
    void DBChart1DblClick(TObject* Sender);
    void DBChart1Zoom(TObject* Sender);
    void LxPopupMenu1GetImageIndex(TObject* Sender, TMenuItem* Item, int& ImageIndex);

    // ---- The work table
    // Deletes every work row.
    void EmptyWorkTable();
    // The ledger's rows into the work table, emptied first. Each work row takes the ledger row's date, amount
    // (or balance) and "Text 80" cut to the work table's 50 characters, the last of them "…" when cut.
    void FillFromLedger(TChartFill Fill);
    // Appends one work row (Date 0: no date; no Amount: no amount).
    void AddWorkRow(TDateTime Date, std::optional<double> Amount, const std::string& Text);
    // The twelve month sums of the current year.
    void RocniGraf();
    // What the chart says when the ledger filled in by Fill has no row to draw.
    std::string NoDataNote(TChartFill Fill) const;

    // ---- State
    int ZoomPercent() const { return zoomPercent_; }
    TChartSeries* ActiveSeries() const;
    TFrmSpec* SpecialWindow() const { return spec_; }
    // The special functions window closed: its data go, and the next activation builds the chart again.
    void SpecClosed();
    static constexpr int MinZoom = 20;
    static constexpr int MaxZoom = 1000;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetChartCaption(const std::string& Text);
    void JmenoGrafu(const char* CaptionPrefix, const char* FilePrefix);
    void OnlySeries(TChartSeries* Series);
    void SetSpecialVisible(bool Visible);
    void SetZoomButtons(bool Enabled);
    void SetZoom(int Percent);
    void UpdateCheckMarks();
    bool IsPie() const;
    bool FlagOn();
    void SetFlag(bool Value);

    std::string tableName_;
    std::string chartName_;
    int zoomPercent_ = 100;
    TFrmSpec* spec_ = nullptr;
};
