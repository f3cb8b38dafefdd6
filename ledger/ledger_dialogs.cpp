// The ledger window's small dialogs: delete question, supplement editor, hidden amount, default supplement
// and its replace dialog.
#include "ledger/ledger_dialogs.h"

#include <memory>

#include "controls/lx/lx_calc_edit.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_placement.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/db_label.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/dataset.h"
#include "platform/db/dbctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/sysutils.h"

namespace {

TTable* LedgerTable()
{
    // Null while DataModule2 does not exist; every caller checks the result before using it.
    return DataModule2 ? DataModule2->Table1 : nullptr;
}

bool Editing(TDataSet* Table)
{
    // Only edit and insert count as editing; a null table, or one in browse or any other state,
    // gives false.
    return Table && (Table->State() == dsEdit || Table->State() == dsInsert);
}

void PostIfEditing(TDataSet* Table)
{
    // A browsed row is never posted, so OK on an unchanged row writes nothing.
    if (Editing(Table))
        Table->Post();
}

// Binds the form's data-aware controls to the ledger's data source.
void BindToLedger(TComponent* Form)
{
    // With no DataModule2 the source is null and the controls end up unbound; only the four
    // data-aware types are touched, the first matching cast wins, and every other component is
    // skipped.
    TDataSource* source = DataModule2 ? DataModule2->DataSource1 : nullptr;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (auto* t = dynamic_cast<TDBText*>(c))
            t->SetDataSource(source);
        else if (auto* l = dynamic_cast<TZKVDBLabel*>(c))
            l->SetDataSource(source);
        else if (auto* e = dynamic_cast<TDBEdit*>(c))
            e->SetDataSource(source);
        else if (auto* m = dynamic_cast<TDBMemo*>(c))
            m->SetDataSource(source);
    }
}

std::string MoneyText(double Value)
{
    // Thousands are grouped and two decimals kept: with "," and "." as the separators, 1234.5
    // becomes "1,234.50 Kč".
    return FormatFloat("#,##0.00", Value) + " Kč";
}

} // namespace

void ApplyLedgerDialogLook(TCustomForm* Form)
{
    TCustomForm* main = Application()->MainForm();
    // Returns when there is no main window, and when the form is the main window, so the main
    // window never takes settings from itself.
    if (!main || main == Form)
        return;
    if (auto* settings = dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")))
        ApplyGradientCaptionSettings(Form, settings->ReadBool("GradientCaption1"),
                                     settings->ReadInteger("GradientColor"));
    // Either background may be missing; then the fills or buttons that need it keep their own
    // look.
    auto* window = dynamic_cast<TZKVBackground*>(main->FindComponent("PozadiOkna"));
    auto* buttons = dynamic_cast<TZKVBackground*>(main->FindComponent("BtnColor"));
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (auto* fill = dynamic_cast<TZKVFillBackground*>(c); fill && window)
            fill->SetBackground(window);
        else if (auto* button = dynamic_cast<TZKVButton*>(c); button && buttons) {
            button->SetBackground(buttons);
            // The caption is fitted only after SetBackground, so it fits the background just
            // assigned.
            FitCaptionToBackground(button);
        }
    }
}

// ---- TPendingEditRestore -----------------------------------------------------------------------------------
TPendingEditRestore::TPendingEditRestore(TDataSet* Table, const std::vector<std::string>& Fields) : table_(Table)
{
    // Values are kept only for a row that was being edited; a browsed row needs none, because
    // Restore cancels it. A null field is kept as no value, so it comes back as null rather than
    // as an empty string.
    wasEditing_ = Editing(Table);
    if (wasEditing_)
        for (const std::string& name : Fields) {
            TField* f = Table->FieldByName(name);
            values_.emplace_back(name, f->IsNull() ? std::nullopt : std::optional<std::string>(f->AsString()));
        }
}

void TPendingEditRestore::Restore()
{
    // Nothing to undo when the table is gone, closed, or no longer editing, for example after OK
    // posted the row.
    if (!table_ || !table_->Active() || !Editing(table_))
        return;
    if (!wasEditing_) {
        // The row was browsed when the snapshot was taken, so cancelling drops every change the
        // dialog started.
        table_->Cancel();
        return;
    }
    // Each kept field gets back its old value or its null; the row stays in edit or insert state.
    for (const auto& [name, value] : values_) {
        TField* f = table_->FieldByName(name);
        if (value)
            f->SetAsString(*value);
        else
            f->Clear();
    }
}

