// TFrmSpec: the special chart functions.
#include "ledger/chart_window_spec.h"

#include <string>

#include "controls/lx/lx_date_edit.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/widget.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "controls/zkv/splash_screen.h"
#include "ledger/chart_window.h"
#include "ledger/chart_window_texts.h"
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
#include "platform/rtl/clock.h"

IMPLEMENT_CLASS(TFrmSpec)

namespace {

// Colour PO takes while VP is unchecked and PO is disabled; VPClick switches PO between this and
// clWhite.
constexpr TColor EditOff = 0x808080;

} // namespace

TFrmSpec::TFrmSpec(TComponent* AOwner) : TForm(AOwner) {}

void TFrmSpec::Publish(TPublisher<TFrmSpec>& p)
{
    // Each string is the handler name the form data uses, bound to the method beside it.
    p.Method("FormCreate", &TFrmSpec::FormCreate);
    p.Method("FormClose", &TFrmSpec::FormClose);
    p.Method("VydajeClick", &TFrmSpec::VydajeClick);
    p.Method("PrijmyClick", &TFrmSpec::PrijmyClick);
    p.Method("VPClick", &TFrmSpec::VPClick);
    p.Method("PouzitClick", &TFrmSpec::PouzitClick);
    p.Method("OKClick", &TFrmSpec::OKClick);
}

// Runs after the form data has been read: the base class finishes loading first, then each member
// is looked up by its part name, the date edit's part being named "Date". The handlers below use
// these pointers without null checks, so every part has to be present in the form data.
void TFrmSpec::Loaded()
{
    TForm::Loaded();
    Vydaje = FindPart<TZKVCheckbox>(this, "Vydaje");
    Prijmy = FindPart<TZKVCheckbox>(this, "Prijmy");
    VP = FindPart<TZKVCheckbox>(this, "VP");
    PO = FindPart<TCurrencyEdit>(this, "PO");
    DateEdit = FindPart<TDateEdit>(this, "Date");
    Pouzit = FindPart<TZKVButton>(this, "Pouzit");
    OK = FindPart<TZKVButton>(this, "OK");
}

// Null when the owner is no TChartWindow; FormClose and PouzitClick check for that before using
// it.
TChartWindow* TFrmSpec::Chart() const
{
    return dynamic_cast<TChartWindow*>(Owner());
}

void TFrmSpec::FormCreate(TObject*)
{
    // Starts the date at today, then runs VPClick once so PO and the date edit match VP's check
    // state from the form data.
    DateEdit->SetDate(Date());
    VPClick(VP);
}

void TFrmSpec::FormClose(TObject*, TCloseAction& Action)
{
    // caFree makes the form free itself once closed.
    Action = caFree;
    if (TChartWindow* chart = Chart())
        chart->SpecClosed();
}

void TFrmSpec::VydajeClick(TObject*)
{
    // Vydaje and Prijmy exclude each other: checking one clears the other, but both may be
    // unchecked at once.
    if (Vydaje->Checked())
        Prijmy->SetChecked(false);
}

void TFrmSpec::PrijmyClick(TObject*)
{
    // Mirror of VydajeClick.
    if (Prijmy->Checked())
        Vydaje->SetChecked(false);
}

void TFrmSpec::VPClick(TObject*)
{
    // PO and the date edit are enabled only while VP is checked; only PO also changes colour.
    const bool on = VP->Checked();
    PO->SetEnabled(on);
    PO->SetColor(on ? clWhite : EditOff);
    DateEdit->SetEnabled(on);
}

void TFrmSpec::PouzitClick(TObject*)
{
    // Refills the chart from its ledger table with the rows the check boxes choose, then adds the
    // virtual item if VP is checked.
    TChartWindow* chart = Chart();
    if (!chart)
        return;
    TTable* ledger = chart->Databaze;
    // A closed or empty ledger table stops the method before FillFromLedger, so the chart keeps
    // its content and the user gets the EmptyLedger warning under this form's caption.
    if (!ledger->Active() || ledger->RecordCount() == 0) {
        Application()->MessageBox(ChartTexts::EmptyLedger, Caption(), MB_OK | MB_ICONWARNING);
        return;
    }
    TChartFill fill = TChartFill::Rows;
    // Prijmy is tested before Vydaje; with neither checked the chart type decides: GetTyp()
    // returning "Krivkovy" gives Balance, any other type all Rows.
    if (Prijmy->Checked())
        fill = TChartFill::Incomes;
    else if (Vydaje->Checked())
        fill = TChartFill::Expenses;
    else if (TChartWindow::GetTyp() == "Krivkovy")
        fill = TChartFill::Balance;
    chart->FillFromLedger(fill);
    // The work row is added only after the fill, with the date edit's date, PO's value and the
    // VirtualItem label.
    if (VP->Checked()) {
        // On its own, not added to a balance.
        const TDateTime date = DateEdit->GetDate();
        chart->AddWorkRow(date, PO->Value(), ChartTexts::VirtualItem);
    }
}

void TFrmSpec::OKClick(TObject*)
{
    Close();
}

void RegisterChartWindowClasses()
{
    // Registers each class the form data names, so that reading the chart window's or this form's
    // data can create them by class name; it has to run before either form is loaded.
    RegisterClasses({TDBChart::StaticClass(),
                     TFormPlacement::StaticClass(),
                     TLineSeries::StaticClass(),
                     TBarSeries::StaticClass(),
                     TPieSeries::StaticClass(),
                     TTable::StaticClass(),
                     TCurrencyField::StaticClass(),
                     TDateField::StaticClass(),
                     TStringField::StaticClass(),
                     TFloatField::StaticClass(),
                     TPanel::StaticClass(),
                     TZKVButton::StaticClass(),
                     TZKVCheckbox::StaticClass(),
                     TMenuItem::StaticClass(),
                     TLxPopupMenu::StaticClass(),
                     TSavePictureDialog::StaticClass(),
                     TPrinterSetupDialog::StaticClass(),
                     TWidget::StaticClass(),
                     TZKVINIEntry::StaticClass(),
                     TZKVRegEntry::StaticClass(),
                     TZKVSplashScreen::StaticClass(),
                     TZKVBackground::StaticClass(),
                     TZKVFillBackground::StaticClass(),
                     TLxGradientCaption::StaticClass(),
                     TCurrencyEdit::StaticClass(),
                     TDateEdit::StaticClass()});
}
