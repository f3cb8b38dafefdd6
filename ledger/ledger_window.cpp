// TLedgerWindow: the ledger window's creation, first paint, activation with the offer of due regular payments,
// hidden-row count, status bar and hidden-data indicator.
#include "ledger/ledger_window.h"

#include <filesystem>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "controls/misc/key_status.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "controls/zkv/splash_screen.h"
#include "controls/zkv/zkv_indicators.h"
#include "controls/zkv/zkv_navigator.h"
#include "ledger/import/statement_import.h"
#include "ledger/insert_wizard.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_search.h"
#include "ledger/ledger_window_glyphs.h"
#include "ledger/ledger_window_rules.h"
#include "ledger/stock_texts_module.h"
#include "platform/classes/inifile.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"

IMPLEMENT_CLASS_AS(TLedgerWindow, "TForm3")

TLedgerWindow* Form3 = nullptr;

namespace {

// What the window tells the user.
namespace Texts {
const char* const Hidden = " skrytých";
const char* const LedgerOpen = "Otevřená databáze";
const char* const PaymentsCaption = "Pravidelné platby";
const char* const PaymentQuestion = "Vložit pravidelnou platbu s názvem \"";
const char* const PaymentSupplement = "Pravidelná platba";
const char* const TooManyRows = "Databáze má více než 32 767 položek, a proto ji nelze očíslovat. Položky zůstaly "
                                "beze změny. Přesuňte část položek do jiné databáze.";
} // namespace Texts

// The registry area RunFrm writes its "RunFrm" flag under.
const char* const RegArea = "\\Software\\TAMIX\\Kasomat 2002";

// Linear search by field name; null when the grid has no such column, which callers check.
TColumn* ColumnOf(TCustomDBGrid* Grid, const std::string& FieldName)
{
    for (int i = 0; i < Grid->Columns()->Count(); ++i) {
        auto* c = static_cast<TColumn*>(Grid->Columns()->Items(i));
        if (c->FieldName() == FieldName)
            return c;
    }
    return nullptr;
}

// Stops a window and its children from painting while a routine works on them; they are drawn once after.
class TRedrawFreeze {
public:
    // Only a visible window with a handle is frozen; frozen_ remembers that, so the destructor
    // turns back on only what it turned off.
    explicit TRedrawFreeze(TWinControl* Control) : control_(Control)
    {
        if (control_->HandleAllocated() && IsWindowVisible(control_->WindowHandle())) {
            SendMessageW(control_->WindowHandle(), WM_SETREDRAW, FALSE, 0);
            frozen_ = true;
        }
    }
    ~TRedrawFreeze()
    {
        // Nothing is done when no freeze happened or the handle has gone meanwhile.
        if (!frozen_ || !control_->HandleAllocated())
            return;
        SendMessageW(control_->WindowHandle(), WM_SETREDRAW, TRUE, 0);
        // Redraw was off, so nothing painted; the window, its frame and every child are
        // invalidated and erased to be drawn once.
        RedrawWindow(control_->WindowHandle(), nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    // Copying is removed so one freeze is turned back on exactly once.
    TRedrawFreeze(const TRedrawFreeze&) = delete;
    TRedrawFreeze& operator=(const TRedrawFreeze&) = delete;

private:
    TWinControl* control_;
    bool frozen_ = false;
};

} // namespace

TLedgerWindow::TLedgerWindow(TComponent* AOwner, TLedgerHost& Host, int Kind) : TForm(AOwner), host_(&Host), kind_(Kind)
{}

TLedgerWindow* NewLedgerWindow(TComponent* Owner, TLedgerHost& Host, int Kind)
{
    auto* f = new TLedgerWindow(Owner, Host, Kind);
    // Form3 points at the window before AfterConstruction, so anything reached from it through
    // Form3 finds this window. On failure the pointer is cleared, the window is destroyed, and the
    // exception goes on.
    Form3 = f;
    try {
        f->AfterConstruction();
    } catch (...) {
        Form3 = nullptr;
        f->BeforeDestruction();
        delete f;
        throw;
    }
    return f;
}

TLedgerWindow::~TLedgerWindow()
{
    // Cleared only while Form3 still names this window.
    if (Form3 == this)
        Form3 = nullptr;
}

void TLedgerWindow::Publish(TPublisher<TLedgerWindow>& p)
{
    p.Method("FormCreate", &TLedgerWindow::FormCreate);
    p.Method("FormActivate", &TLedgerWindow::FormActivate);
    p.Method("FormPaint", &TLedgerWindow::FormPaint);
    p.Method("FormClose", &TLedgerWindow::FormClose);
    p.Method("FormDestroy", &TLedgerWindow::FormDestroy);
    p.Method("FormResize", &TLedgerWindow::FormResize);
    p.Method("SkrCenaChange", &TLedgerWindow::SkrCenaChange);
    p.Method("SktTxtChange", &TLedgerWindow::SktTxtChange);
    p.Method("KeyStatus1Update", &TLedgerWindow::KeyStatus1Update);
    p.Method("DoplnekClick", &TLedgerWindow::DoplnekClick);
    p.Method("CastkaCelkemClick", &TLedgerWindow::CastkaCelkemClick);
    p.Method("HledaniClick", &TLedgerWindow::HledaniClick);
    p.Method("SipkyClick", &TLedgerWindow::SipkyClick);
    p.Method("EditaceClick", &TLedgerWindow::EditaceClick);
    p.Method("TlGrafyClick", &TLedgerWindow::TlGrafyClick);
    p.Method("TlKalClick", &TLedgerWindow::TlKalClick);
    p.Method("CasClick", &TLedgerWindow::CasClick);
    p.Method("BPozadiClick", &TLedgerWindow::BPozadiClick);
    p.Method("ZpetClick", &TLedgerWindow::ZpetClick);
    p.Method("DbGrid1CheckRow", &TLedgerWindow::DbGrid1CheckRow);
    p.Method("DBGrid1Enter", &TLedgerWindow::DBGrid1Enter);
    p.Method("S1Click", &TLedgerWindow::S1Click);
    p.Method("S3Click", &TLedgerWindow::S3Click);
    p.Method("S2Click", &TLedgerWindow::S2Click);
    p.Method("S4Click", &TLedgerWindow::S4Click);
    p.Method("PridatNad1Click", &TLedgerWindow::PridatNad1Click);
    p.Method("Pruvodce1Click", &TLedgerWindow::Pruvodce1Click);
    p.Method("ImportVypisuClick", &TLedgerWindow::ImportVypisuClick);
    p.Method("VratitImportClick", &TLedgerWindow::VratitImportClick);
    p.Method("SmazatClick", &TLedgerWindow::SmazatClick);
    p.Method("E3Click", &TLedgerWindow::E3Click);
    p.Method("E4Click", &TLedgerWindow::E4Click);
    p.Method("itaTBButton13Click", &TLedgerWindow::itaTBButton13Click);
    p.Method("BtnFiltraceClick", &TLedgerWindow::BtnFiltraceClick);
    p.Method("BtnHledaniClick", &TLedgerWindow::BtnHledaniClick);
    p.Method("MesicDblClick", &TLedgerWindow::MesicDblClick);
    p.Method("SkrytCastkaClick", &TLedgerWindow::SkrytCastkaClick);
    p.Method("Led1Click", &TLedgerWindow::Led1Click);
    p.Method("Automatickvkldndoplku1Click", &TLedgerWindow::Automatickvkldndoplku1Click);
    p.Method("VlLedenClick", &TLedgerWindow::VlLedenClick);
    p.Method("VlUnorClick", &TLedgerWindow::VlUnorClick);
    p.Method("VlBrezenClick", &TLedgerWindow::VlBrezenClick);
    p.Method("VlDubenClick", &TLedgerWindow::VlDubenClick);
    p.Method("VlKvetenClick", &TLedgerWindow::VlKvetenClick);
    p.Method("VlCervenClick", &TLedgerWindow::VlCervenClick);
    p.Method("VlCervenecClick", &TLedgerWindow::VlCervenecClick);
    p.Method("VlSrpenClick", &TLedgerWindow::VlSrpenClick);
    p.Method("VlZariClick", &TLedgerWindow::VlZariClick);
    p.Method("VlRijenClick", &TLedgerWindow::VlRijenClick);
    p.Method("VlListopadClick", &TLedgerWindow::VlListopadClick);
    p.Method("UlozTXTClick", &TLedgerWindow::UlozTXTClick);
    p.Method("ExportovatdoHTML1Click", &TLedgerWindow::ExportovatdoHTML1Click);
    p.Method("OkBtnClick", &TLedgerWindow::OkBtnClick);
    p.Method("DBNavigator2Click", &TLedgerWindow::DBNavigator2Click);
    p.Method("DbGrid1DrawColumnCell", &TLedgerWindow::DbGrid1DrawColumnCell);
    p.Method("Kalkulacka1Click", &TLedgerWindow::Kalkulacka1Click);
    p.Method("BtnCalcClick", &TLedgerWindow::BtnCalcClick);
    p.Method("Kalend1Click", &TLedgerWindow::Kalend1Click);
    p.Method("Adresy1Click", &TLedgerWindow::Adresy1Click);
    p.Method("Telseznam1Click", &TLedgerWindow::Telseznam1Click);
    p.Method("Telpdvolby1Click", &TLedgerWindow::Telpdvolby1Click);
    p.Method("Cas1Click", &TLedgerWindow::Cas1Click);
}

bool TLedgerWindow::Setting(const std::string& Key) const
{
    // Settings come from the host.
    return host_->Setting(Key);
}

void TLedgerWindow::FormCreate(TObject*)
{
    TBusyCursor hourglass;

    DbSet = FindPart<TZKVINIEntry>(this, "DbSet");
    RunFrm = FindPart<TZKVRegEntry>(this, "RunFrm");
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    NPrPl = FindPart<TZKVDBNavigator>(this, "NPrPl");
    // Parts "ch1" to "ch12" go to ch[0] to ch[11].
    for (int i = 0; i < 12; ++i)
        ch[static_cast<size_t>(i)] = FindPart<TDBEdit>(this, "ch" + std::to_string(i + 1));
    DBEdit1 = FindPart<TDBEdit>(this, "DBEdit1");
    DBEdit2 = FindPart<TDBEdit>(this, "DBEdit2");
    DBEdit3 = FindPart<TDBEdit>(this, "DBEdit3");
    DBEdit4 = FindPart<TDBEdit>(this, "DBEdit4");
    DBEdit5 = FindPart<TDBEdit>(this, "DBEdit5");
    HlText = FindPart<TDBEdit>(this, "HlText");
    SkrCena = FindPart<TDBEdit>(this, "SkrCena");
    SktTxt = FindPart<TDBMemo>(this, "SktTxt");
    DBNavigator1 = FindPart<TZKVDBNavigator>(this, "DBNavigator1");
    DBNavigator2 = FindPart<TZKVDBNavigator>(this, "DBNavigator2");
    itaDock1 = FindPart<TitaDock>(this, "itaDock1");
    ToolTxt = FindPart<TitaToolBar>(this, "ToolTxt");
    ToolBar1 = FindPart<TitaToolBar>(this, "ToolBar1");
    DBLabel1 = FindPart<TDBText>(this, "DBLabel1");
    Celkem = FindPart<TLxLabel>(this, "Celkem");
    Led1 = FindPart<TZKVLed>(this, "Led1");
    DbGrid1 = FindPart<TDbGridSinea>(this, "DbGrid1");
    StatusBar1 = FindPart<TStatusBar>(this, "StatusBar1");
    KeyStatus1 = FindPart<TKeyStatus>(this, "KeyStatus1");
    Cas1 = FindPart<TLxClock>(this, "Cas1");
    MenuGrafu = FindPart<TitaPopupButton>(this, "MenuGrafu");
    MenuNastaveni = FindPart<TitaPopupButton>(this, "MenuNastaveni");
    E1 = FindPart<TitaPopupButton>(this, "E1");
    // The settings, chart and add buttons open their menus and pop back up at once (a popup button toggles its
    // own down state): none stays drawn pressed after its menu or the dialog that its menu opened.
    for (TitaPopupButton* button : {MenuNastaveni, MenuGrafu, E1})
        if (button)
            button->OnClick = [button](TObject*) { button->SetDown(false); };
    BtnHledani = FindPart<TitaSpeedButton>(this, "BtnHledani");
    BtnFiltrace = FindPart<TitaSpeedButton>(this, "BtnFiltrace");
    BtnCalc = FindPart<TitaSpeedButton>(this, "BtnCalc");
    OkBtn = FindPart<TitaSpeedButton>(this, "OkBtn");
    S1 = FindPart<TitaSpeedButton>(this, "S1");
    S2 = FindPart<TitaSpeedButton>(this, "S2");
    S3 = FindPart<TitaSpeedButton>(this, "S3");
    S4 = FindPart<TitaSpeedButton>(this, "S4");
    E2 = FindPart<TitaSpeedButton>(this, "E2");
    E3 = FindPart<TitaSpeedButton>(this, "E3");
    E4 = FindPart<TitaSpeedButton>(this, "E4");
    itaTBButton13 = FindPart<TitaSpeedButton>(this, "itaTBButton13");
    Sep1 = FindPart<TBevel>(this, "Sep1");
    Sep2 = FindPart<TBevel>(this, "Sep2");
    Sep3 = FindPart<TBevel>(this, "Sep3");
    Sep4 = FindPart<TBevel>(this, "Sep4");
    Mesice = FindPart<TPopupMenu>(this, "Mesice");
    Uziv1 = FindPart<TPopupMenu>(this, "Uziv1");
    Standart = FindPart<TPopupMenu>(this, "Standart");
    Pridani = FindPart<TPopupMenu>(this, "Pridani");
    LxPopupMenu2 = FindPart<TPopupMenu>(this, "LxPopupMenu2");
    Doplnek = FindPart<TMenuItem>(this, "Doplnek");
    CastkaCelkem = FindPart<TMenuItem>(this, "CastkaCelkem");
    Hledani = FindPart<TMenuItem>(this, "Hledani");
    Sipky = FindPart<TMenuItem>(this, "Sipky");
    Editace = FindPart<TMenuItem>(this, "Editace");
    TlGrafy = FindPart<TMenuItem>(this, "TlGrafy");
    TlKal = FindPart<TMenuItem>(this, "TlKal");
    Cas = FindPart<TMenuItem>(this, "Cas");
    ColorDialog1 = FindPart<TColorDialog>(this, "ColorDialog1");
    SaveTxt = FindPart<TSaveDialog>(this, "SaveTxt");
    SaveHTML = FindPart<TSaveDialog>(this, "SaveHTML");
    FPlace = FindPart<TFormPlacement>(this, "FPlace");
    DtbScr = FindPart<TZKVSplashScreen>(this, "DtbScr");
    // The designed grid colour is kept for ApplyGridColour to fall back on.
    designedGridColor_ = DbGrid1->Color();
    designedClockWidth_ = Cas1->Width();
    for (TitaToolBar* bar : {ToolTxt, ToolBar1}) {
        // Both toolbars share the same float and dock handlers.
        bar->OnFloat = TNotifyEvent(this, &TLedgerWindow::ToolBarFloat);
        bar->OnStatic = TNotifyEvent(this, &TLedgerWindow::ToolBarStatic);
    }

    // The splash screen is shown only when the "Scr" setting is on.
    if (Setting("Scr"))
        DtbScr->Execute();

    // The settings file of the working folder; its full path is kept for the user's information.
    DbSet->SetFilename(WorkingFolder() + "\\Kasomat.ini");
    DbSet->SetSection("SetMesice");
    // The "Directory" entry is always written under "SetMesice"; only afterwards is the section
    // chosen by kind_, with 0 giving "SetMesice" and any other kind "SetUziv1".
    DbSet->WriteString("Directory", DbSet->Filename());
    DbSet->SetSection(kind_ == 0 ? "SetMesice" : "SetUziv1");
    RunFrm->SetArea(RegArea);
    RunFrm->SetSection("RunFrm");

    // The ledger held by the data module.
    TDataSource* ledger = DataModule2 ? DataModule2->DataSource1 : nullptr;
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, HlText, SkrCena})
        e->SetDataSource(ledger);
    SktTxt->SetDataSource(ledger);
    DBLabel1->SetDataSource(ledger);
    DBNavigator1->SetDataSource(ledger);
    DBNavigator2->SetDataSource(ledger);
    DbGrid1->SetDataSource(ledger);
    if (DataModule2) {
        // The module gets the total label and the grid's checked keys to use when it recalculates.
        DataModule2->SetCelkem(Celkem);
        DataModule2->SetMarkedRows(DbGrid1->CheckedKeys());
    }
    // The host is given this status bar; FormDestroy hands it back as null.
    host_->LedgerStatusBar(StatusBar1);
    ApplyLedgerWindowGlyphs(this);
}

