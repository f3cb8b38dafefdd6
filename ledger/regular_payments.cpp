// TRegularPaymentsWindow: the regular payments editor ("PravPl1.db" .. "PravPl3.db") and its list of expired payments.
#include "ledger/regular_payments.h"

#include <algorithm>
#include <string>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/zkv/button.h"
#include "controls/zkv/command_label.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/question_box.h"
#include "controls/zkv/zkv_navigator.h"
#include "ledger/item_names_module.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/grids/string_grid.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"

namespace {

// Number of regular payment tables, PravPl1.db to PravPl3.db, and of choices in JmDat.
constexpr int kGroups = 3;
constexpr int kMonths = 12;

// A warning box with OK only, titled with the application's title.
void Tell(const std::string& Text)
{
    Application()->MessageBox(Text, Application()->Title(), MB_OK | MB_ICONWARNING);
}

// An amount of this size fits the amount columns from the start; a larger one widens the grid's column when shown.
constexpr double kWidestAmount = -9999999.99;
// The narrowest a name column gets when it gives room to an amount.
constexpr int kNameMinWidth = 100;

// The pixels Text takes in Font.
int TextWidthIn(TFont* Font, const std::string& Text)
{
    // Measures on a screen device context with Font selected. The old object is selected back
    // before the DC is released, and the text is converted to UTF-16 for the wide API.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    const std::wstring text = Utf8ToUtf16(Text);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Column Amount gets at least Need pixels; column Name gives up what it can of the growth, so the row keeps its
// width as far as the names allow.
template <class SetAmount, class SetName>
void Widen(int Need, int AmountWidth, int NameWidth, SetAmount&& Amount, SetName&& Name)
{
    // Need 90 with Amount 70 and Name 150: the name gives clamp(50, 0, 20) = 20 and becomes 130,
    // and the amount becomes 90. With Name 110 it gives only 10, so the row grows by 10. A name
    // already at or below 100 gives nothing.
    if (Need <= AmountWidth)
        return;
    Name(NameWidth - std::clamp(NameWidth - kNameMinWidth, 0, Need - AmountWidth));
    Amount(Need);
}

} // namespace

// N = 2 gives "PravPl2.db".
std::string RegularPaymentsTable(int N)
{
    return "PravPl" + std::to_string(N) + ".db";
}

// Expired only strictly after the end date: on the end day itself the payment still counts, and a
// payment without an end date never expires.
bool PaymentExpired(bool HasEndDate, TDateTime EndDate, TDateTime Today)
{
    return HasEndDate && Today > EndDate;
}

TRegularPaymentsWindow::TRegularPaymentsWindow(TComponent* AOwner) : TForm(AOwner) {}

// Binds each handler name to its member function, so events named by these strings reach the
// methods below.
void TRegularPaymentsWindow::Publish(TPublisher<TRegularPaymentsWindow>& p)
{
    p.Method("FormCreate", &TRegularPaymentsWindow::FormCreate);
    p.Method("FormActivate", &TRegularPaymentsWindow::FormActivate);
    p.Method("FormDestroy", &TRegularPaymentsWindow::FormDestroy);
    p.Method("JmDatChange", &TRegularPaymentsWindow::JmDatChange);
    p.Method("SmazatClick", &TRegularPaymentsWindow::SmazatClick);
    p.Method("ZkontrolujClick", &TRegularPaymentsWindow::ZkontrolujClick);
    p.Method("ZavritClick", &TRegularPaymentsWindow::ZavritClick);
    p.Method("InformaceClick", &TRegularPaymentsWindow::InformaceClick);
    p.Method("Table1AfterScroll", &TRegularPaymentsWindow::Table1AfterScroll);
    p.Method("Table1AfterPost", &TRegularPaymentsWindow::Table1AfterPost);
    p.Method("UlozInfoPol", &TRegularPaymentsWindow::UlozInfoPol);
}

void TRegularPaymentsWindow::FormCreate(TObject*)
{
    // The parts are looked up by name before anything else, because every step below and every
    // handler uses these pointers.
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
    Grid = FindPart<TDBGrid>(this, "Grid");
    JmDat = FindPart<TComboBox>(this, "JmDat");
    VypPl = FindPart<TStringGrid>(this, "VypPl");
    InfoPol = FindPart<TStringGrid>(this, "InfoPol");
    Nav = FindPart<TZKVDBNavigator>(this, "Nav");

    static const int listWidths[5] = {107, 73, 80, 128, 71};
    static const char* const listHeads[5] = {"Databáze", "Poč. Datum", "Kon. Datum", "Název platby", "Částka"};
    for (int c = 0; c < 5; ++c) {
        VypPl->SetColWidths(c, listWidths[c]);
        VypPl->SetCells(c, 0, listHeads[c]);
    }
    VypPl->OnDrawCell = TDrawCellEvent(this, &TRegularPaymentsWindow::VypPlDrawCell);
    // Only the last marks column is set to 40 wide; headers run "Dat. 1" to "Dat. 12".
    InfoPol->SetColWidths(kMonths - 1, 40);
    for (int c = 0; c < kMonths; ++c)
        InfoPol->SetCells(c, 0, "Dat. " + std::to_string(c + 1));

    // The group names come from the item names model, never from menu captions.
    JmDat->Items()->Clear();
    for (int n = 1; n <= kGroups; ++n)
        JmDat->Items()->Add(GroupName(n, false));
    JmDat->SetItemIndex(0);

    // Offers today's date as text in the first column's pick list.
    Grid->Columns()->Items(0)->PickList()->Add(DateToStr(Date()));
    FitAmountColumns();

    TCustomForm* main = Application()->MainForm();
    // Without a main form, or when its "INISet" is not a TZKVINIEntry, the caption keeps its own
    // look.
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr)
        ApplyGradientCaptionSettings(this, settings->ReadBool("GradientCaption1"),
                                     settings->ReadInteger("GradientColor"));
    // Table 1 matches JmDat's item 0 chosen above.
    OtevriTabulku(1);
}

