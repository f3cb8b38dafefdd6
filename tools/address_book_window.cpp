// TAdresy: the address book: its own table, the list, the shown address and the search by first or last name.
#include "tools/address_book_window.h"

#include "controls/lx/lx_switch.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "tools/address_book_editor.h"
#include "tools/contact_window_parts.h"

IMPLEMENT_CLASS(TAdresy)

TAdresy::TAdresy(TComponent* AOwner) : TForm(AOwner) {}

TAdresy::~TAdresy() = default;

void TAdresy::Publish(TPublisher<TAdresy>& p)
{
    p.Method("FormCreate", &TAdresy::FormCreate);
    p.Method("FormActivate", &TAdresy::FormActivate);
    p.Method("FormDestroy", &TAdresy::FormDestroy);
    p.Method("VypOn", &TAdresy::VypOn);
    p.Method("VypOff", &TAdresy::VypOff);
    p.Method("HledatClick", &TAdresy::HledatClick);
    p.Method("UpravitClick", &TAdresy::UpravitClick);
    p.Method("ZavritClick", &TAdresy::ZavritClick);
}

void TAdresy::Loaded()
{
    TForm::Loaded();
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    Edit1 = FindPart<TEdit>(this, "Edit1");
    Hledat = FindPart<TZKVButton>(this, "Hledat");
    Vyp = FindPart<TLxSwitch>(this, "Vyp");
    RadioButton1 = FindPart<TZKVRadiobutton>(this, "RadioButton1");
    RadioButton2 = FindPart<TZKVRadiobutton>(this, "RadioButton2");
    search_ = std::make_unique<TContactSearch>(Table1);
}

void TAdresy::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    search_->SetActive(Vyp->StateOn());
    Hledat->SetEnabled(Vyp->StateOn());
}

void TAdresy::FormActivate(TObject*)
{
    // Nothing when it is open. A table that cannot be opened is told once and the window closes: the
    // activation that follows the message must not open and tell again.
    if (Table1->Active() || openFailed_)
        return;
    try {
        Table1->Open();
    } catch (const Exception&) {
        openFailed_ = true;
        Close();
        throw;
    }
}

void TAdresy::FormDestroy(TObject*)
{
    Table1->Close();
}

void TAdresy::VypOn(TObject*)
{
    if (!search_)
        return; // form data being read
    Hledat->SetEnabled(true);
    search_->SetActive(true);
}

void TAdresy::VypOff(TObject*)
{
    if (!search_)
        return;
    Hledat->SetEnabled(false);
    search_->SetActive(false);
}

void TAdresy::HledatClick(TObject*)
{
    TBusyCursor busy;
    search_->Search(RadioButton1->Checked() ? "Jmeno" : "Prijmeni", Edit1->Text());
}

void TAdresy::UpravitClick(TObject*)
{
    ShowModalAndFree<TFrmEditAdres>(this, [this](TFrmEditAdres* editor) { editor->SetDataSet(Table1); });
}

void TAdresy::ZavritClick(TObject*)
{
    Close();
}
