// TForm13: the item names editor of one record group.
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

TForm13::TForm13(TComponent* AOwner) : TForm(AOwner) {}

void TForm13::Publish(TPublisher<TForm13>& p)
{
    p.Method("FormCreate", &TForm13::FormCreate);
    p.Method("FormDestroy", &TForm13::FormDestroy);
    p.Method("NameChange", &TForm13::NameChange);
    p.Method("ZavritClick", &TForm13::ZavritClick);
}

void TForm13::FormCreate(TObject*)
{
    for (int slot = 0; slot < static_cast<int>(edits_.size()); ++slot) {
        const std::string name = slot == kButtonSlot ? "St01" : "St" + std::to_string(slot);
        edits_[static_cast<size_t>(slot)] = FindPart<TDBEdit>(this, name);
    }
    // The edits show the row of the table the data module holds; binding them loads the names.
    for (TDBEdit* e : edits_)
        e->SetDataSource(DataModule12 ? DataModule12->DataSource1 : nullptr);

    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr)
        ApplyGradientCaptionSettings(this, settings->ReadBool("GradientCaption1"),
                                     settings->ReadInteger("GradientColor"));
}

void TForm13::NameChange(TObject* Sender)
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

void TForm13::PostPending()
{
    if (!DataModule12 || !DataModule12->Table1)
        return;
    TTable* t = DataModule12->Table1;
    if (t->State() == dsEdit || t->State() == dsInsert)
        t->Post();
}

void TForm13::ZavritClick(TObject*)
{
    PostPending();
    Close();
}

void TForm13::FormDestroy(TObject*)
{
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

IMPLEMENT_CLASS(TForm13)
