// The meter reading windows: water (hot and cold side by side), electricity and gas, over twelve fixed month rows.
#include "tools/meter_windows.h"

#include <cmath>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_placement.h"
#include "controls/zkv/button.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/zkv_navigator.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/winapi.h"

IMPLEMENT_CLASS(TMeterWindow)
IMPLEMENT_CLASS(TSpotrebaVody)
IMPLEMENT_CLASS(TSpotrebaElektriny)
IMPLEMENT_CLASS(TSpotrebaPlynu)

namespace {

// A warning box with one OK button, under the application's title.
void Tell(const std::string& Text)
{
    Application()->MessageBox(Text, Application()->Title(), MB_OK | MB_ICONWARNING);
}

// Consumption as stored: never negative, and without the noise of binary fractions (130.2 - 100.1).
double Consumption(double Start, double End)
{
    // In double, 130.2 - 100.1 is 30.099999999999994; rounding to six decimals gives 30.1. An end
    // below the start gives 0.
    const double c = End - Start;
    return c < 0 ? 0 : std::round(c * 1e6) / 1e6;
}

} // namespace

TMeterWindow::TMeterWindow(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the windows.
    RegisterClasses({TLabel::StaticClass(), TButton::StaticClass(), TTable::StaticClass(), TStringField::StaticClass(),
                     TFloatField::StaticClass(), TDataSource::StaticClass(), TDBGrid::StaticClass(),
                     TDBEdit::StaticClass(), TDBNavigator::StaticClass(), TLxGradientCaption::StaticClass(),
                     TFormPlacement::StaticClass()});
    RegisterClasses(
        {TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TZKVButton::StaticClass(), TZKVDBNavigator::StaticClass()});
}

void TMeterWindow::Publish(TPublisher<TMeterWindow>& p)
{
    p.Method("FormCreate", &TMeterWindow::FormCreate);
    p.Method("FormDestroy", &TMeterWindow::FormDestroy);
    p.Method("VlozClick", &TMeterWindow::VlozClick);
    p.Method("OKClick", &TMeterWindow::OKClick);
    p.Method("TableBeforePost", &TMeterWindow::TableBeforePost);
    p.Method("TableBeforeScroll", &TMeterWindow::TableBeforeScroll);
    p.Method("TableBeforeInsert", &TMeterWindow::TableBeforeInsert);
    p.Method("TableBeforeDelete", &TMeterWindow::TableBeforeDelete);
}

void TMeterWindow::Loaded()
{
    TForm::Loaded();
    // Table1, Table2 and so on are collected until the first number with no table; each Vloz<i> is
    // stored at the same index, so copyButtons_ stays paired with tables_.
    for (int i = 1;; ++i) {
        auto* table = dynamic_cast<TTable*>(FindComponent("Table" + std::to_string(i)));
        if (!table)
            break;
        tables_.push_back(table);
        copyButtons_.push_back(FindComponent("Vloz" + std::to_string(i)));
    }
    if (tables_.empty())
        throw EComponentError(ClassName() + ": broken form data");
}

void TMeterWindow::FormCreate(TObject*)
{
    bool gradient = false;
    int color = 0;
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradient = settings->ReadBool("GradientCaption1");
        color = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradient, color);
    for (TTable* t : tables_)
        t->Open();
}

void TMeterWindow::FormDestroy(TObject*)
{
    // An abort is passed over silently and any other error is shown; the tables are closed in
    // either case, since the loop follows the try.
    try {
        PostPending();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        Tell(e.Message());
    }
    for (TTable* t : tables_)
        t->Close();
}

void TMeterWindow::PostPending()
{
    // A failing Post ends the loop, so the tables after it keep their pending edits.
    for (TTable* t : tables_)
        if (t->State() == dsEdit || t->State() == dsInsert)
            t->Post();
}

