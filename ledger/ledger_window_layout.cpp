// TLedgerWindow: the view settings that show or hide the window's parts, the button places, the text toolbar, the
// grid colour and the fitting to the window width.
#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_placement.h"
#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/zkv_indicators.h"
#include "ledger/ledger_window.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"

namespace {

// The docked text toolbar's height: the dock grows or shrinks by this much when the bar shows or
// hides, and ToolBar1 sits this far down while the bar shows.
constexpr int TextBarHeight = 29;
// Floating, the text toolbar holds both labels at their fixed places and the indicator after them.
constexpr int FloatingTextBarWidth = 664;

enum class TMode { Show, Hide, Apply };

// Any other word, an empty string included, counts as Apply, which reads the stored setting
// instead of writing one.
TMode ModeOf(const std::string& Word)
{
    if (Word == "Zobrazit")
        return TMode::Show;
    if (Word == "Schovat")
        return TMode::Hide;
    return TMode::Apply; // "Nastavit", "Nastav"
}

// A checked item is unchecked and hides its group; an unchecked one is checked and shows it.
void Toggle(TMenuItem* Item, const std::function<void(const std::string&)>& Routine)
{
    const bool show = !Item->Checked();
    Item->SetChecked(show);
    Routine(show ? "Zobrazit" : "Schovat");
}

} // namespace

// Stores a view setting under Key in DbSet; the Apply mode reads it back later with ReadBool.
void TLedgerWindow::WriteView(const std::string& Key, bool Value)
{
    DbSet->WriteBool(Key, Value);
}

// The early return matters: without it a second hide would shrink the dock by another 29 pixels.
// If the dock height is 58 with the bar shown, one hide leaves 29.
void TLedgerWindow::SetTextBar(bool Shown)
{
    if (ToolTxt->Visible() == Shown)
        return;
    if (ToolTxt->Floating()) {
        // Off the dock the text toolbar takes no room there: only its window shows or hides.
        if (TForm* window = ToolTxt->FloatingForm())
            window->SetVisible(Shown);
        ToolTxt->SetVisible(Shown);
        return;
    }
    ToolTxt->SetVisible(Shown);
    itaDock1->SetHeight(itaDock1->Height() + (Shown ? TextBarHeight : -TextBarHeight));
    // A floating ToolBar1 keeps its own position; only a docked one moves below or up to the text
    // bar.
    if (!ToolBar1->Floating())
        ToolBar1->SetTop(Shown ? TextBarHeight : 0);
}

int TLedgerWindow::TextBarWidth() const
{
    return ToolTxt->Floating() ? FloatingTextBarWidth : ToolTxt->Width();
}

// Left 16, width = bar width - 56, never below 0; a floating bar (664) gives a width of 608.
void TLedgerWindow::FillTextBar(TControl* Label)
{
    // Up to the indicator at the right end.
    Label->SetBounds(16, 3, std::max(0, TextBarWidth() - 16 - 40), 22);
}

// Shared by both toolbars' float event; Sender tells them apart, and anything but ToolBar1 is
// taken as the text toolbar.
void TLedgerWindow::ToolBarFloat(TObject* Sender)
{
    // Off the dock a toolbar has no window width to fit: its stretching controls take their own sizes.
    if (Sender == ToolBar1) {
        Cas1->SetWidth(designedClockWidth_);
        return;
    }
    // The indicator goes to 640, near the right end of the fixed 664 floating width.
    Led1->SetLeft(FloatingTextBarWidth - 24);
    // With both labels shown they take fixed halves: DBLabel1 covers 16..321 and Celkem covers
    // 337..630. Otherwise one label fills the bar, and it is Celkem whenever Doplnek is off, even
    // when neither is shown.
    if (views_.Doplnek && views_.Celkem) {
        Celkem->SetBounds(337, 3, 293, 22);
        DBLabel1->SetBounds(16, 3, 305, 22);
    } else {
        FillTextBar(views_.Doplnek ? static_cast<TControl*>(DBLabel1) : static_cast<TControl*>(Celkem));
    }
}

// The same margins as FormResize: 16 while FPlace is active, 14 otherwise.
void TLedgerWindow::ToolBarStatic(TObject*)
{
    // Back in the dock: fitted to the window again.
    FitToWidth(Width(), Width() - (FPlace && FPlace->Active() ? 16 : 14));
}