int NahraditDoplnek(TDataSet* Table, const std::string& From, const std::string& To)
{
    int changed = 0;
    // The guard keeps the controls disabled for the whole walk and enables them again on return or
    // on an exception.
    TDisableControlsGuard controls(Table);
    Table->First();
    TField* supplement = Table->FieldByName("Text 2 100");
    while (!Table->Eof()) {
        // With From equal to To nothing is edited, but the rows are still walked and the result is
        // 0. For supplements "A", "B", "A" with From "A" and To "C", two rows are posted one by
        // one and 2 is returned.
        if (From != To && supplement->AsString() == From) {
            Table->Edit();
            supplement->SetAsString(To);
            Table->Post();
            ++changed;
        }
        Table->Next();
    }
    Table->First();
    return changed;
}

// ---- TDotazMazani ------------------------------------------------------------------------------------------
TDotazMazani::TDotazMazani(TComponent* AOwner) : TForm(AOwner) {}

void TDotazMazani::Publish(TPublisher<TDotazMazani>& p)
{
    p.Method("FormCreate", &TDotazMazani::FormCreate);
    p.Method("AnoClick", &TDotazMazani::AnoClick);
    p.Method("NeClick", &TDotazMazani::NeClick);
}

void TDotazMazani::FormCreate(TObject*)
{
    BindToLedger(this);
    ApplyLedgerDialogLook(this);
}

void TDotazMazani::AnoClick(TObject*)
{
    TTable* table = LedgerTable();
    // PDelete takes precedence; the table's own Delete is used only on an open, non-empty table.
    if (PDelete)
        PDelete();
    else if (table && table->Active() && !table->IsEmpty())
        table->Delete();
    // The result is mrYes whether or not a row was actually deleted.
    SetModalResult(mrYes);
}

void TDotazMazani::NeClick(TObject*)
{
    SetModalResult(mrNo);
}

bool ShowDotazMazani(std::function<void()> PDelete)
{
    // The hook is moved into the dialog before it is shown; only "Ano" sets mrYes, so "Ne" and the
    // close box both give false.
    return ShowModalAndFree<TDotazMazani>(nullptr, [&](TDotazMazani* d) { d->PDelete = std::move(PDelete); }) == mrYes;
}

// ---- TZmenaMesice ------------------------------------------------------------------------------------------
TZmenaMesice::TZmenaMesice(TComponent* AOwner) : TForm(AOwner) {}

void TZmenaMesice::Publish(TPublisher<TZmenaMesice>& p)
{
    p.Method("FormCreate", &TZmenaMesice::FormCreate);
    p.Method("FormShow", &TZmenaMesice::FormShow);
    p.Method("OkClick", &TZmenaMesice::OkClick);
    p.Method("StornoClick", &TZmenaMesice::StornoClick);
    p.Method("FormClose", &TZmenaMesice::FormClose);
}

void TZmenaMesice::FormCreate(TObject*)
{
    BindToLedger(this);
    ApplyLedgerDialogLook(this);
}

void TZmenaMesice::FormShow(TObject*)
{
    // The snapshot is taken as the dialog appears; with no open table restore_ keeps its default,
    // and its Restore then does nothing because it holds no table.
    if (TTable* t = LedgerTable(); t && t->Active())
        restore_ = TPendingEditRestore(t, {"Text 2 100"});
}

void TZmenaMesice::OkClick(TObject*)
{
    PostIfEditing(LedgerTable());
    // saved_ is set before the dialog closes, so FormClose leaves the posted row alone.
    saved_ = true;
    SetModalResult(mrOk);
}

void TZmenaMesice::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TZmenaMesice::FormClose(TObject*, TCloseAction&)
{
    // Storno and the close box drop what was typed here: nothing is written later behind the user's back.
    if (!saved_)
        restore_.Restore();
}

void ShowZmenaMesice()
{
    ShowModalAndFree<TZmenaMesice>(nullptr);
}

// ---- TFrmSkrCst --------------------------------------------------------------------------------------------
TFrmSkrCst::TFrmSkrCst(TComponent* AOwner) : TForm(AOwner) {}