// Group 1 has fixed text; group N > 1 takes entry N - 2 of DataModule12's names. Without that
// module, N = 2 gives "Skupina databáze 1".
std::string TRegularPaymentsWindow::GroupName(int N, bool Listed) const
{
    if (N == 1)
        return Listed ? RegularPaymentsText::MonthGroupListed : RegularPaymentsText::MonthGroup;
    if (DataModule12)
        return DataModule12->Names(N - 2).Group;
    return "Skupina databáze " + std::to_string(N - 1);
}

void TRegularPaymentsWindow::FitAmountColumns()
{
    TColumn* amount = nullptr;
    TColumn* name = nullptr;
    for (int i = 0; i < Grid->Columns()->Count(); ++i) {
        TColumn* c = Grid->Columns()->Items(i);
        if (c->FieldName() == "Castka")
            amount = c;
        else if (c->FieldName() == "Nazev-Pl")
            name = c;
    }
    const int decimals = FormatSettings.CurrencyDecimals;
    // The grid is fitted only when it has both an amount column and a name column; the list below
    // is fitted either way.
    if (amount && name) {
        // The grid shows the display text; its cells keep 5 pixels beside the text.
        const int need = TextWidthIn(amount->Font(), FloatToStrF(kWidestAmount, ffCurrency, 15, decimals)) + 6;
        Widen(
            need, amount->Width(), name->Width(), [&](int W) { amount->SetWidth(W); },
            [&](int W) { name->SetWidth(W); });
    }
    // The list shows the amounts as the grid does, 2 pixels in.
    constexpr int kListName = 3, kListAmount = 4;
    // The widest of the sample amount and every cell of the list's amount column, the header
    // "Částka" in row 0 included.
    int need = TextWidthIn(VypPl->Font(), FloatToStrF(kWidestAmount, ffCurrency, 15, decimals));
    for (int r = 0; r < VypPl->RowCount(); ++r)
        need = std::max(need, TextWidthIn(VypPl->Font(), VypPl->Cells(kListAmount, r)));
    Widen(
        need + 6, VypPl->ColWidths(kListAmount), VypPl->ColWidths(kListName),
        [&](int W) { VypPl->SetColWidths(kListAmount, W); }, [&](int W) { VypPl->SetColWidths(kListName, W); });
}

