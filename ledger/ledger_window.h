// TLedgerWindow: the ledger window - creation, first paint, activation with the offer of due regular payments,
// status bar, hidden-data indicator, and the view settings that show or hide its parts.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_host.h"
#include "ledger/ledger_window_rules.h"
#include "platform/controls/forms.h"
#include "platform/db/dbctrls.h"
#include "platform/grids/grids.h"

class TBevel;
class TColorDialog;
class TColumn;
class TSaveDialog;
class TDataSource;
class TDbGridSinea;
class TDBEdit;
class TDBMemo;
class TDBText;
class TKeyStatus;
class TLabel;
class TLxClock;
class TMenuItem;
class TPopupMenu;
class TStatusBar;
class TTable;
class TitaDock;
class TitaPopupButton;
class TitaSpeedButton;
class TitaToolBar;
class TFormPlacement;
class TZKVDBNavigator;
class TZKVINIEntry;
class TZKVLed;
class TZKVRegEntry;
class TZKVSplashScreen;

class TLxLabel;
class TLedgerWindow : public TForm {
    DECLARE_CLASS(TLedgerWindow, TForm)
public:
    // Rows are numbered in a short integer field.
    static constexpr int MaxLedgerRows = 32767;

    // Kind: 0 a month of the current year, 1 a record ledger of group 1, 2 of group 2, 4 a ledger of the
    // previous year. Host outlives the window.
    TLedgerWindow(TComponent* AOwner, TLedgerHost& Host, int Kind);
    ~TLedgerWindow() override;
    static void Publish(TPublisher<TLedgerWindow>& p);

    // ---- Components of the form data ----
    TZKVINIEntry* DbSet = nullptr;
    TZKVRegEntry* RunFrm = nullptr;
    TTable* Table1 = nullptr; // regular payments
    TDataSource* DataSource1 = nullptr; // over Table1
    TZKVDBNavigator* NPrPl = nullptr;
    std::array<TDBEdit*, 12> ch{}; // ch1 .. ch12 on D1 .. D12
    TDBEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr, *DBEdit5 = nullptr;
    TDBEdit *HlText = nullptr, *SkrCena = nullptr;
    TDBMemo* SktTxt = nullptr;
    TZKVDBNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr;
    TitaDock* itaDock1 = nullptr;
    TitaToolBar *ToolTxt = nullptr, *ToolBar1 = nullptr;
    TDBText* DBLabel1 = nullptr;
    TLxLabel* Celkem = nullptr; // the total, with its outline shadow
    TZKVLed* Led1 = nullptr;
    TDbGridSinea* DbGrid1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TKeyStatus* KeyStatus1 = nullptr;
    TLxClock* Cas1 = nullptr;
    TitaPopupButton *MenuGrafu = nullptr, *MenuNastaveni = nullptr, *E1 = nullptr;
    TitaSpeedButton *BtnHledani = nullptr, *BtnFiltrace = nullptr, *BtnCalc = nullptr, *OkBtn = nullptr;
    TitaSpeedButton *S1 = nullptr, *S2 = nullptr, *S3 = nullptr, *S4 = nullptr;
    TitaSpeedButton *E2 = nullptr, *E3 = nullptr, *E4 = nullptr, *itaTBButton13 = nullptr;
    TBevel *Sep1 = nullptr, *Sep2 = nullptr, *Sep3 = nullptr, *Sep4 = nullptr;
    TPopupMenu *Mesice = nullptr, *Uziv1 = nullptr, *Standart = nullptr, *Pridani = nullptr, *LxPopupMenu2 = nullptr;
    TMenuItem *Doplnek = nullptr, *CastkaCelkem = nullptr, *Hledani = nullptr, *Sipky = nullptr, *Editace = nullptr;
    TMenuItem *TlGrafy = nullptr, *TlKal = nullptr, *Cas = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TSaveDialog *SaveTxt = nullptr, *SaveHTML = nullptr;
    TFormPlacement* FPlace = nullptr;
    TZKVSplashScreen* DtbScr = nullptr;

