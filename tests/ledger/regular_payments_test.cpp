// The regular payments editor over a working folder made by the installer, with today fixed: the expired
// list over the three tables, adding, editing and deleting in each group chosen by position, the marks of
// the months, and the row kept across posts and questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/item_names_module.h"
#include "ledger/regular_payments.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/grids/string_grid.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"

namespace {

const TDateTime kToday = EncodeDate(2026, 6, 15);

struct TPayment {
    std::string name;
    TDateTime start; // 0: empty
    TDateTime end; // 0: empty
    double amount;
};

void SetGroupName(const std::string& File, const std::string& Name)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(File);
    t.Open();
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    t.FieldByName("St 0")->SetAsString(Name);
    t.Post();
}

void AddPayments(int Group, const std::vector<TPayment>& Payments)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(RegularPaymentsTable(Group));
    t.Open();
    for (const TPayment& p : Payments) {
        t.Append();
        t.FieldByName("Nazev-Pl")->SetAsString(p.name);
        if (p.start != 0)
            t.FieldByName("P-Datum")->SetAsDateTime(p.start);
        if (p.end != 0)
            t.FieldByName("K-Datum")->SetAsDateTime(p.end);
        t.FieldByName("Castka")->SetAsFloat(p.amount);
        t.Post();
    }
}

// "name amount" of every payment of a group's table, as the file holds them.
std::vector<std::string> Stored(int Group)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(RegularPaymentsTable(Group));
    t.Open();
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next())
        out.push_back(t.FieldByName("Nazev-Pl")->AsString() + " " + t.FieldByName("Castka")->AsString());
    return out;
}

// The text of a payment's amount field, as the grid and the list show it.
// Czech amounts group their digits with the no-break space: "-4 321" is written "-4_321" here.
std::string Nbsp(const std::string& Text)
{
    return StringReplace(Text, "_", "\u00A0", rfReplaceAll);
}

std::string AmountText(int Group, int Row)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(RegularPaymentsTable(Group));
    t.Open();
    t.SetRecNo(Row);
    return t.FieldByName("Castka")->DisplayText();
}

std::vector<std::vector<std::string>> Listed(TStringGrid* List)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < List->RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < List->ColCount(); ++c)
            row.push_back(List->Cells(c, r));
        rows.push_back(row);
    }
    return rows;
}

class RegularPayments : public ::testing::Test {
protected:
    // Group names are set before the start-up modules read them.
    void Start(const std::string& Group1, const std::string& Group2)
    {
        SetGroupName("Položky1.db", Group1);
        SetGroupName("Položky2.db", Group2);
        started = std::make_unique<TStarted>();
    }
    TRegularPaymentsWindow* Open()
    {
        form = NewForm<TRegularPaymentsWindow>(nullptr);
        return form;
    }
    // The user picks entry Index of the group choice.
    void Choose(int Index)
    {
        form->JmDat->SetItemIndex(Index);
        form->JmDat->OnChange(form->JmDat);
    }
    void TearDown() override
    {
        if (form)
            form->Free();
        started.reset();
    }

    TWorkingFolder folder{"regular-payments"};
    FakeClock clock{kToday + 0.5};
    ScopedClock useClock{clock};
    std::unique_ptr<TStarted> started;
    TRegularPaymentsWindow* form = nullptr;
};

