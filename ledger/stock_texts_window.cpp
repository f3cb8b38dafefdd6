// TForm8: the stock texts editor.
#include "ledger/stock_texts_window.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/question_box.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"

TForm8* Form8 = nullptr;

namespace {

TTable* StockTable()
{
    return DataModule6 && DataModule6->Table1 && DataModule6->Table1->Active() ? DataModule6->Table1 : nullptr;
}

bool Blank(const std::string& Text)
{
    return Text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) {}

void TForm8::Publish(TPublisher<TForm8>& p)
{
    p.Method("FormCreate", &TForm8::FormCreate);
    p.Method("FormClose", &TForm8::FormClose);
    p.Method("FormDestroy", &TForm8::FormDestroy);
    p.Method("PridatClick", &TForm8::PridatClick);
    p.Method("SmazatClick", &TForm8::SmazatClick);
    p.Method("UlozitClick", &TForm8::UlozitClick);
}

void TForm8::FormCreate(TObject*)
{
    DBGrid1 = FindPart<TDBGrid>(this, "DBGrid1");
    DBGrid1->SetDataSource(DataModule6 ? DataModule6->DataSource1 : nullptr);
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

bool TForm8::FinishRow()
{
    TTable* t = StockTable();
    if (!t || (t->State() != dsEdit && t->State() != dsInsert))
        return true;
    try {
        t->UpdateRecord(); // the grid's editor gives up what it holds
        if (!Blank(t->FieldByName("Text")->AsString())) {
            t->Post();
            return true;
        }
        // An empty stock text is no stock text: a new row goes, an emptied one is deleted.
        const bool inserted = t->State() == dsInsert;
        t->Cancel();
        if (!inserted && !t->IsEmpty())
            t->Delete();
        return true;
    } catch (const std::exception& e) {
        Application()->ShowException(e);
        return false;
    }
}

void TForm8::FormClose(TObject*, TCloseAction& Action)
{
    // The close box saves as "Uložit a zavřít" does; a text the table refuses keeps the editor open.
    if (!FinishRow())
        Action = caNone;
}

void TForm8::FormDestroy(TObject*)
{
    if (!FinishRow())
        if (TTable* t = StockTable())
            t->Cancel();
    if (DBGrid1)
        DBGrid1->SetDataSource(nullptr);
}

void TForm8::PridatClick(TObject*)
{
    TTable* t = StockTable();
    if (!t || !FinishRow())
        return;
    t->Insert();
    if (DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TForm8::SmazatClick(TObject*)
{
    TTable* t = StockTable();
    if (!t || (t->IsEmpty() && t->State() != dsInsert))
        return;
    if (!ZobrazDotaz("Smazat ?", "Chcete smazat tuto položku ?", 1))
        return;
    if (t->State() == dsInsert)
        t->Cancel(); // a row not yet written goes by dropping it
    else
        t->Delete();
}

void TForm8::UlozitClick(TObject*)
{
    Close();
}

void RegisterStockTextsWindowClasses()
{
    RegisterClasses({TForm8::StaticClass(), TPanel::StaticClass(), TZKVLabel::StaticClass(), TDBGrid::StaticClass(),
                     TPopupMenu::StaticClass(), TMenuItem::StaticClass(), TZKVButton::StaticClass(),
                     TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS(TForm8)