void TRegularPaymentsWindow::OtevriTabulku(int N)
{
    if (N < 1 || N > kGroups)
        return;
    Table1->Close();
    // Zeroed while the table changes: if Open raises, skupina_ stays 0, so the next activation or
    // choice reopens a table instead of taking the old one as open.
    skupina_ = 0;
    Table1->SetTableName(RegularPaymentsTable(N));
    Table1->Open();
    skupina_ = N;
    ShowMarks();
}

// Posts only a pending edit or insert; an exception from Post reaches the caller.
void TRegularPaymentsWindow::PostPending()
{
    if (Table1 && (Table1->State() == dsEdit || Table1->State() == dsInsert))
        Table1->Post();
}

void TRegularPaymentsWindow::KontrolaPlatnosti()
{
    // Resets the list to its header and one blank row.
    VypPl->SetRowCount(2);
    for (int c = 0; c < VypPl->ColCount(); ++c)
        VypPl->SetCells(c, 1, "");
    // Posts first so the other cursors read the saved row. Called from AfterPost the table is no
    // longer editing, so this does nothing there.
    PostPending();

    const TDateTime today = Date();
    int k = 0;
    for (int n = 1; n <= kGroups; ++n) {
        // A cursor of its own: the table being edited keeps its row, and a post can call this safely.
        TTable reader(nullptr);
        reader.SetDatabaseName(Table1->DatabaseName());
        reader.SetTableName(RegularPaymentsTable(n));
        reader.SetReadOnly(true);
        reader.Open();
        TField* start = reader.FieldByName("P-Datum");
        TField* end = reader.FieldByName("K-Datum");
        TField* name = reader.FieldByName("Nazev-Pl");
        TField* amount = reader.FieldByName("Castka");
        for (reader.First(); !reader.Eof(); reader.Next()) {
            if (!PaymentExpired(!end->IsNull(), end->AsDateTime(), today))
                continue;
            ++k;
            // Rows are added only as expired payments are found; with none, row 1 stays blank.
            if (k + 1 > VypPl->RowCount())
                VypPl->SetRowCount(k + 1);
            VypPl->SetCells(0, k, GroupName(n, true));
            VypPl->SetCells(1, k, start->Text());
            VypPl->SetCells(2, k, end->Text());
            VypPl->SetCells(3, k, name->Text());
            VypPl->SetCells(4, k, amount->DisplayText());
        }
    }
    // VypPlDrawCell reads this count.
    expired_ = k;
    FitAmountColumns();
    VypPl->Invalidate();
}

void TRegularPaymentsWindow::VypPlDrawCell(TObject*, int, int ARow, TRect Rect, TGridDrawState)
{
    // Only while nothing has expired: every non-fixed cell is painted over with the grid's colour.
    if (expired_ > 0 || ARow < VypPl->FixedRows())
        return;
    TCanvas* c = VypPl->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(VypPl->Color());
    c->FillRect(Rect);
}

void TRegularPaymentsWindow::FormActivate(TObject*)
{
    KontrolaPlatnosti();
    // The grid stays on the table the choice names (and on its row): the listing never touched it.
    const int chosen = JmDat->ItemIndex() + 1;
    if (chosen != skupina_ || !Table1->Active())
        OtevriTabulku(chosen >= 1 ? chosen : 1);
}

void TRegularPaymentsWindow::JmDatChange(TObject*)
{
    const int chosen = JmDat->ItemIndex() + 1;
    // Choosing the table already open does nothing.
    if (chosen < 1 || chosen == skupina_)
        return;
    try {
        PostPending();
    } catch (...) {
        // The edit stays on the table it belongs to, and so does the choice.
        JmDat->SetItemIndex(skupina_ - 1);
        // The choice is set back before the exception goes on, so the combo box still names the
        // table that holds the edit.
        throw;
    }
    OtevriTabulku(chosen);
}

