// TForm18: the Czech area codes: the list of towns and the search by town or by code; nothing here edits.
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

IMPLEMENT_CLASS(TForm18)

TForm18::TForm18(TComponent* AOwner) : TForm(AOwner) {}

TForm18::~TForm18() = default;

void TForm18::Publish(TPublisher<TForm18>& p)
{
    p.Method("FormCreate", &TForm18::FormCreate);
    p.Method("FormClose", &TForm18::FormClose);
    p.Method("FormDestroy", &TForm18::FormDestroy);
    p.Method("CheckBox1Click", &TForm18::CheckBox1Click);
    p.Method("HledatClick", &TForm18::HledatClick);
    p.Method("ZavritClick", &TForm18::ZavritClick);
}

void TForm18::Loaded()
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

TTable* TForm18::Table() const
{
    return DataModule19 ? DataModule19->Table1 : nullptr;
}

void TForm18::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    TTable* table = Table();
    if (!table)
        throw EComponentError("TForm18: the area codes module is missing");
    search_ = std::make_unique<TContactSearch>(table);
    search_->SetActive(false);
    DataSource1->SetDataSet(table);
    table->Open();
    CheckBox1Click(CheckBox1);
}

void TForm18::CloseTable()
{
    if (TTable* table = Table()) {
        table->SetFiltered(false);
        table->Close();
    }
}

void TForm18::FormClose(TObject*, TCloseAction&)
{
    CloseTable();
}

void TForm18::FormDestroy(TObject*)
{
    DataSource1->SetDataSet(nullptr);
    search_.reset();
    CloseTable();
}

void TForm18::CheckBox1Click(TObject*)
{
    if (!search_)
        return; // form data being read
    const bool on = CheckBox1->Checked();
    Edit1->SetEnabled(on);
    Hledat->SetEnabled(on);
    ImgHledat->SetEnabled(on);
    search_->SetActive(on);
}

void TForm18::HledatClick(TObject*)
{
    TBusyCursor busy;
    search_->Search(RadioButton2->Checked() ? "Predvolba" : "Mesto", Edit1->Text());
}

void TForm18::ZavritClick(TObject*)
{
    Close();
}