TEST_F(RegularPayments, TheExpiredListCoversAllThreeTablesAndAnEmptyEndDateNeverExpires)
{
    const TDateTime start = EncodeDate(2026, 1, 1);
    AddPayments(1, {{"Nájem", start, kToday - 1, -8000},
                    {"Internet", start, kToday, -500},
                    {"Bez konce", start, 0, -100},
                    {"Budoucí", start, kToday + 30, -50}});
    AddPayments(2, {{"Pojistka", start, EncodeDate(2026, 3, 31), -1200}});
    AddPayments(3, {{"Kroužek", 0, kToday - 1, -300}});
    Start("Dům & zahrada", "Rodina");
    Open()->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->VypPl->RowCount() == 4; }));

    auto row = [](const std::string& group, TDateTime start, TDateTime end, const std::string& name,
                  const std::string& amount) {
        return std::vector<std::string>{group, start != 0 ? DateToStr(start) : "", DateToStr(end), name, amount};
    };
    EXPECT_EQ(Listed(form->VypPl),
              (std::vector<std::vector<std::string>>{
                  row("Měsíční", start, kToday - 1, "Nájem", AmountText(1, 1)),
                  row("Dům & zahrada", start, EncodeDate(2026, 3, 31), "Pojistka", AmountText(2, 1)),
                  row("Rodina", 0, kToday - 1, "Kroužek", AmountText(3, 1))}));
    EXPECT_EQ(AmountText(1, 1), Nbsp("-8_000,00 Kč")); // as the grid above shows it
    EXPECT_EQ(form->Table1->TableName(), "PravPl1.db");
    // The choice shows the names as the user wrote them, "&" and all.
    EXPECT_EQ(form->JmDat->Items()->Strings(1), "Dům & zahrada");

    // A day later "Internet" has expired too; "Bez konce" never does.
    clock.SetNow(kToday + 1.5);
    form->ZkontrolujClick(nullptr);
    EXPECT_EQ(form->VypPl->RowCount(), 5);
    EXPECT_EQ(form->VypPl->Cells(3, 2), "Internet");
    for (int r = 1; r < form->VypPl->RowCount(); ++r)
        EXPECT_NE(form->VypPl->Cells(3, r), "Bez konce");
}

// With nothing expired the list shows its heads and no selected blank row.
TEST_F(RegularPayments, AnEmptyExpiredListShowsNoSelection)
{
    AddPayments(1, {{"Nájem", EncodeDate(2026, 1, 1), kToday + 30, -8000}});
    Start("Domácnost", "Chata");
    Open()->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->Table1->Active(); }));
    ASSERT_EQ(form->VypPl->RowCount(), 2);
    ASSERT_EQ(form->VypPl->Cells(3, 1), "");
    Snapshot shot(form->VypPl);
    const TRect row = form->VypPl->CellRect(0, 1);
    EXPECT_EQ(shot.Count(Rect(0, row.Top, form->VypPl->ClientWidth(), row.Bottom),
                         static_cast<COLORREF>(ColorToRGB(clHighlight))),
              0);
}

TEST_F(RegularPayments, AddEditAndDeleteInEachGroupChosenByPositionEvenWhenTwoGroupsShareAName)
{
    Start("Rodina", "Rodina");
    Open()->Show();
    for (int group = 1; group <= 3; ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        Choose(group - 1);
        ASSERT_EQ(form->Table1->TableName(), RegularPaymentsTable(group));
        TTable* t = form->Table1;
        for (const char* name : {"Nájem", "Elektřina", "Pojistka"}) {
            t->Append();
            t->FieldByName("Nazev-Pl")->SetAsString(name);
            t->FieldByName("Castka")->SetAsFloat(-100 * group);
            t->Post();
        }
        t->First();
        t->Next();
        t->Edit();
        t->FieldByName("Castka")->SetAsFloat(-1500);
        t->Post();

        TScriptedUser user;
        user.ClickButton("Smazat ?", "Ano");
        form->SmazatClick(nullptr);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        const std::string amount = std::to_string(-100 * group);
        EXPECT_EQ(Stored(group), (std::vector<std::string>{"Nájem " + amount, "Pojistka " + amount}));
        // Back from the question the grid still shows the chosen table.
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(form->Table1->TableName(), RegularPaymentsTable(group));
        EXPECT_EQ(form->JmDat->ItemIndex(), group - 1);
    }
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"Nájem -100", "Pojistka -100"}));
    EXPECT_EQ(Stored(2), (std::vector<std::string>{"Nájem -200", "Pojistka -200"}));
}

TEST_F(RegularPayments, DeclinedOrClosedQuestionsKeepThePaymentAndAnEmptyTableAsksNothing)
{
    AddPayments(3, {{"Kroužek", 0, 0, -300}});
    Start("Domácnost", "Rodina");
    Open()->Show();
    form->SmazatClick(nullptr); // PravPl1.db is empty: nothing to ask about
    Choose(2);
    {
        TScriptedUser user;
        user.ClickButton("Smazat ?", "Ne");
        user.SetModalResult("Smazat ?", mrCancel);
        form->SmazatClick(nullptr);
        form->SmazatClick(nullptr);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }
    EXPECT_EQ(Stored(3), std::vector<std::string>{"Kroužek -300"});
    EXPECT_EQ(form->Table1->TableName(), "PravPl3.db");
}

