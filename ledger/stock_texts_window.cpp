// TStockTextsWindow: the stock texts editor.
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

TStockTextsWindow* Form8 = nullptr;

namespace {

// Returns the module's table only when the module exists, holds its Table1 and that table is open.
// Every handler below checks for null, so a table that failed to open when the module was created
// leaves the editor doing nothing.
TTable* StockTable()
{
    return DataModule6 && DataModule6->Table1 && DataModule6->Table1->Active() ? DataModule6->Table1 : nullptr;
}

// True for an empty string or one made only of spaces and tabs. Any other character, a newline
// included, counts as text.
bool Blank(const std::string& Text)
{
    return Text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

TStockTextsWindow::TStockTextsWindow(TComponent* AOwner) : TForm(AOwner) {}

void TStockTextsWindow::Publish(TPublisher<TStockTextsWindow>& p)
{
    p.Method("FormCreate", &TStockTextsWindow::FormCreate);
    p.Method("FormClose", &TStockTextsWindow::FormClose);
    p.Method("FormDestroy", &TStockTextsWindow::FormDestroy);
    p.Method("PridatClick", &TStockTextsWindow::PridatClick);
    p.Method("SmazatClick", &TStockTextsWindow::SmazatClick);
    p.Method("UlozitClick", &TStockTextsWindow::UlozitClick);
}

void TStockTextsWindow::FormCreate(TObject*)
{
    DBGrid1 = FindPart<TDBGrid>(this, "DBGrid1");
    // The data source belongs to the module. Without the module the grid gets null and shows no
    // rows.
    DBGrid1->SetDataSource(DataModule6 ? DataModule6->DataSource1 : nullptr);
    TCustomForm* main = Application()->MainForm();
    // The settings come from the main form's "INISet" component, and only when it is a
    // TZKVINIEntry. Otherwise the defaults false and 0 stay, and the caption is set up with them
    // either way.
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradientCaption_ = settings->ReadBool("GradientCaption1");
        gradientColor_ = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

bool TStockTextsWindow::FinishRow()
{
    TTable* t = StockTable();
    // With no table, or a table only browsing, nothing is pending. That counts as success, so the
    // callers go on.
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
        // A cleared existing row is removed. IsEmpty keeps Delete from running when no current
        // record is left after the cancel.
        if (!inserted && !t->IsEmpty())
            t->Delete();
        return true;
    } catch (const std::exception& e) {
        Application()->ShowException(e);
        return false;
    }
}

void TStockTextsWindow::FormClose(TObject*, TCloseAction& Action)
{
    // The close box saves as "Uložit a zavřít" does; a text the table refuses keeps the editor open.
    if (!FinishRow())
        Action = caNone;
}

void TStockTextsWindow::FormDestroy(TObject*)
{
    // A destroyed window cannot stay open, so a refused row is cancelled instead. This keeps the
    // module's table, which outlives the window, from being left in edit or insert state.
    if (!FinishRow())
        if (TTable* t = StockTable())
            t->Cancel();
    if (DBGrid1)
        DBGrid1->SetDataSource(nullptr);
}

void TStockTextsWindow::PridatClick(TObject*)
{
    TTable* t = StockTable();
    // The new row is inserted only after the current one is written or dropped. A refused text
    // keeps the cursor on that row.
    if (!t || !FinishRow())
        return;
    t->Insert();
    if (DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TStockTextsWindow::SmazatClick(TObject*)
{
    TTable* t = StockTable();
    // There is nothing to delete only when the table is empty and no new row is waiting.
    if (!t || (t->IsEmpty() && t->State() != dsInsert))
        return;
    if (!ZobrazDotaz("Smazat ?", "Chcete smazat tuto položku ?", 1))
        return;
    if (t->State() == dsInsert)
        t->Cancel(); // a row not yet written goes by dropping it
    else
        t->Delete();
}

void TStockTextsWindow::UlozitClick(TObject*)
{
    // Closing runs FormClose, which does the saving and can keep the window open.
    Close();
}

void RegisterStockTextsWindowClasses()
{
    // These classes must be registered before the form data is read, so that the reader can create
    // them by name.
    RegisterClasses({TStockTextsWindow::StaticClass(), TPanel::StaticClass(), TZKVLabel::StaticClass(),
                     TDBGrid::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass(),
                     TZKVButton::StaticClass(), TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS_AS(TStockTextsWindow, "TForm8")