void TLedgerWindow::FormPaint(TObject*)
{
    // The flag and the status bar are settled by the first paint; later paints only draw.
    if (runFrmWritten_)
        return;
    // Set first, so a paint that re-enters this handler finds it set and only draws.
    runFrmWritten_ = true;
    TBusyCursor hourglass;
    // The registry flag is set true here; FormDestroy sets it false.
    RunFrm->WriteBool("RunFrm", true);
    // Panel 0 shows the caption, and the whole bar is shown or hidden by the "StatusBar1" setting.
    StatusBar1->Panels()->Items(0)->SetText(Caption());
    StatusBar1->SetVisible(Setting("StatusBar1"));
    if (FPlace->Active())
        FormResize(this);
}

void TLedgerWindow::FormClose(TObject*, TCloseAction&)
{
    if (DataModule2 && DataModule2->Table1->Active()) {
        // A pending edit is posted before the date check. Unlike FormDestroy, a failing post is
        // not caught here.
        DataModule2->Table1->CheckBrowseMode();
        KontrolaDatumu();
    }
    // Pairs with DtVisTrue in Activation.
    host_->DtVisFalse();
}

void TLedgerWindow::FormDestroy(TObject*)
{
    if (DataModule2) {
        TTable* t = DataModule2->Table1;
        // A pending edit is written before the table closes; one that cannot be posted is dropped, since the
        // window is going either way.
        try {
            if (t->Active())
                t->CheckBrowseMode();
        } catch (...) {
            if (t->Active())
                t->Cancel();
        }
        // The module is told before the ledger table closes.
        DataModule2->LedgerWindowClosed();
        t->Close();
    }
    // This window's own table, which OfferPayments opens on the regular payments.
    if (Table1)
        Table1->Close();
    if (RunFrm)
        RunFrm->WriteBool("RunFrm", false);
    host_->LedgerStatusBar(nullptr);
}