void TRegularPaymentsWindow::SmazatClick(TObject*)
{
    PostPending();
    // After the post an empty table has nothing to delete. The deletion itself goes through the
    // navigator.
    if (Table1->IsEmpty())
        return;
    if (ZobrazDotaz(RegularPaymentsText::DeleteCaption, RegularPaymentsText::DeleteQuestion, 1))
        Nav->BtnClick(nbDelete);
}

void TRegularPaymentsWindow::ZkontrolujClick(TObject*)
{
    KontrolaPlatnosti();
}

void TRegularPaymentsWindow::ZavritClick(TObject*)
{
    // If the post raises, Close is not reached and the window stays open.
    PostPending();
    Close();
}

void TRegularPaymentsWindow::InformaceClick(TObject*)
{
    ShowMessage(RegularPaymentsText::MarksHelp);
}

void TRegularPaymentsWindow::Table1AfterScroll(TDataSet*)
{
    ShowMarks();
}

void TRegularPaymentsWindow::Table1AfterPost(TDataSet*)
{
    // The list is rebuilt after each save, since an edited end date can change what counts as
    // expired.
    KontrolaPlatnosti();
}

void TRegularPaymentsWindow::ShowMarks()
{
    if (!InfoPol || !Table1 || !Table1->Active())
        return;
    // A new row being inserted counts as present, so its marks show even in an empty table.
    const bool any = !Table1->IsEmpty() || Table1->State() == dsInsert;
    // Set while the cells are written, so UlozInfoPol ignores these writes instead of putting them
    // back into the table.
    showingMarks_ = true;
    for (int m = 1; m <= kMonths; ++m) {
        std::string text;
        if (any)
            text = Table1->FieldByName("D" + std::to_string(m))->AsBoolean() ? "Ano" : "Ne";
        InfoPol->SetCells(m - 1, 1, text);
    }
    showingMarks_ = false;
}

// Only edits of row 1 made by the user are stored.
void TRegularPaymentsWindow::UlozInfoPol(TObject*, int, int ARow, const std::string&)
{
    if (showingMarks_ || ARow != 1 || !Table1->Active())
        return;
    // Marks belong to a payment: with none in the grid there is nothing to mark.
    if (Table1->IsEmpty() && Table1->State() != dsInsert)
        return;
    // Puts the row into edit through the navigator, so this edit goes the same way as the
    // navigator's own button.
    if (Table1->State() != dsEdit && Table1->State() != dsInsert)
        Nav->BtnClick(nbEdit);
    // All twelve marks are rewritten: a cell counts as marked only when it reads "ano" in any
    // case, and anything else, e.g. "x" or "ano " with a trailing space, clears the mark.
    for (int m = 1; m <= kMonths; ++m)
        Table1->FieldByName("D" + std::to_string(m))->SetAsBoolean(UpperCase(InfoPol->Cells(m - 1, 1)) == "ANO");
}

void TRegularPaymentsWindow::FormDestroy(TObject*)
{
    // EAbort is swallowed silently and other exceptions are shown as a warning; either way the
    // table is closed afterwards.
    try {
        PostPending();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        Tell(e.Message());
    }
    if (Table1)
        Table1->Close();
}

// Registers every component and field class used by this window.
void RegisterRegularPaymentsClasses()
{
    RegisterClasses({TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TZKVButton::StaticClass(),
                     TComboBox::StaticClass(), TPanel::StaticClass(), TStringGrid::StaticClass(),
                     TDBGrid::StaticClass(), TTable::StaticClass(), TDataSource::StaticClass(),
                     TStringField::StaticClass(), TDateField::StaticClass(), TCurrencyField::StaticClass(),
                     TBooleanField::StaticClass(), TZKVDBNavigator::StaticClass(), TZKVCommandLabel::StaticClass(),
                     TLxGradientCaption::StaticClass()});
}

// Makes the class known under the name "TForm17".
IMPLEMENT_CLASS_AS(TRegularPaymentsWindow, "TForm17")