void TFrmSkrCst::Publish(TPublisher<TFrmSkrCst>& p)
{
    p.Method("FormCreate", &TFrmSkrCst::FormCreate);
    p.Method("FormShow", &TFrmSkrCst::FormShow);
    p.Method("CastkaXChange", &TFrmSkrCst::CastkaXChange);
    p.Method("OkClick", &TFrmSkrCst::OkClick);
    p.Method("StornoClick", &TFrmSkrCst::StornoClick);
    p.Method("FormClose", &TFrmSkrCst::FormClose);
}

void TFrmSkrCst::FormCreate(TObject*)
{
    CastkaX = FindPart<TCustomNumEdit>(this, "CastkaX");
    SkrCstTxt = FindPart<TZKVLabel>(this, "SkrCstTxt");
    Vysledek = FindPart<TZKVLabel>(this, "Vysledek");
    // The memo's part is found by its form-data name "SktTxt".
    Memo = FindPart<TDBMemo>(this, "SktTxt");
    BindToLedger(this);
    ApplyLedgerDialogLook(this);
}

void TFrmSkrCst::FormShow(TObject*)
{
    TTable* t = LedgerTable();
    if (!t || !t->Active())
        return;
    // Both the memo and Cena are kept, because the dialog can change either of them.
    restore_ = TPendingEditRestore(t, {"Memo Polozka 10", "Cena"});
    CastkaX->SetValue(t->FieldByName("Cena")->AsFloat());
    // Called directly so the labels are filled from the loaded value as soon as the dialog shows.
    CastkaXChange(CastkaX);
}

void TFrmSkrCst::CastkaXChange(TObject*)
{
    TTable* t = LedgerTable();
    if (!CastkaX || !SkrCstTxt || !Vysledek)
        return;
    const double hidden = CastkaX->Value();
    // Without an open table the amount counts as 0. With Castka 100 and a hidden 25.5, Vysledek
    // shows "125.50 Kč" and SkrCstTxt shows "25.50 Kč".
    const double amount = t && t->Active() ? t->FieldByName("Castka")->AsFloat() : 0;
    SkrCstTxt->SetCaption(MoneyText(hidden));
    Vysledek->SetCaption(MoneyText(amount + hidden));
}

void TFrmSkrCst::OkClick(TObject*)
{
    TTable* t = LedgerTable();
    if (t && t->Active() && !t->IsEmpty()) {
        // A browsed row is put into edit first; a row already in edit or insert keeps its state
        // until the post.
        if (t->State() == dsBrowse)
            t->Edit();
        t->FieldByName("Cena")->SetAsFloat(CastkaX->Value());
        PostIfEditing(t);
    }
    // On a closed or empty table nothing is written, yet OK still counts as saved and closes with
    // mrOk.
    saved_ = true;
    SetModalResult(mrOk);
    // The hook runs after the row is posted, so it sees the stored Cena.
    if (HiddenChanged)
        HiddenChanged();
}

void TFrmSkrCst::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TFrmSkrCst::FormClose(TObject*, TCloseAction&)
{
    // A hidden text typed into the memo goes with Storno and the close box, as the amount does.
    if (!saved_)
        restore_.Restore();
}

void ShowFrmSkrCst(std::function<void()> HiddenChanged)
{
    ShowModalAndFree<TFrmSkrCst>(nullptr, [&](TFrmSkrCst* d) { d->HiddenChanged = std::move(HiddenChanged); });
}

// ---- TFrmAutDop --------------------------------------------------------------------------------------------
TFrmAutDop::TFrmAutDop(TComponent* AOwner) : TForm(AOwner) {}

void TFrmAutDop::Publish(TPublisher<TFrmAutDop>& p)
{
    p.Method("FormCreate", &TFrmAutDop::FormCreate);
    p.Method("FormShow", &TFrmAutDop::FormShow);
    p.Method("OkClick", &TFrmAutDop::OkClick);
    p.Method("StornoClick", &TFrmAutDop::StornoClick);
    p.Method("NahraditClick", &TFrmAutDop::NahraditClick);
}

// Not bound to the ledger: this dialog works only on the settings, never on the table.
void TFrmAutDop::FormCreate(TObject*)
{
    TextDop = FindPart<TEdit>(this, "TextDop");
    ApplyLedgerDialogLook(this);
}