void TLedgerWindow::FormActivate(TObject*)
{
    // A dialog opened from the routine itself (the payment question) re-activates the window when it closes.
    if (inActivation_ || checkingDates_)
        return;
    // The flag is set before the routine and cleared by the guard on any exit, so activations
    // caused inside it are ignored.
    inActivation_ = true;
    TScopeGuard done([this] { inActivation_ = false; });
    ++activations_;
    Activation();
}

void TLedgerWindow::Activation()
{
    {
        // The hourglass ends with the work: a payment offered below is a question to the user.
        TBusyCursor hourglass;
        host_->StatusText(Texts::LedgerOpen);
        // The freeze sits inside the block, so the window is redrawn before OfferPayments asks
        // anything.
        TRedrawFreeze freeze(this);
        DbSet->SetSection(kind_ == 0 ? "SetMesice" : "SetUziv1");
        // A missing key is no supplement; a stored "ERROR" is the user's own text.
        dbSetMissing_ = !TIniFile(DbSet->Filename()).ValueExists(DbSet->Section(), "TextDop");
        // An empty supplement stands for a missing key and is passed on to WalkLedger.
        defaultSupplement_ = dbSetMissing_ ? std::string() : DbSet->ReadString("TextDop");

        NastavDoplnek("Nastav");
        NastavCelkem("Nastav");
        NastavHledani("Nastavit");
        NastavSipky("Nastavit");
        NastavEditace("Nastavit");
        NastavMenuGrafu("Nastavit");
        NastavKalkulacku("Nastavit");
        NastavCas("Nastavit");

        host_->DtVisTrue();
        const std::string caption = host_->JmenoData();
        // The caption changes only when the host names the data; panel 0 follows the caption
        // either way.
        if (!caption.empty())
            SetCaption(caption);
        StatusBar1->Panels()->Items(0)->SetText(Caption());

        // Pick lists come before renumbering, which also rewrites the hidden-row panel.
        FillPickLists();
        Renumber();
        ApplyGridColour();

        if (FPlace->Active()) {
            // An active placement makes the window sizeable with only the system menu and maximize
            // icons.
            SetBorderStyle(bsSizeable);
            SetBorderIcons({biSystemMenu, biMaximize});
        } else {
            FitToWidth(Width(), Width() - 14);
        }
        // 0 when there is no ledger module. PlatbaVlozena treats 0 as already inserted, and
        // OznacPlatbu ignores it.
        monthNumber_ = DataModule2 ? LedgerMonthNumber(DataModule2->Table1->TableName()) : 0;
        ApplyKind();
        if (FPlace->Active())
            FormResize(this);
    }
    // The window is drawn again before a payment is offered, so the question stands over the ledger.
    if (kind_ == 0)
        OfferPayments();
}

