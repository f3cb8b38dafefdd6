// TForm15: the telephone book: the list of names, the search by name or number, and dialling the shown number.
#include "tools/phone_book_window.h"

#include "controls/lx/lx_switch.h"
#include "controls/misc/edit_and_dial.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "tools/contact_window_parts.h"
#include "tools/phone_book_editor.h"
#include "tools/phone_book_module.h"
#include "tools/tools_texts.h"

IMPLEMENT_CLASS(TForm15)

namespace {

constexpr const char* NameField = "Prijmeni";
constexpr const char* NumberField = "Telefon";

} // namespace

TForm15::TForm15(TComponent* AOwner) : TForm(AOwner) {}

TForm15::~TForm15() = default;

void TForm15::Publish(TPublisher<TForm15>& p)
{
    p.Method("FormCreate", &TForm15::FormCreate);
    p.Method("FormDestroy", &TForm15::FormDestroy);
    p.Method("FormActivate", &TForm15::FormActivate);
    p.Method("RadioButton1Click", &TForm15::RadioButton1Click);
    p.Method("RadioButton2Click", &TForm15::RadioButton2Click);
    p.Method("HledatClick", &TForm15::HledatClick);
    p.Method("LxSwitch1On", &TForm15::LxSwitch1On);
    p.Method("LxSwitch1Off", &TForm15::LxSwitch1Off);
    p.Method("DataSource1DataChange", &TForm15::DataSource1DataChange);
    p.Method("DialBeforeDial", &TForm15::DialBeforeDial);
    p.Method("DialAfterDial", &TForm15::DialAfterDial);
    p.Method("UpravitClick", &TForm15::UpravitClick);
    p.Method("ZavritClick", &TForm15::ZavritClick);
}

void TForm15::Loaded()
{
    TForm::Loaded();
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    DBGrid1 = FindPart<TDBGrid>(this, "DBGrid1");
    Edit1 = FindPart<TEdit>(this, "Edit1");
    Hledat = FindPart<TZKVButton>(this, "Hledat");
    RadioButton1 = FindPart<TZKVRadiobutton>(this, "RadioButton1");
    RadioButton2 = FindPart<TZKVRadiobutton>(this, "RadioButton2");
    LxSwitch1 = FindPart<TLxSwitch>(this, "LxSwitch1");
    Dial = FindPart<TEditAndDial>(this, "Dial");
}

TTable* TForm15::Table() const
{
    return DataModule14 ? DataModule14->Table1 : nullptr;
}

void TForm15::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    TTable* table = Table();
    if (!table)
        throw EComponentError("TForm15: the telephone book module is missing");
    search_ = std::make_unique<TContactSearch>(table);
    search_->SetActive(LxSwitch1->StateOn());
    DataSource1->SetDataSet(table);
    table->Open();
    SetSearchEnabled(LxSwitch1->StateOn());
    DataSource1DataChange(DataSource1, nullptr);
}

void TForm15::FormDestroy(TObject*)
{
    DataSource1->SetDataSet(nullptr);
    search_.reset();
    if (TTable* table = Table()) {
        table->SetFiltered(false);
        table->Close();
    }
}

void TForm15::FormActivate(TObject*)
{
    // Back to the name search each time, the buttons with it.
    searchField_ = NameField;
    RadioButton1->SetChecked(true);
}

void TForm15::RadioButton1Click(TObject*)
{
    searchField_ = NameField;
}

void TForm15::RadioButton2Click(TObject*)
{
    searchField_ = RadioButton2->Checked() ? NumberField : NameField;
}

void TForm15::HledatClick(TObject*)
{
    TBusyCursor busy;
    search_->Search(searchField_, Edit1->Text());
}

void TForm15::SetSearchEnabled(bool Value)
{
    Edit1->SetEnabled(Value);
    Hledat->SetEnabled(Value);
}

void TForm15::LxSwitch1On(TObject*)
{
    if (!search_)
        return; // form data being read
    SetSearchEnabled(true);
    search_->SetActive(true);
}

void TForm15::LxSwitch1Off(TObject*)
{
    if (!search_)
        return;
    SetSearchEnabled(false);
    search_->SetActive(false);
}

void TForm15::DataSource1DataChange(TObject*, TField*)
{
    TTable* table = Table();
    if (!table || !table->Active() || table->IsEmpty()) {
        Dial->SetText("");
        return;
    }
    Dial->SetText(table->FieldByName("Predvolba")->AsString() + table->FieldByName("Telefon")->AsString());
}

void TForm15::DialBeforeDial(TObject*, std::string&)
{
    // The service would cut a longer number to its buffer and dial a wrong one.
    const int length = static_cast<int>(Dial->Text().size());
    if (length > MaxDialLength) {
        Application()->MessageBox(Format(ToolsTexts::DialTooLong, length, MaxDialLength), Caption(),
                                  MB_OK | MB_ICONWARNING);
        Abort();
    }
}

void TForm15::DialAfterDial(TObject*)
{
    // The service only queues the request (a dialler program and a modem do the rest): a click says so.
    Application()->MessageBox(Format(ToolsTexts::DialRequested, Dial->Text()), Caption(), MB_OK | MB_ICONINFORMATION);
}

void TForm15::UpravitClick(TObject*)
{
    ShowModalAndFree<TForm16>(this);
}

void TForm15::ZavritClick(TObject*)
{
    Close();
}