TEST_F(RegularPayments, APostKeepsTheRowAndRelistsTheExpiredPayments)
{
    AddPayments(1, {{"Nájem", 0, kToday + 10, -8000}, {"Internet", 0, kToday + 10, -500}, {"Plyn", 0, 0, -900}});
    Start("Domácnost", "Rodina");
    Open()->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->Table1->Active(); }));
    form->Table1->SetRecNo(2);
    form->Table1->Edit();
    form->Table1->FieldByName("K-Datum")->SetAsDateTime(kToday - 1);
    form->Table1->Post();
    EXPECT_EQ(form->Table1->RecNo(), 2);
    EXPECT_EQ(form->Table1->FieldByName("Nazev-Pl")->AsString(), "Internet");
    EXPECT_EQ(form->VypPl->Cells(3, 1), "Internet");

    // A change of group posts the edit first, into the table it was made in.
    form->Table1->Edit();
    form->Table1->FieldByName("Castka")->SetAsFloat(-550);
    Choose(1);
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"Nájem -8000", "Internet -550", "Plyn -900"}));

    // An edit that cannot be posted keeps both the table and the choice where the edit belongs.
    Choose(0);
    form->Table1->Edit();
    form->Table1->FieldByName("Castka")->SetAsFloat(-1);
    form->Table1->BeforePost = [](TDataSet*) { throw EDatabaseError("refused"); };
    EXPECT_THROW(Choose(2), EDatabaseError);
    EXPECT_EQ(form->JmDat->ItemIndex(), 0);
    EXPECT_EQ(form->Table1->TableName(), "PravPl1.db");
    EXPECT_EQ(form->Table1->State(), dsEdit);
    form->Table1->BeforePost = nullptr;
    form->Table1->Cancel();
}

// A payment typed in as the user types it right after opening the editor: the keys go into the grid's first cell
// and on from there, so each value lands in its own column; Esc drops the new row the grid opened below it, and
// a second Esc closes the editor as "Zavřít" does.
TEST_F(RegularPayments, APaymentTypedFromTheKeyboardLandsInItsColumns)
{
    Start("Domácnost", "Rodina");
    Open();
    TScriptedUser user;
    user.Act("Pravidelné platby", [](TCustomForm* f) {
        ASSERT_TRUE(BringForward(f->Handle()));
        TypeKeys("1.12.2026");
        PressKeys({VK_TAB});
        TypeKeys("31.12.2027");
        PressKeys({VK_TAB});
        PressKeys({VK_F2});
        TypeKeys("Nájem");
        PressKeys({VK_TAB});
        TypeKeys("-1000");
        PressKeys({VK_DOWN}); // posts the payment and opens a new row below it
        PressKeys({VK_ESCAPE}); // drops the new row
        PressKeys({VK_ESCAPE});
        if (f->ModalResult() == mrNone) {
            ADD_FAILURE() << "Esc left the editor open";
            f->SetModalResult(mrCancel);
        }
    });
    form->ShowModal();
    EXPECT_TRUE(user.Done());
    for (const std::string& u : user.Unexpected())
        ADD_FAILURE() << u;
    for (const auto& [caption, text] : user.MessageBoxes())
        ADD_FAILURE() << caption << ": " << text;
    EXPECT_EQ(Stored(1), std::vector<std::string>{"Nájem -1000"});
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(RegularPaymentsTable(1));
    t.Open();
    ASSERT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.FieldByName("P-Datum")->AsDateTime(), EncodeDate(2026, 12, 1));
    EXPECT_EQ(t.FieldByName("K-Datum")->AsDateTime(), EncodeDate(2027, 12, 31));
}