void TLedgerWindow::FillPickLists()
{
    // Today is read once, so the pick list and panel 5 agree. The list holds today and the six
    // days before it, newest first.
    const TDateTime today = Date();
    if (TColumn* c = ColumnOf(DbGrid1, "Datum")) {
        TStrings* list = c->PickList();
        list->BeginUpdate();
        // The guard ends the update on every exit.
        TScopeGuard end([list] { list->EndUpdate(); });
        list->Clear();
        for (int i = 0; i < 7; ++i)
            list->Add(DateToStr(today - i));
    }
    StatusBar1->Panels()->Items(5)->SetText(DateToStr(today));

    TColumn* c = ColumnOf(DbGrid1, "Text 80");
    if (!c)
        return;
    TStrings* list = c->PickList();
    list->BeginUpdate();
    TScopeGuard end([list] { list->EndUpdate(); });
    // The list is cleared even when the texts table is missing or closed, so no stale entries
    // remain.
    list->Clear();
    TTable* texts = DataModule6 ? DataModule6->Table1 : nullptr;
    if (!texts || !texts->Active())
        return;
    // Controls are cut off from the texts table while it is walked; it is rewound afterwards.
    TDisableControlsGuard controls(texts);
    TField* text = texts->FieldByName("Text");
    for (texts->First(); !texts->Eof(); texts->Next())
        list->Add(text->AsString());
    texts->First();
}

