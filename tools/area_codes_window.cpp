// TAreaCodesWindow: the Czech area codes: the list of towns and the search by town or by code; nothing here edits.
#include "tools/area_codes_window.h"

#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "tools/area_codes_module.h"
#include "tools/contact_window_parts.h"

// Shows the area codes table of the global module DataModule19 and filters it by town or by code.
// FormCreate opens the module's table, wraps it in a TContactSearch and hooks the form's data
// source to it. The checkbox turns searching and its three controls on or off together. Closing
// clears the filter and closes the shared table. Destruction first detaches the data source, then
// drops the search, then closes the table.
IMPLEMENT_CLASS_AS(TAreaCodesWindow, "TForm18")

TAreaCodesWindow::TAreaCodesWindow(TComponent* AOwner) : TForm(AOwner) {}

TAreaCodesWindow::~TAreaCodesWindow() = default;

void TAreaCodesWindow::Publish(TPublisher<TAreaCodesWindow>& p)
{
    p.Method("FormCreate", &TAreaCodesWindow::FormCreate);
    p.Method("FormClose", &TAreaCodesWindow::FormClose);
    p.Method("FormDestroy", &TAreaCodesWindow::FormDestroy);
    p.Method("CheckBox1Click", &TAreaCodesWindow::CheckBox1Click);
    p.Method("HledatClick", &TAreaCodesWindow::HledatClick);
    p.Method("ZavritClick", &TAreaCodesWindow::ZavritClick);
}

void TAreaCodesWindow::Loaded()
{
    TForm::Loaded();
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    Edit1 = FindPart<TEdit>(this, "Edit1");
    Hledat = FindPart<TZKVButton>(this, "Hledat");
    ImgHledat = FindPart<TImage>(this, "ImgHledat");
    RadioButton1 = FindPart<TZKVRadiobutton>(this, "RadioButton1");
    RadioButton2 = FindPart<TZKVRadiobutton>(this, "RadioButton2");
    CheckBox1 = FindPart<TZKVCheckbox>(this, "CheckBox1");
}

TTable* TAreaCodesWindow::Table() const
{
    // Returns null while the global module is not set, and FormCreate then refuses to build the
    // window.
    return DataModule19 ? DataModule19->Table1 : nullptr;
}

void TAreaCodesWindow::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    TTable* table = Table();
    if (!table)
        throw EComponentError("TForm18: the area codes module is missing");
    search_ = std::make_unique<TContactSearch>(table);
    // Searching starts off; the CheckBox1Click call below then sets it from the checkbox as
    // loaded.
    search_->SetActive(false);
    DataSource1->SetDataSet(table);
    table->Open();
    CheckBox1Click(CheckBox1);
}

void TAreaCodesWindow::CloseTable()
{
    if (TTable* table = Table()) {
        // The table belongs to the module, not to this window, so its filter is cleared before it
        // is closed.
        table->SetFiltered(false);
        table->Close();
    }
}

void TAreaCodesWindow::FormClose(TObject*, TCloseAction&)
{
    CloseTable();
}

void TAreaCodesWindow::FormDestroy(TObject*)
{
    DataSource1->SetDataSet(nullptr);
    // The search is dropped after the data source lets go of the table and before the table
    // closes.
    search_.reset();
    CloseTable();
}

void TAreaCodesWindow::CheckBox1Click(TObject*)
{
    if (!search_)
        return; // form data being read
    const bool on = CheckBox1->Checked();
    Edit1->SetEnabled(on);
    Hledat->SetEnabled(on);
    ImgHledat->SetEnabled(on);
    search_->SetActive(on);
}

void TAreaCodesWindow::HledatClick(TObject*)
{
    TBusyCursor busy;
    // RadioButton2 picks the code field "Predvolba"; otherwise the town field "Mesto" is searched.
    search_->Search(RadioButton2->Checked() ? "Predvolba" : "Mesto", Edit1->Text());
}

void TAreaCodesWindow::ZavritClick(TObject*)
{
    Close();
}
