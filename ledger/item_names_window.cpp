// TItemNamesWindow: the item names editor of one record group.
#include "ledger/item_names_window.h"

#include <string>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/zkv/button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/zkv_office_edit.h"
#include "ledger/item_names_module.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/table.h"

TItemNamesWindow::TItemNamesWindow(TComponent* AOwner) : TForm(AOwner) {}

void TItemNamesWindow::Publish(TPublisher<TItemNamesWindow>& p)
{
    p.Method("FormCreate", &TItemNamesWindow::FormCreate);
    p.Method("FormDestroy", &TItemNamesWindow::FormDestroy);
    p.Method("NameChange", &TItemNamesWindow::NameChange);
    p.Method("ZavritClick", &TItemNamesWindow::ZavritClick);
}

void TItemNamesWindow::FormCreate(TObject*)
{
    // Each slot finds its edit by the name "St" plus the slot number, so slot 5 looks up "St5";
    // only the slot kButtonSlot breaks the pattern and takes "St01" instead.
    for (int slot = 0; slot < static_cast<int>(edits_.size()); ++slot) {
        const std::string name = slot == kButtonSlot ? "St01" : "St" + std::to_string(slot);
        edits_[static_cast<size_t>(slot)] = FindPart<TDBEdit>(this, name);
    }
    // The edits show the row of the table the data module holds; binding them loads the names.
    for (TDBEdit* e : edits_)
        e->SetDataSource(DataModule12 ? DataModule12->DataSource1 : nullptr);

    // The gradient caption settings come from the main window's "INISet" component; with no main
    // window, or no such component of that type, the form keeps the look its form data gives it.
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr)
        ApplyGradientCaptionSettings(this, settings->ReadBool("GradientCaption1"),
                                     settings->ReadInteger("GradientColor"));
}

// One handler shared by every slot's edit: the slot is found by comparing Sender with each edit in
// turn, and a Sender that matches no slot changes nothing.
void TItemNamesWindow::NameChange(TObject* Sender)
{
    if (!DataModule12)
        return;
    for (int slot = 0; slot < static_cast<int>(edits_.size()); ++slot)
        if (Sender == edits_[static_cast<size_t>(slot)]) {
            // The group is the one whose table the module holds, whatever the captions say.
            DataModule12->Rename(DataModule12->Group(), slot, edits_[static_cast<size_t>(slot)]->Text(),
                                 Application()->MainForm());
            return;
        }
}

// Stores a row left in edit or insert state, so text typed into the edits is written; a browsed
// row, an absent module or an absent table is left alone.
void TItemNamesWindow::PostPending()
{
    if (!DataModule12 || !DataModule12->Table1)
        return;
    TTable* t = DataModule12->Table1;
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Post();
}

void TItemNamesWindow::ZavritClick(TObject*)
{
    // The row is posted before Close, while the edits are still bound to the module's data source.
    PostPending();
    Close();
}

void TItemNamesWindow::FormDestroy(TObject*)
{
    // Posting comes first, while the edits still show the row; each edit is then unbound so it no
    // longer follows the module's table, and empty slots are skipped.
    PostPending();
    for (TDBEdit* e : edits_)
        if (e)
            e->SetDataSource(nullptr);
}

void RegisterItemNamesWindowClasses()
{
    RegisterClasses({TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TZKVButton::StaticClass(),
                     TDBEdit::StaticClass(), TZKVDBOfficeEdit::StaticClass(), TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS_AS(TItemNamesWindow, "TForm13")