void TLedgerWindow::Renumber()
{
    if (!DataModule2 || !DataModule2->Table1->Active())
        return;
    const TLedgerDataModule::TLedgerWalk walk = DataModule2->WalkLedger(defaultSupplement_, MaxLedgerRows);
    // Panel 2 shows the hidden-row count found by the walk; Numbered false means the ledger was
    // too long to number.
    StatusBar1->Panels()->Items(2)->SetText(std::to_string(walk.HiddenRows) + Texts::Hidden);
    if (!walk.Numbered)
        Application()->MessageBox(Texts::TooManyRows, Application()->Title(), MB_OK | MB_ICONERROR);
}

void TLedgerWindow::ApplyGridColour()
{
    // A missing or unreadable key keeps the designed colour instead of the entry's error value.
    const int colour = DbSet->ReadInteger("BckgDatabaze");
    // A sentinel value or anything outside 0..0xFFFFFF, such as -1 or 0x1000000, falls back to the
    // designed colour.
    const bool usable = colour != TZKVINIEntry::MissingInteger && colour != TZKVINIEntry::EmptyKeyInteger &&
                        colour >= 0 && colour <= 0xFFFFFF;
    DbGrid1->SetColor(usable ? static_cast<TColor>(colour) : designedGridColor_);
}

void TLedgerWindow::ApplyKind()
{
    auto chart = [this](int k) { return host_->ChartMenu(k); };
    // Kind 0 uses chart menu 0 and the "Mesice" popup. Kind 1 uses chart menu 1, and any other
    // kind chart menu 2, both with "Uziv1".
    switch (kind_) {
        case 0:
            MenuGrafu->SetMenu(chart(0));
            DbGrid1->SetPopupMenu(Mesice);
            break;
        case 1:
            MenuGrafu->SetMenu(chart(1));
            DbGrid1->SetPopupMenu(Uziv1);
            break;
        default:
            MenuGrafu->SetMenu(chart(2));
            DbGrid1->SetPopupMenu(Uziv1);
            break;
    }
    // A previous year's ledger has neither charts nor view settings.
    RePosTool();
}