// Both labels share one text toolbar. Supplement picks which label, flag, stored key and menu item
// are "own"; the bar hides only when both flags are off.
void TLedgerWindow::SetLabelGroup(bool Supplement, const std::string& Word)
{
    TControl* own = Supplement ? static_cast<TControl*>(DBLabel1) : static_cast<TControl*>(Celkem);
    TControl* other = Supplement ? static_cast<TControl*>(Celkem) : static_cast<TControl*>(DBLabel1);
    // References into views_, so the assignments below change the window's state and not copies.
    bool& ownKey = Supplement ? views_.Doplnek : views_.Celkem;
    bool& otherKey = Supplement ? views_.Celkem : views_.Doplnek;
    const char* key = Supplement ? "Doplnek" : "Celkem";
    TMenuItem* item = Supplement ? Doplnek : CastkaCelkem;

    switch (ModeOf(Word)) {
        case TMode::Hide:
            own->SetVisible(false);
            ownKey = false;
            WriteView(key, false);
            // The other label is still shown, so it takes over the whole bar width.
            if (!otherKey)
                SetTextBar(false);
            else
                FillTextBar(other);
            ToolTxt->FitFloatingWindow();
            break;
        case TMode::Show:
            // The bar is made visible first, so the fill below measures a shown bar.
            SetTextBar(true);
            if (!otherKey) {
                FillTextBar(own);
            } else {
                Celkem->SetBounds(337, 3, 293, 22);
                DBLabel1->SetBounds(16, 3, 305, 22);
            }
            own->SetVisible(true);
            ownKey = true;
            WriteView(key, true);
            ToolTxt->FitFloatingWindow();
            break;
        case TMode::Apply:
            // Reads the stored value and changes nothing in storage. If both flags end up on,
            // neither label is refilled and both keep their current bounds.
            ownKey = DbSet->ReadBool(key);
            own->SetVisible(ownKey);
            item->SetChecked(ownKey);
            SetTextBar(ownKey || otherKey);
            if (!views_.Celkem)
                FillTextBar(DBLabel1);
            if (!views_.Doplnek)
                FillTextBar(Celkem);
            ToolTxt->FitFloatingWindow();
            break;
    }
}

// The key picks the flag, and any key not listed falls to Cas: NastavCas passes "Cas1", so the
// clock's setting is stored under "Cas1".
void TLedgerWindow::SetButtonGroup(const char* Key, TMenuItem* Item, const std::string& Word)
{
    const std::string key = Key;
    bool* flag = key == "BtnHledani"   ? &views_.Groups.Hledani
                 : key == "BtnSipky"   ? &views_.Groups.Sipky
                 : key == "BtnEditace" ? &views_.Groups.Editace
                 : key == "MenuGrafu"  ? &views_.Groups.MenuGrafu
                 : key == "TlKal"      ? &views_.Groups.TlKal
                                       : &views_.Groups.Cas;
    switch (ModeOf(Word)) {
        case TMode::Show:
        case TMode::Hide:
            *flag = ModeOf(Word) == TMode::Show;
            WriteView(key, *flag);
            break;
        case TMode::Apply:
            *flag = DbSet->ReadBool(key);
            Item->SetChecked(*flag);
            break;
    }
    // Runs for every mode, so the toolbar reflows after each show, hide or load.
    RePosTool();
}

void TLedgerWindow::NastavDoplnek(const std::string& Mode)
{
    SetLabelGroup(true, Mode);
}

void TLedgerWindow::NastavCelkem(const std::string& Mode)
{
    SetLabelGroup(false, Mode);
}

void TLedgerWindow::NastavHledani(const std::string& Mode)
{
    SetButtonGroup("BtnHledani", Hledani, Mode);
}

void TLedgerWindow::NastavSipky(const std::string& Mode)
{
    SetButtonGroup("BtnSipky", Sipky, Mode);
}

void TLedgerWindow::NastavEditace(const std::string& Mode)
{
    SetButtonGroup("BtnEditace", Editace, Mode);
}

void TLedgerWindow::NastavMenuGrafu(const std::string& Mode)
{
    SetButtonGroup("MenuGrafu", TlGrafy, Mode);
}

void TLedgerWindow::NastavKalkulacku(const std::string& Mode)
{
    SetButtonGroup("TlKal", TlKal, Mode);
}

void TLedgerWindow::NastavCas(const std::string& Mode)
{
    SetButtonGroup("Cas1", Cas, Mode);
}