namespace {

// Runs Work with Settings on Section, and puts the section it had back afterwards.
template <class F>
void InSection(TZKVINIEntry* Settings, const std::string& Section, F Work)
{
    // The current section is saved first; the guard puts it back even if Work throws. For example,
    // settings on "Nastaveni" and Section "SetMesice" read inside "SetMesice" and return to
    // "Nastaveni".
    const std::string previous = Settings->Section();
    TScopeGuard back([&] { Settings->SetSection(previous); });
    Settings->SetSection(Section);
    Work();
}

} // namespace

void TFrmAutDop::FormShow(TObject*)
{
    // Without Settings, TextDop keeps the text from its form data.
    if (!Settings)
        return;
    InSection(Settings, Section, [&] {
        // A missing key reads "ERROR": the ledger window then fills nothing, so the box shows nothing either.
        const std::string text = Settings->ReadString("TextDop");
        TextDop->SetText(text == TZKVINIEntry::MissingString ? "" : text);
    });
}

void TFrmAutDop::OkClick(TObject*)
{
    if (Settings)
        InSection(Settings, Section, [&] { Settings->WriteString("TextDop", TextDop->Text()); });
    SetModalResult(mrOk);
}

void TFrmAutDop::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TFrmAutDop::NahraditClick(TObject*)
{
    // The replace dialog opens modally on top, and this dialog stays open beneath it.
    ShowFrmNahraditD();
}

void ShowFrmAutDop(TZKVINIEntry* Settings, const std::string& Section)
{
    ShowModalAndFree<TFrmAutDop>(nullptr, [&](TFrmAutDop* d) {
        // Both are set before the dialog is shown, because FormShow reads them.
        d->Settings = Settings;
        d->Section = Section;
    });
}

// ---- TFrmNahraditD -----------------------------------------------------------------------------------------
TFrmNahraditD::TFrmNahraditD(TComponent* AOwner) : TForm(AOwner) {}

void TFrmNahraditD::Publish(TPublisher<TFrmNahraditD>& p)
{
    p.Method("FormCreate", &TFrmNahraditD::FormCreate);
    p.Method("NahraditClick", &TFrmNahraditD::NahraditClick);
    p.Method("StornoClick", &TFrmNahraditD::StornoClick);
}

void TFrmNahraditD::FormCreate(TObject*)
{
    Z = FindPart<TEdit>(this, "Z");
    Na = FindPart<TEdit>(this, "Na");
    ApplyLedgerDialogLook(this);
}

void TFrmNahraditD::NahraditClick(TObject*)
{
    // The count of replaced rows is discarded, and the dialog closes with mrOk even when no row
    // matched.
    if (TTable* t = LedgerTable(); t && t->Active())
        NahraditDoplnek(t, Z->Text(), Na->Text());
    SetModalResult(mrOk);
}

void TFrmNahraditD::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}

void ShowFrmNahraditD()
{
    ShowModalAndFree<TFrmNahraditD>(nullptr);
}

void RegisterLedgerDialogClasses()
{
    // Each form and control class is listed so the form data can create the ones it names.
    RegisterClasses({TDotazMazani::StaticClass(), TZmenaMesice::StaticClass(), TFrmSkrCst::StaticClass(),
                     TFrmAutDop::StaticClass(), TFrmNahraditD::StaticClass(), TZKVLabel::StaticClass(),
                     TEdit::StaticClass(), TDBText::StaticClass(), TZKVDBLabel::StaticClass(), TDBEdit::StaticClass(),
                     TDBMemo::StaticClass(), TLxCalcEdit::StaticClass(), TZKVButton::StaticClass(),
                     TZKVFillBackground::StaticClass(), TLxGradientCaption::StaticClass(),
                     TFormPlacement::StaticClass()});
    RegisterClasses({TLxLabel::StaticClass()}); // the dialogs' field labels
}

IMPLEMENT_CLASS(TDotazMazani)
IMPLEMENT_CLASS(TZmenaMesice)
IMPLEMENT_CLASS(TFrmSkrCst)
IMPLEMENT_CLASS(TFrmAutDop)
IMPLEMENT_CLASS(TFrmNahraditD)