std::string TLedgerWindow::PocetSkrytych()
{
    if (!DataModule2 || !DataModule2->Table1->Active())
        return "0";
    return std::to_string(DataModule2->HiddenRows());
}

void TLedgerWindow::ShowHiddenCount()
{
    StatusBar1->Panels()->Items(2)->SetText(PocetSkrytych() + Texts::Hidden);
}

bool TLedgerWindow::PlatbaVlozena(int Month)
{
    // Outside 1..12 counts as already inserted. Otherwise the flag is field "D" plus the month (3
    // gives "D3") in the current payment row.
    if (Month < 1 || Month > 12)
        return true;
    return Table1->FieldByName("D" + std::to_string(Month))->AsBoolean();
}

void TLedgerWindow::OznacPlatbu(int Month)
{
    // Out-of-range months change nothing. Otherwise the current payment row is edited and posted
    // with its month flag set.
    if (Month < 1 || Month > 12)
        return;
    Table1->Edit();
    Table1->FieldByName("D" + std::to_string(Month))->SetAsBoolean(true);
    Table1->Post();
}

void TLedgerWindow::OfferPayments()
{
    if (!DataModule2 || !DataModule2->Table1->Active())
        return;
    TTable* ledger = DataModule2->Table1;
    // Table1 is reopened on the regular payments table.
    Table1->Close();
    Table1->SetTableName("PravPl1.db");
    Table1->Open();
    bool inserted = false, totalled = false;
    {
        TDisableControlsGuard controls(Table1);
        Table1->First();
        ledger->First();
        TField* name = Table1->FieldByName("Nazev-Pl");
        TField* end = Table1->FieldByName("K-Datum");
        TField* start = Table1->FieldByName("P-Datum");
        TField* amount = Table1->FieldByName("Castka");
        for (; !Table1->Eof(); Table1->Next()) {
            TRegularPayment p;
            // A null start or end date clears its flag and leaves the date at 0.
            p.HasEnd = !end->IsNull();
            p.End = p.HasEnd ? end->AsDateTime() : 0;
            p.HasStart = !start->IsNull();
            p.Start = p.HasStart ? start->AsDateTime() : 0;
            // Skips payments not due today, given this payment's flag for the ledger's month.
            if (!PaymentDue(p, Date(), PlatbaVlozena(monthNumber_)))
                continue;
            const std::string title = name->AsString();
            // The window is drawn in full first, so the question stands over the finished ledger, its total
            // included (the grid, which would have it counted on getting the focus, gets it after the question).
            if (!totalled) {
                DataModule2->ReCalc();
                totalled = true;
            }
            // RDW_UPDATENOW paints any pending area at once, before the question opens.
            if (HandleAllocated() && IsWindowVisible(WindowHandle()))
                RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            // A declined payment is skipped and the loop goes on to the next row.
            if (!host_->Ask(Texts::PaymentsCaption, Texts::PaymentQuestion + title + "\"", 1))
                continue;
            // The ledger row is inserted first, and only then is the payment marked for the month.
            InsertPayment(title, amount->AsFloat());
            OznacPlatbu(monthNumber_);
            inserted = true;
        }
        Table1->First();
    }
    // Renumbering and the total run once, after all the insertions.
    if (inserted) {
        Renumber();
        DataModule2->ReCalc();
    }
    // The ledger is left on its first row, which is also where insertions go.
    ledger->First();
}