TEST_F(RegularPayments, TheMarksShowAndSetTheInsertedFlagsOfTheCurrentPayment)
{
    AddPayments(1, {{"Nájem", 0, 0, -8000}, {"Internet", 0, 0, -500}});
    {
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("PravPl1.db");
        t.Open();
        t.Last();
        t.Edit();
        t.FieldByName("D2")->SetAsBoolean(true);
        t.Post();
    }
    Start("Domácnost", "Rodina");
    Open();
    EXPECT_EQ(form->InfoPol->Cells(0, 0), "Dat. 1");
    EXPECT_EQ(form->InfoPol->Cells(11, 0), "Dat. 12");
    EXPECT_EQ(form->InfoPol->Cells(1, 1), "Ne");
    form->Table1->Last();
    EXPECT_EQ(form->InfoPol->Cells(1, 1), "Ano");
    EXPECT_EQ(form->InfoPol->Cells(0, 1), "Ne");

    struct TCase {
        std::string typed;
        bool mark;
    };
    for (const TCase& c : std::vector<TCase>{
             {"ano", true}, {"ANO", true}, {"Ano", true}, {"ne", false}, {"x", false}, {"", false}, {" ano", false}}) {
        SCOPED_TRACE("'" + c.typed + "'");
        form->InfoPol->SetCells(2, 1, c.typed);
        form->UlozInfoPol(form->InfoPol, 2, 1, c.typed);
        EXPECT_EQ(form->Table1->State(), dsEdit);
        EXPECT_EQ(form->Table1->FieldByName("D3")->AsBoolean(), c.mark);
        EXPECT_TRUE(form->Table1->FieldByName("D2")->AsBoolean());
    }
    form->InfoPol->SetCells(2, 1, "Ano");
    form->UlozInfoPol(form->InfoPol, 2, 1, "Ano");
    form->ZavritClick(nullptr);
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName("PravPl1.db");
    t.Open();
    t.Last();
    EXPECT_TRUE(t.FieldByName("D3")->AsBoolean());
    EXPECT_TRUE(t.FieldByName("D2")->AsBoolean());
    t.First();
    EXPECT_FALSE(t.FieldByName("D3")->AsBoolean());
}

} // namespace

namespace {

// The pixels Text takes in Font.
int TextWidthIn(TFont* Font, const std::string& Text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    const std::wstring text = Utf8ToUtf16(Text);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

} // namespace

TEST_F(RegularPayments, AmountsAreShownWholeWithTheirSign)
{
    const TDateTime start = EncodeDate(2026, 1, 1);
    AddPayments(1, {{"Nájem", start, kToday + 100, -12500},
                    {"Splátka", start, kToday - 10, -9876543.21},
                    {"Hypotéka", start, 0, -123456789.12}});
    Start("Domácnost", "Chata");
    Open()->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->Table1->Active() && form->VypPl->RowCount() == 2; }));
    TDBGrid* grid = form->Grid;
    int amountCol = -1;
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        if (grid->Columns()->Items(i)->FieldName() == "Castka")
            amountCol = i + grid->IndicatorOffset();
    ASSERT_GT(amountCol, 0);

    // The user types an amount into the first payment's amount cell and leaves the row.
    grid->SetFocus();
    for (int i = 1; i < amountCol; ++i)
        SimulateKey(grid, VK_RIGHT);
    for (wchar_t ch : std::wstring(L"-4321987,65")) {
        TWinControl* target = TWinControl::FindOwnControl(GetFocus());
        PostMessageW((target ? target : grid)->Handle(), WM_CHAR, ch, 1);
        Application()->ProcessMessages();
    }
    SimulateKey(TWinControl::FindOwnControl(GetFocus()), VK_DOWN);
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(Stored(1).front(), "Nájem -4321987,65");

    // What the grid shows for each payment fits its cell (5 pixels kept beside the text), the largest one by
    // widening the column as it is drawn; any amount up to millions fits from the start.
    UpdateWindow(grid->Handle());
    PumpUntil([] { return false; }, 300);
    const TRect cell = grid->CellRect(amountCol, 1);
    TColumn* column = grid->Columns()->Items(amountCol - grid->IndicatorOffset());
    for (const char* shown : {"-4_321_987,65 Kč", "-9_876_543,21 Kč", "-123_456_789,12 Kč"}) {
        const std::string text = Nbsp(shown);
        SCOPED_TRACE(text);
        EXPECT_LE(TextWidthIn(column->Font(), text) + 5, cell.Width());
    }
    form->Table1->First();
    EXPECT_EQ(form->Table1->FieldByName("Castka")->DisplayText(), Nbsp("-4_321_987,65 Kč"));
    EXPECT_LE(TextWidthIn(column->Font(), Nbsp("-9_999_999,99 Kč")) + 5, form->Grid->ColWidths(amountCol));

    // The expired list: its amount column holds the listed amount and lies inside the list.
    ASSERT_EQ(form->VypPl->Cells(4, 1), AmountText(1, 2));
    const TRect listed = form->VypPl->CellRect(4, 1);
    EXPECT_LE(TextWidthIn(form->VypPl->Font(), form->VypPl->Cells(4, 1)) + 4, listed.Width());
    EXPECT_LE(listed.Right, form->VypPl->ClientWidth());
}