    // ---- Lifecycle and activation ----
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // The rows with hidden data (a non-zero "Cena" or a hidden text) that the filter lets through, as text.
    std::string PocetSkrytych();
    // Status panel 2: the count of rows with hidden data.
    void ShowHiddenCount();
    // The current payment is marked for Month (true also for a month outside 1..12).
    bool PlatbaVlozena(int Month);
    // Marks the current payment for Month and posts it.
    void OznacPlatbu(int Month);
    void SkrCenaChange(TObject* Sender);
    void SktTxtChange(TObject* Sender);
    void KeyStatus1Update(TObject* Sender);

    // ---- View settings ----
    // Mode: "Zobrazit" show, "Schovat" hide, "Nastavit" (for the two labels "Nastav") apply from the settings.
    void NastavDoplnek(const std::string& Mode);
    void NastavCelkem(const std::string& Mode);
    void NastavHledani(const std::string& Mode);
    void NastavSipky(const std::string& Mode);
    void NastavEditace(const std::string& Mode);
    void NastavMenuGrafu(const std::string& Mode);
    void NastavKalkulacku(const std::string& Mode);
    void NastavCas(const std::string& Mode);
    void RePosTool();
    void DoplnekClick(TObject* Sender);
    void CastkaCelkemClick(TObject* Sender);
    void HledaniClick(TObject* Sender);
    void SipkyClick(TObject* Sender);
    void EditaceClick(TObject* Sender);
    void TlGrafyClick(TObject* Sender);
    void TlKalClick(TObject* Sender);
    void CasClick(TObject* Sender);
    void BPozadiClick(TObject* Sender);
    void ZpetClick(TObject* Sender);
    void FormResize(TObject* Sender);

    // The grid's mark toggled: with the marked-row filter on, the shown rows and the total follow.
    void DbGrid1CheckRow(TObject* Sender);
    // The grid gains the focus: the total is recomputed.
    void DBGrid1Enter(TObject* Sender);

    // ---- Commands ----
    void S1Click(TObject* Sender); // first row
    void S3Click(TObject* Sender); // previous row
    void S2Click(TObject* Sender); // next row
    void S4Click(TObject* Sender); // last row
    void PridatNad1Click(TObject* Sender);
    void Pruvodce1Click(TObject* Sender);
    // "Import výpisu z banky..." and "Vrátit poslední import": rows of this window's ledger go through its table.
    void ImportVypisuClick(TObject* Sender);
    void VratitImportClick(TObject* Sender);
    void SmazatClick(TObject* Sender);
    // Deletes the current row without a question (the delete question's "Ano"); the total follows.
    void PDelete();
    void E3Click(TObject* Sender);
    void E4Click(TObject* Sender);
    void itaTBButton13Click(TObject* Sender);
    // The row colour chosen: the row gets Colour in "Cislo" and is posted.
    void SetRowColour(TColor Colour);
    void BtnFiltraceClick(TObject* Sender);
    void BtnHledaniClick(TObject* Sender);
    // The search dialog's step: from the current row on, through the field the hidden edit HlText is bound to;
    // Advance runs per row passed. True when a row holds the text (it becomes current); else the first row.
    bool FindDialog1Find(const std::string& SearchText, const std::function<void()>& Advance);
    void MesicDblClick(TObject* Sender);
    void SkrytCastkaClick(TObject* Sender);
    void Led1Click(TObject* Sender);
    void Automatickvkldndoplku1Click(TObject* Sender);
    void VlLedenClick(TObject* Sender);
    void VlUnorClick(TObject* Sender);
    void VlBrezenClick(TObject* Sender);
    void VlDubenClick(TObject* Sender);
    void VlKvetenClick(TObject* Sender);
    void VlCervenClick(TObject* Sender);
    void VlCervenecClick(TObject* Sender);
    void VlSrpenClick(TObject* Sender);
    void VlZariClick(TObject* Sender);
    void VlRijenClick(TObject* Sender);
    void VlListopadClick(TObject* Sender);
    // Carries the result of another month's ledger (File in "Data\") as the first row, dated on that
    // month's last day in the ledger's year.
    void VlozitMesic(const std::string& MonthName, const std::string& File);
    void UlozTXTClick(TObject* Sender);
    void ExportovatdoHTML1Click(TObject* Sender);
    // The two exports to a chosen file; a failure leaves an earlier file as it was.
    void ExportTxt(const std::string& FileName);
    void ExportHtml(const std::string& FileName);
    // The lines of the HTML export before and after the writer's table, for the window's caption. The footer
    // closes what the header opens, so the page is well-formed HTML 4.01 Transitional.
    std::vector<std::string> HtmlHeader() const;
    static std::vector<std::string> HtmlFooter();
    void OkBtnClick(TObject* Sender);
    void DBNavigator2Click(TObject* Sender, TNavigateBtn Button);
    void DbGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    void Kalkulacka1Click(TObject* Sender);
    void BtnCalcClick(TObject* Sender);
    void Kalend1Click(TObject* Sender);
    void Adresy1Click(TObject* Sender);
    void Telseznam1Click(TObject* Sender);
    void Telpdvolby1Click(TObject* Sender);
    void Cas1Click(TObject* Sender);
    // Offers today's date for every undated row (run when the window closes).
    void KontrolaDatumu();
    // The year of the open ledger: this year, last year for a previous year's ledger.
    int LedgerYear() const;
    int Kind() const { return kind_; }
    TLedgerHost& Host() const { return *host_; }