void TLedgerWindow::InsertPayment(const std::string& Name, double Amount)
{
    TTable* ledger = DataModule2->Table1;
    ledger->First();
    ledger->Insert();
    // The guard cancels the insert if any setter or Post raises, and is dismissed once Post
    // succeeds.
    TScopeGuard cancel([ledger] { ledger->Cancel(); });
    // The date comes from today and the ledger's month.
    ledger->FieldByName("Datum")->SetAsDateTime(AcceptedPaymentDate(Date(), monthNumber_));
    ledger->FieldByName("Text 80")->SetAsString(Name);
    ledger->FieldByName("Castka")->SetAsFloat(Amount);
    ledger->FieldByName("Text 2 100")->SetAsString(Texts::PaymentSupplement);
    ledger->Post();
    cancel.Dismiss();
}

void TLedgerWindow::SkrCenaChange(TObject*)
{
    if (!DataModule2 || !DataModule2->Table1->Active())
        return;
    TField* cena = DataModule2->Table1->FieldByName("Cena");
    // The indicator is lit only when the hidden price text is non-empty and the "Cena" field is
    // not zero.
    Led1->SetLedisOn(!SkrCena->Text().empty() && cena->AsFloat() != 0);
}

void TLedgerWindow::SktTxtChange(TObject*)
{
    // Lit whenever the memo holds any text.
    Led1->SetLedisOn(!SktTxt->Text().empty());
}

