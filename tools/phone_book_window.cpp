// TPhoneBookWindow: the telephone book: the list of names, the search by name or number, and dialling the shown number.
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

// Shows the telephone book module's table in a grid, searches it by surname or by number, and
// passes the shown record's number to the dial control. Loaded finds the parts, FormCreate builds
// the TContactSearch over the table, the switch handlers turn it on and off, and FormDestroy
// releases it. searchField_ is set by the radio buttons and FormActivate, and each search reads
// it.
IMPLEMENT_CLASS_AS(TPhoneBookWindow, "TForm15")

namespace {

constexpr const char* NameField = "Prijmeni";
constexpr const char* NumberField = "Telefon";

} // namespace

TPhoneBookWindow::TPhoneBookWindow(TComponent* AOwner) : TForm(AOwner) {}

TPhoneBookWindow::~TPhoneBookWindow() = default;

void TPhoneBookWindow::Publish(TPublisher<TPhoneBookWindow>& p)
{
    p.Method("FormCreate", &TPhoneBookWindow::FormCreate);
    p.Method("FormDestroy", &TPhoneBookWindow::FormDestroy);
    p.Method("FormActivate", &TPhoneBookWindow::FormActivate);
    p.Method("RadioButton1Click", &TPhoneBookWindow::RadioButton1Click);
    p.Method("RadioButton2Click", &TPhoneBookWindow::RadioButton2Click);
    p.Method("HledatClick", &TPhoneBookWindow::HledatClick);
    p.Method("LxSwitch1On", &TPhoneBookWindow::LxSwitch1On);
    p.Method("LxSwitch1Off", &TPhoneBookWindow::LxSwitch1Off);
    p.Method("DataSource1DataChange", &TPhoneBookWindow::DataSource1DataChange);
    p.Method("DialBeforeDial", &TPhoneBookWindow::DialBeforeDial);
    p.Method("DialAfterDial", &TPhoneBookWindow::DialAfterDial);
    p.Method("UpravitClick", &TPhoneBookWindow::UpravitClick);
    p.Method("ZavritClick", &TPhoneBookWindow::ZavritClick);
}

void TPhoneBookWindow::Loaded()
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

TTable* TPhoneBookWindow::Table() const
{
    return DataModule14 ? DataModule14->Table1 : nullptr;
}

void TPhoneBookWindow::FormCreate(TObject*)
{
    ApplyContactWindowLook(this);
    TTable* table = Table();
    if (!table)
        throw EComponentError("TForm15: the telephone book module is missing");
    // search_ exists only from here on. The switch handlers test for it so they ignore the events
    // fired while the form data is read.
    search_ = std::make_unique<TContactSearch>(table);
    search_->SetActive(LxSwitch1->StateOn());
    DataSource1->SetDataSet(table);
    table->Open();
    SetSearchEnabled(LxSwitch1->StateOn());
    // Called directly so the dial field holds the first record's number at start, not only after a
    // later change.
    DataSource1DataChange(DataSource1, nullptr);
}

void TPhoneBookWindow::FormDestroy(TObject*)
{
    // The data source is detached and the search dropped before the shared module's table is
    // unfiltered and closed. This leaves the table without a filter for its next user.
    DataSource1->SetDataSet(nullptr);
    search_.reset();
    if (TTable* table = Table()) {
        table->SetFiltered(false);
        table->Close();
    }
}

void TPhoneBookWindow::FormActivate(TObject*)
{
    // Back to the name search each time, the buttons with it.
    searchField_ = NameField;
    RadioButton1->SetChecked(true);
}

void TPhoneBookWindow::RadioButton1Click(TObject*)
{
    searchField_ = NameField;
}

void TPhoneBookWindow::RadioButton2Click(TObject*)
{
    // Unchecking the number button falls back to the surname field, so searchField_ always holds
    // one of the two field names.
    searchField_ = RadioButton2->Checked() ? NumberField : NameField;
}

void TPhoneBookWindow::HledatClick(TObject*)
{
    // busy keeps the busy cursor for the span of the search.
    TBusyCursor busy;
    search_->Search(searchField_, Edit1->Text());
}

void TPhoneBookWindow::SetSearchEnabled(bool Value)
{
    Edit1->SetEnabled(Value);
    Hledat->SetEnabled(Value);
}

void TPhoneBookWindow::LxSwitch1On(TObject*)
{
    if (!search_)
        return; // form data being read
    SetSearchEnabled(true);
    search_->SetActive(true);
}

void TPhoneBookWindow::LxSwitch1Off(TObject*)
{
    if (!search_)
        return;
    SetSearchEnabled(false);
    search_->SetActive(false);
}

void TPhoneBookWindow::DataSource1DataChange(TObject*, TField*)
{
    TTable* table = Table();
    // A missing, closed or empty table leaves the dial field empty instead of reading the fields
    // of a record that isn't there.
    if (!table || !table->Active() || table->IsEmpty()) {
        Dial->SetText("");
        return;
    }
    // The area code and the number are joined with nothing between them. For example, Predvolba
    // "02" and Telefon "1234567" give "021234567".
    Dial->SetText(table->FieldByName("Predvolba")->AsString() + table->FieldByName("Telefon")->AsString());
}

void TPhoneBookWindow::DialBeforeDial(TObject*, std::string&)
{
    // The service would cut a longer number to its buffer and dial a wrong one.
    const int length = static_cast<int>(Dial->Text().size());
    // For example, a 300-character text shows a warning with 300 and 255, and Abort stops the
    // dial, so DialAfterDial does not report it.
    if (length > MaxDialLength) {
        Application()->MessageBox(Format(ToolsTexts::DialTooLong, length, MaxDialLength), Caption(),
                                  MB_OK | MB_ICONWARNING);
        Abort();
    }
}

void TPhoneBookWindow::DialAfterDial(TObject*)
{
    // The service only queues the request (a dialler program and a modem do the rest): a click says so.
    Application()->MessageBox(Format(ToolsTexts::DialRequested, Dial->Text()), Caption(), MB_OK | MB_ICONINFORMATION);
}

void TPhoneBookWindow::UpravitClick(TObject*)
{
    // The editor is modal, so this waits until it closes. It edits the same module table that the
    // grid shows.
    ShowModalAndFree<TPhoneBookEditor>(this);
}

void TPhoneBookWindow::ZavritClick(TObject*)
{
    Close();
}