    // ---- State the tests and the later commands read ----
    int MonthNumber() const { return monthNumber_; }
    const std::string& DefaultSupplement() const { return defaultSupplement_; }
    bool RunFrmWritten() const { return runFrmWritten_; }
    int ActivationCount() const { return activations_; }
    // Renumbers the rows 1..n over the whole table and fills empty supplements; writes only changed rows, in
    // one grouped write. A ledger over MaxLedgerRows rows is refused with a message and left unchanged.
    // Shows the hidden-row count found in the same walk.
    void Renumber();

private:
    void Activation();
    void LaunchTool(TLedgerTool Tool, const char* Picture);
    void Navigate(TNavigateBtn Button);
    void FillPickLists();
    void ApplyGridColour();
    void FitToWidth(int W, int BarWidth);
    void OfferPayments();
    void InsertPayment(const std::string& Name, double Amount);
    void ApplyKind();
    // The two label groups: Key "Doplnek" or "Celkem".
    void SetLabelGroup(bool Supplement, const std::string& Mode);
    void SetButtonGroup(const char* Key, TMenuItem* Item, const std::string& Mode);
    bool Setting(const std::string& Key) const;
    void WriteView(const std::string& Key, bool Value);
    void SetTextBar(bool Shown);
    int TextBarWidth() const;
    void FillTextBar(TControl* Label);
    // A toolbar dragged off the dock, and one put back.
    void ToolBarFloat(TObject* Sender);
    void ToolBarStatic(TObject* Sender);
    void DbSetError(TObject* Sender);

    TLedgerHost* host_;
    int kind_;
    // The view keys as last read or written.
    struct TViews {
        bool Doplnek = false, Celkem = false;
        TLedgerToolGroups Groups;
    } views_;
    int monthNumber_ = 0;
    std::string defaultSupplement_;
    bool dbSetMissing_ = false; // the last read of DbSet found no key
    bool inActivation_ = false;
    bool checkingDates_ = false;
    bool runFrmWritten_ = false;
    int activations_ = 0;
    TColor designedGridColor_ = 13434879;
    int designedClockWidth_ = 76;
};

extern TLedgerWindow* Form3;

// Makes the ledger window of Kind over DataModule2's ledger (its form data read, Form3 set), as NewForm does.
TLedgerWindow* NewLedgerWindow(TComponent* Owner, TLedgerHost& Host, int Kind);

// Classes named only in the ledger window's form data.
void RegisterLedgerWindowClasses();