void TLedgerWindow::KeyStatus1Update(TObject*)
{
    // Panel 3 shows "123" while Num Lock is on, and panel 4 shows "ABC" while Caps Lock is on.
    StatusBar1->Panels()->Items(3)->SetText(KeyStatus1->NumLock() == ksOn ? "123" : "");
    StatusBar1->Panels()->Items(4)->SetText(KeyStatus1->CapsLock() == ksOn ? "ABC" : "");
}

void TLedgerWindow::DbGrid1CheckRow(TObject*)
{
    if (!DataModule2 || !DataModule2->FilterFlag())
        return;
    // Only under a filter is the table refreshed and the total recounted when a row is checked.
    DataModule2->Table1->Refresh();
    DataModule2->ReCalc();
}

void TLedgerWindow::DBGrid1Enter(TObject*)
{
    // Entering the grid recounts the total; OfferPayments counts it itself before its question.
    if (DataModule2 && DataModule2->Table1->Active())
        DataModule2->ReCalc();
}

void RegisterLedgerWindowClasses()
{
    // The windows it opens itself.
    RegisterInsertWizardClasses();
    // The classes of the dialogs, search window and import windows this window opens are
    // registered with its own.
    RegisterLedgerDialogClasses();
    RegisterLedgerSearchClasses();
    RegisterStatementImportClasses();
    RegisterClasses({TLabel::StaticClass(),           TLxLabel::StaticClass(),          TBevel::StaticClass(),
                     TStatusBar::StaticClass(),       TPopupMenu::StaticClass(),        TMenuItem::StaticClass(),
                     TColorDialog::StaticClass(),     TSaveDialog::StaticClass(),       TTable::StaticClass(),
                     TStringField::StaticClass(),     TDateField::StaticClass(),        TCurrencyField::StaticClass(),
                     TBooleanField::StaticClass(),    TDataSource::StaticClass(),       TDBEdit::StaticClass(),
                     TDBMemo::StaticClass(),          TDBText::StaticClass(),           TZKVINIEntry::StaticClass(),
                     TZKVRegEntry::StaticClass(),     TZKVDBNavigator::StaticClass(),   TZKVLed::StaticClass(),
                     TZKVSplashScreen::StaticClass(), TitaDock::StaticClass(),          TitaToolBar::StaticClass(),
                     TitaTBButton::StaticClass(),     TitaTBPopup::StaticClass(),       TDbGridSinea::StaticClass(),
                     TKeyStatus::StaticClass(),       TLxClock::StaticClass(),          TLxPopupMenu::StaticClass(),
                     TFormPlacement::StaticClass(),   TLxGradientCaption::StaticClass()});
}