// Nastaveni is worked out from kind_ on each call and never stored. The parts array must follow
// the TLedgerToolPart order (MenuNastaveni at tpNastaveni, itaTBButton13 at tpBarva), because
// places[i] is applied to parts[i].
void TLedgerWindow::RePosTool()
{
    TLedgerToolGroups groups = views_.Groups;
    groups.Nastaveni = kind_ != 4;
    const auto places = LedgerToolPlaces(groups);
    TControl* parts[tpCount] = {
        BtnHledani,    BtnFiltrace, Sep1,          S1,   S3,    S2,      S4,  Sep2, E1, E2, E3, E4, Sep3,
        MenuNastaveni, MenuGrafu,   itaTBButton13, Sep4, OkBtn, BtnCalc, Cas1};
    for (int i = 0; i < tpCount; ++i) {
        parts[i]->SetLeft(places[i].Left);
        parts[i]->SetVisible(places[i].Visible);
    }
    ToolBar1->FitFloatingWindow();
}

// Each menu click below flips its item's check and runs the matching Nastav routine with
// "Zobrazit" or "Schovat", which also stores the new setting.
void TLedgerWindow::DoplnekClick(TObject*)
{
    Toggle(Doplnek, [this](const std::string& m) { NastavDoplnek(m); });
}

void TLedgerWindow::CastkaCelkemClick(TObject*)
{
    Toggle(CastkaCelkem, [this](const std::string& m) { NastavCelkem(m); });
}

void TLedgerWindow::HledaniClick(TObject*)
{
    Toggle(Hledani, [this](const std::string& m) { NastavHledani(m); });
}

void TLedgerWindow::SipkyClick(TObject*)
{
    Toggle(Sipky, [this](const std::string& m) { NastavSipky(m); });
}

void TLedgerWindow::EditaceClick(TObject*)
{
    Toggle(Editace, [this](const std::string& m) { NastavEditace(m); });
}

void TLedgerWindow::TlGrafyClick(TObject*)
{
    Toggle(TlGrafy, [this](const std::string& m) { NastavMenuGrafu(m); });
}

void TLedgerWindow::TlKalClick(TObject*)
{
    Toggle(TlKal, [this](const std::string& m) { NastavKalkulacku(m); });
}

void TLedgerWindow::CasClick(TObject*)
{
    Toggle(Cas, [this](const std::string& m) { NastavCas(m); });
}

void TLedgerWindow::ZpetClick(TObject*) {}

// The dialog opens on the grid's current colour. Cancelling leaves the grid and the stored
// "BckgDatabaze" value unchanged; the colour is stored as an int.
void TLedgerWindow::BPozadiClick(TObject*)
{
    ColorDialog1->SetColor(DbGrid1->Color());
    if (!ColorDialog1->Execute())
        return;
    DbGrid1->SetColor(ColorDialog1->Color());
    DbSet->WriteInteger("BckgDatabaze", static_cast<int>(ColorDialog1->Color()));
}

// W is the window width and BarWidth the docked toolbars' width. For W = 800: Led1 at 762, each
// label 368 wide with Celkem starting at 368, clock 258, grid 784, column 1 545, status panel 1
// 357.
void TLedgerWindow::FitToWidth(int W, int BarWidth)
{
    // Shows the busy cursor until the function returns.
    TBusyCursor hourglass;
    // A floating toolbar keeps the size of its own window.
    if (!ToolTxt->Floating()) {
        ToolTxt->SetWidth(BarWidth);
        Led1->SetLeft(W - 38);
        const int half = W / 2 - 32;
        DBLabel1->SetWidth(half);
        Celkem->SetLeft(half);
        Celkem->SetWidth(half);
    }
    if (!ToolBar1->Floating()) {
        ToolBar1->SetWidth(BarWidth);
        Cas1->SetWidth(std::max(0, W - 542));
    }
    DbGrid1->SetWidth(W - 16);
    // Only when the grid has at least two columns, so column 1 exists.
    if (DbGrid1->Columns()->Count() > 1)
        static_cast<TColumn*>(DbGrid1->Columns()->Items(1))->SetWidth(W - 255);
    StatusBar1->Panels()->Items(1)->SetWidth(W - 443);
}

void TLedgerWindow::FormResize(TObject*)
{
    // Resizes can arrive before the parts are looked up; while FPlace or ToolTxt is null nothing
    // is fitted.
    if (!FPlace || !ToolTxt)
        return;
    if (FPlace->Active())
        FitToWidth(Width(), Width() - 16);
    else if (activations_ > 0)
        // The maximised window gets its size only after its first activation: fitted by the activation's rule.
        FitToWidth(Width(), Width() - 14);
}