void TMeterWindow::LonskyRok()
{
    // The previous year's number after " - ", added to both the window caption and the gradient
    // caption's text.
    const std::string suffix = " - " + std::to_string(CurrentYear() - 1);
    SetCaption(Caption() + suffix);
    if (auto* gradient = dynamic_cast<TLxGradientCaption*>(FindComponent("LxGradientCaption1")))
        gradient->SetFormCaption(gradient->FormCaption() + suffix);
    // Pending edits are posted while the tables still point at the current year's files; only then
    // are they switched to PreviousYearFolder.
    PostPending();
    for (TTable* t : tables_) {
        t->Close();
        t->SetDatabaseName(PreviousYearFolder);
        t->Open();
    }
}

void TMeterWindow::CopyStartReading(TTable* Table)
{
    if (!Table->Active() || Table->IsEmpty())
        return;
    // Posted first so that the table is in browse state when it moves to the prior row.
    if (Table->State() == dsEdit || Table->State() == dsInsert)
        Table->Post();
    if (Table->RecNo() <= 1)
        return;
    // Controls are frozen so the step back and forth is not shown; TEnable thaws them when the
    // function leaves, also when Post throws.
    Table->DisableControls();
    struct TEnable {
        TTable* t;
        ~TEnable() { t->EnableControls(); }
    } enable{Table};
    Table->Prior();
    const double previousEnd = Table->FieldByName("Konec")->AsFloat();
    Table->Next();
    Table->Edit();
    // The row before's end reading becomes this row's start: with 1520.4 there, Pocatek is 1520.4,
    // and the Post recomputes Spotreba through TableBeforePost.
    Table->FieldByName("Pocatek")->SetAsFloat(previousEnd);
    Table->Post();
}

void TMeterWindow::VlozClick(TObject* Sender)
{
    // The sender is matched against each copy button; its index names the table.
    for (size_t i = 0; i < tables_.size(); ++i)
        if (copyButtons_[i] == Sender)
            CopyStartReading(tables_[i]);
}

void TMeterWindow::OKClick(TObject*)
{
    PostPending();
    Close();
}

void TMeterWindow::TableBeforePost(TDataSet* DataSet)
{
    TField* start = DataSet->FieldByName("Pocatek");
    TField* end = DataSet->FieldByName("Konec");
    // Empty readings are stored as 0, so the consumption always comes from two numbers: start
    // 100.1 and end 130.2 give 30.1, end 90 gives 0.
    if (start->IsNull())
        start->SetAsFloat(0);
    if (end->IsNull())
        end->SetAsFloat(0);
    DataSet->FieldByName("Spotreba")->SetAsFloat(Consumption(start->AsFloat(), end->AsFloat()));
}

void TMeterWindow::TableBeforeScroll(TDataSet* DataSet)
{
    // A row left with an empty reading or a consumption that does not match its readings (the table was
    // changed elsewhere) is put right before the move.
    if (DataSet->State() != dsBrowse || DataSet->IsEmpty())
        return;
    TField* start = DataSet->FieldByName("Pocatek");
    TField* end = DataSet->FieldByName("Konec");
    TField* use = DataSet->FieldByName("Spotreba");
    // An exact comparison with what Consumption gives, which matches as long as the stored value
    // went through that same function.
    if (start->IsNull() || end->IsNull() || use->IsNull() ||
        use->AsFloat() != Consumption(start->AsFloat(), end->AsFloat())) {
        // Edit then Post runs TableBeforePost, which fills empty readings and stores the
        // consumption again.
        DataSet->Edit();
        DataSet->Post();
    }
}

void TMeterWindow::TableBeforeInsert(TDataSet*)
{
    // The rows are fixed: a new row is refused with a message, and Abort's silent exception stops
    // the insert.
    Tell(InsertRefused);
    Abort();
}

void TMeterWindow::TableBeforeDelete(TDataSet*)
{
    // Deletion is refused the same way.
    Tell(DeleteRefused);
    Abort();
}
