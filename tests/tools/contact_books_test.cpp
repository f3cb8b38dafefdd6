// The telephone book, the area codes and the address book opened from the started program as the user opens
// them: what their lists show, how their search controls look, and what their editors write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/lx/lx_switch.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/strings.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/working_folder.h"

namespace {

// Window captions. The scripted user finds each window by its caption, so these must match
// exactly.
constexpr const char* PhoneBook = "Databáze telefonního seznamu";
constexpr const char* PhoneEditor = "Upravení/Přidání telefonního záznamu";
constexpr const char* AreaCodes = "Předvolby telefonních čísel pro Českou Republiku";
constexpr const char* AddressBook = "Adresy";
constexpr const char* AddressEditor = "Editor Adres";

// Finds a named component of the form and casts it to T. A missing name or a wrong type records a
// failure naming it and yields nullptr.
template <class T>
T* Part(TCustomForm* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

// Counts the records in the table file on disk, apart from any dataset the program holds open.
int StoredRows(const std::filesystem::path& File)
{
    return TParadoxTable(File.string()).RecordCount();
}

// Reads the WS_VSCROLL bit of the control's window style.
bool ShowsVerticalScrollBar(TWinControl* Control)
{
    return (GetWindowLongW(Control->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
}

// Rows written by an earlier run, before the program starts.
void WriteContacts(const char* Table, const std::vector<std::vector<std::pair<const char*, const char*>>>& Rows)
{
    TTable t(nullptr);
    t.SetDatabaseName("VlDB Data\\");
    t.SetTableName(Table);
    t.Open();
    for (const auto& row : Rows) {
        t.Append();
        for (const auto& [field, value] : row)
            t.FieldByName(field)->SetAsString(value);
        t.Post();
    }
    t.Close();
}

// A working folder laid out by the installer with the program's start-up modules and main window.
class ContactBooks : public ::testing::Test {
protected:
    // Clears the application's terminated state before each test.
    void SetUp() override { Application()->ResetTerminated(); }
    // started_ lets TearDown free the start-up modules only when this test created them. A test
    // that frees them itself clears the flag.
    void Start()
    {
        CreateStartUpModules(nullptr);
        started_ = true;
    }
    void TearDown() override
    {
        if (started_)
            FreeStartUpModules();
    }
    // Runs the main window's menu command; the user's script acts on the windows it opens.
    void Command(const char* Item)
    {
        // The scripted steps have to be queued before this call, because the windows it opens are
        // handled while Click runs. Each test checks user.Done() only once Click has returned.
        auto* item = dynamic_cast<TMenuItem*>(Hlavni_Formular->FindComponent(Item));
        ASSERT_NE(item, nullptr) << Item;
        item->Click();
    }
    // Path of a table file in the scratch working folder.
    std::filesystem::path File(const char* Name) const { return folder_.Path() / "VlDb Data" / Name; }

    TScratchWorkingFolder folder_{"kasomat-contact-books"};
    bool started_ = false;
};

TEST_F(ContactBooks, PhoneBookListsEveryContactOfAnEarlierRun)
{
    // Three short rows. Together with the title row they fit the grid without a scroll bar.
    WriteContacts("TelSez.DB", {{{"Prijmeni", "Novák Jan"}, {"Telefon", "24811111"}},
                                {{"Prijmeni", "Dvořák Petr"}, {"Telefon", "0243"}},
                                {{"Prijmeni", "Čermák Aleš"}, {"Telefon", "6352121"}}});
    Start();
    int rows = 0;
    bool scrollBar = true;
    TScriptedUser user;
    user.Act(PhoneBook,
             [&](TCustomForm* f) {
                 auto* grid = Part<TDBGrid>(f, "DBGrid1");
                 // RowCount includes the title row, hence the subtraction of one.
                 rows = grid->RowCount() - 1;
                 scrollBar = ShowsVerticalScrollBar(grid);
             })
        .ClickButton(PhoneBook, "Zavřít ");
    Command("Telefonnseznam1");
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(scrollBar);
}

// A search that leaves one row shows it without a scroll bar; an empty table shows no selected blank row.
TEST_F(ContactBooks, AreaCodesShowNoScrollBarForOneFoundRowAndNoSelectionWhenEmpty)
{
    Start();
    // Counts the grid's client pixels drawn in the highlight colour. A count of 0 means no
    // selected blank row is painted over the empty table.
    COLORREF highlight = static_cast<COLORREF>(ColorToRGB(clHighlight));
    int highlighted = -1;
    bool emptyScrollBar = true;
    TScriptedUser user;
    user.Act(AreaCodes,
             [&](TCustomForm* f) {
                 auto* grid = Part<TDBGrid>(f, "DBGrid1");
                 // An ASSERT inside the lambda leaves only the lambda, not the test.
                 ASSERT_TRUE(Part<TDBGrid>(f, "DBGrid1")->DataSource()->DataSet()->IsEmpty());
                 Snapshot shot(grid);
                 highlighted = shot.Count(Rect(0, 0, grid->ClientWidth(), grid->ClientHeight()), highlight);
                 emptyScrollBar = ShowsVerticalScrollBar(grid);
             })
        .ClickButton(AreaCodes, "Zavřít ");
    Command("PedvolbyvR1");
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(highlighted, 0);
    EXPECT_FALSE(emptyScrollBar);

    // The modules are freed and started again so that the rows written now are in the table when
    // the program opens it.
    FreeStartUpModules();
    started_ = false;
    WriteContacts("Predvlby.db", {{{"Mesto", "Praha"}, {"Predvolba", "02"}},
                                  {{"Mesto", "Brno"}, {"Predvolba", "05"}},
                                  {{"Mesto", "Plzeň"}, {"Predvolba", "019"}}});
    Start();
    int found = 0;
    bool foundScrollBar = true;
    TScriptedUser search;
    search
        .Act(AreaCodes,
             [&](TCustomForm* f) {
                 // The checkbox turns the search on, and "Br" begins only "Brno" among the three
                 // towns.
                 Part<TZKVCheckbox>(f, "CheckBox1")->SetChecked(true);
                 Part<TEdit>(f, "Edit1")->SetText("Br");
             })
        .ClickButton(AreaCodes, "Hledat")
        .Act(AreaCodes,
             [&](TCustomForm* f) {
                 auto* grid = Part<TDBGrid>(f, "DBGrid1");
                 found = grid->RowCount() - 1;
                 foundScrollBar = ShowsVerticalScrollBar(grid);
             })
        .ClickButton(AreaCodes, "Zavřít ");
    Command("PedvolbyvR1");
    EXPECT_TRUE(search.Done());
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(foundScrollBar);
}

// The search choices read as radio buttons (a whole outline, a dot only in the checked one), and the search edit,
// disabled while the switch is off, looks it.
TEST_F(ContactBooks, PhoneBookSearchControlsLookWhatTheyAre)
{
    Start();
    TScriptedUser user;
    user.Act(PhoneBook,
             [&](TCustomForm* f) {
                 // RadioMarkFault returns an empty string when the outline and the dot match the
                 // button's height and checked state.
                 for (const char* name : {"RadioButton1", "RadioButton2"}) {
                     SCOPED_TRACE(name);
                     auto* rb = Part<TZKVRadiobutton>(f, name);
                     Snapshot shot(rb);
                     EXPECT_EQ(RadioMarkFault(shot, rb->Height(), rb->Checked()), "");
                 }
                 auto* edit = Part<TEdit>(f, "Edit1");
                 auto* on = Part<TLxSwitch>(f, "LxSwitch1");
                 ASSERT_FALSE(edit->Enabled());
                 // A point near the edit's right edge at mid-height. Its colour is compared
                 // between the disabled and the enabled edit, and a distance of at least 12 counts
                 // as looking different.
                 const int x = edit->ClientWidth() - 3, y = edit->ClientHeight() / 2;
                 const COLORREF disabled = Snapshot(edit).At(x, y);
                 on->SetStateOn(true);
                 ASSERT_TRUE(edit->Enabled());
                 const COLORREF enabled = Snapshot(edit).At(x, y);
                 // The switch is turned back off, leaving the edit disabled as the window opened
                 // it.
                 on->SetStateOn(false);
                 EXPECT_GE(ColourDistance(disabled, enabled), 12);
             })
        .ClickButton(PhoneBook, "Zavřít ");
    Command("Telefonnseznam1");
    EXPECT_TRUE(user.Done());
}

// "Přidat" and then the save button, or the window's going, with nothing typed (or a text typed and taken back)
// writes no blank record; a record with a text is written.
TEST_F(ContactBooks, EditorsWriteNoEmptyNewRecord)
{
    Start();
    struct Case {
        const char* name;
        const char* book;
        const char* command;
        const char* upravit;
        const char* zavrit;
        const char* editor;
        const char* save;
        const char* table;
        // Runs on the editor after "Přidat" and before it is saved or closed.
        std::function<void(TCustomForm*)> act; // after "Přidat", before the editor goes
        bool closeBox; // the editor goes by its close box, not the save button
        int written;
    };
    auto nothing = [](TCustomForm*) {};
    // The first field, taken with the mouse as the user takes it.
    auto first = [](TCustomForm* f) {
        auto* e = dynamic_cast<TWinControl*>(f->FindComponent("DBEdit1"));
        if (e)
            e->SetFocus();
        return e;
    };
    // Types "xy" as WM_CHAR messages, then two backspaces, which leave the field empty again.
    auto typedAndErased = [first](TCustomForm* f) {
        TWinControl* e = first(f);
        ASSERT_NE(e, nullptr);
        for (wchar_t c : std::wstring(L"xy"))
            SendMessageW(e->Handle(), WM_CHAR, c, 1);
        SendMessageW(e->Handle(), WM_CHAR, VK_BACK, 1);
        SendMessageW(e->Handle(), WM_CHAR, VK_BACK, 1);
    };
    // Types one character and then presses Esc in the same field.
    auto escape = [first](TCustomForm* f) {
        TWinControl* e = first(f);
        ASSERT_NE(e, nullptr);
        SendMessageW(e->Handle(), WM_CHAR, L'x', 1);
        SimulateKey(e, VK_ESCAPE);
    };
    // Sets the field behind DBEdit1 through its dataset rather than by typing. This is the one
    // case expected to write a row.
    auto named = [](TCustomForm* f) {
        auto* e = dynamic_cast<TDBEdit*>(f->FindComponent("DBEdit1"));
        ASSERT_NE(e, nullptr);
        e->DataSource()->DataSet()->FieldByName(e->DataField())->SetAsString("Nová Eva");
    };
    const Case cases[] = {
        {"phone, OK", PhoneBook, "Telefonnseznam1", "Upravit ", "Zavřít ", PhoneEditor, "OK ", "TelSez.DB", nothing,
         false, 0},
        {"phone, typed and erased", PhoneBook, "Telefonnseznam1", "Upravit ", "Zavřít ", PhoneEditor, "OK ",
         "TelSez.DB", typedAndErased, false, 0},
        {"phone, Esc", PhoneBook, "Telefonnseznam1", "Upravit ", "Zavřít ", PhoneEditor, "OK ", "TelSez.DB", escape,
         false, 0},
        {"phone, close box", PhoneBook, "Telefonnseznam1", "Upravit ", "Zavřít ", PhoneEditor, "OK ", "TelSez.DB",
         nothing, true, 0},
        {"phone, a name", PhoneBook, "Telefonnseznam1", "Upravit ", "Zavřít ", PhoneEditor, "OK ", "TelSez.DB", named,
         false, 1},
        {"address, Uložit", AddressBook, "Adresy2", "Upravit záznamy ", "Zavřít okno ", AddressEditor, "Uložit ",
         "Adresy.db", nothing, false, 0},
        {"address, typed and erased", AddressBook, "Adresy2", "Upravit záznamy ", "Zavřít okno ", AddressEditor,
         "Uložit ", "Adresy.db", typedAndErased, false, 0},
        {"address, close box", AddressBook, "Adresy2", "Upravit záznamy ", "Zavřít okno ", AddressEditor, "Uložit ",
         "Adresy.db", nothing, true, 0},
    };
    // Each case compares the rows on disk before and after, so rows from earlier cases do not
    // matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = StoredRows(File(c.table));
        TScriptedUser user;
        // Opens the editor from the book, adds a record, and then runs the case's action.
        user.ClickButton(c.book, c.upravit).ClickButton(c.editor, "Přidat").Act(c.editor, c.act);
        if (c.closeBox)
            user.Act(c.editor, [](TCustomForm* f) { PostMessageW(f->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
        else
            user.ClickButton(c.editor, c.save);
        user.ClickButton(c.book, c.zavrit);
        Command(c.command);
        EXPECT_TRUE(user.Done());
        // Each window the script met but did not expect is reported as a failure.
        for (const auto& u : user.Unexpected())
            ADD_FAILURE() << u;
        EXPECT_EQ(StoredRows(File(c.table)), before + c.written);
    }
}

} // namespace
