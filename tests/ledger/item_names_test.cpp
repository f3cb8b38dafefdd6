// Item names of the record groups: the main window's places filled at start with names or placeholders,
// names that menus would misread, and the editor renaming one group's places while the user types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ledger/item_names_module.h"
#include "ledger/item_names_window.h"
#include "platform/controls/menus.h"
#include "platform/db/dbctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/winapi.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/gui_test_support.h"

namespace {

using TValues = std::vector<std::pair<std::string, std::string>>;

// Replaces the rows of an item names table with one row holding Values (none: an empty table).
void SetItemNames(const std::string& Folder, const std::string& File, const TValues& Values, bool KeepRow = true)
{
    // Every existing row is deleted first, so the table ends with exactly one row, or none when
    // KeepRow is false. Empty Values with KeepRow true leaves one row whose fields are all blank.
    TTable t(nullptr);
    t.SetDatabaseName(Folder);
    t.SetTableName(File);
    t.Open();
    while (!t.IsEmpty())
        t.Delete();
    if (KeepRow) {
        t.Append();
        for (const auto& [field, value] : Values)
            t.FieldByName(field)->SetAsString(value);
        t.Post();
    }
    t.Close();
}

// Rows is set even for an empty table, and then the returned list is empty. Only the three fields
// the tests check are read.
TValues ReadItemNames(const std::string& Folder, const std::string& File, int* Rows)
{
    TTable t(nullptr);
    t.SetDatabaseName(Folder);
    t.SetTableName(File);
    t.Open();
    *Rows = t.RecordCount();
    TValues v;
    if (!t.IsEmpty())
        for (const char* f : {"St 0", "String 3", "String 80"})
            v.emplace_back(f, t.FieldByName(f)->AsString());
    return v;
}

// The text a menu shows for a caption: "&&" is a "&", a single "&" only marks the access key.
std::string Shown(const std::string& Caption)
{
    // Each '&' is skipped and the next character is taken literally. So "&&Spoření" becomes
    // "&Spoření", a single "&S" becomes "S", and a lone trailing '&' is dropped by the break.
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && ++i == Caption.size())
            break;
        out += Caption[i];
    }
    // Trailing blanks are not seen.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Replaces the edit's text by typing, as the user would: select all, then the characters (none: backspace).
void Type(TDBEdit* Edit, const std::wstring& Text)
{
    // Selecting everything first makes the first typed character replace the old text.
    SendMessageW(Edit->Handle(), EM_SETSEL, 0, -1);
    if (Text.empty())
        SendMessageW(Edit->Handle(), WM_CHAR, VK_BACK, 1);
    for (wchar_t c : Text)
        SendMessageW(Edit->Handle(), WM_CHAR, c, 1);
}

// The component may be a menu item or a control. Any other name records a failure and yields "",
// so the remaining checks still run.
std::string Caption(const TStarted& s, const std::string& Name)
{
    TComponent* c = s.Find(Name);
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        return item->Caption();
    if (auto* control = dynamic_cast<TControl*>(c))
        return control->Caption();
    ADD_FAILURE() << "no component " << Name;
    return {};
}

// The menu items of record ledger N of a group, in every family.
std::vector<std::string> LedgerItems(int Group, int N)
{
    // N is 1-based and must be 1 to 12. Group 1's menu names for these two families are taken from
    // the tables, and all the others are built from a prefix and N.
    static const char* const months1[12] = {"Leden4",   "nor2",   "Bezen2", "Duben4", "Kvten2",    "erven2",
                                            "ervenec2", "Srpen4", "Z2",     "jen2",   "Listopad4", "Prosinec4"};
    static const char* const months2[12] = {"Leden3",   "nor1",   "Bezen1", "Duben3", "Kvten1",    "erven1",
                                            "ervenec1", "Srpen3", "Z1",     "jen1",   "Listopad3", "Prosinec3"};
    const std::string n = std::to_string(N);
    if (Group == 1)
        return {"VlDt" + n, months1[N - 1], months2[N - 1], "S3D" + n, "U" + n, "ST" + n};
    return {"VlD" + n, "Sl" + n, "Kr" + n, "Sl3D" + n, "U2" + n, "S2T" + n};
}

// Group 1 has no row at all, and group 2 has a row without item 5. Both gaps must show the
// numbered placeholder, and a missing group name falls back to a full caption on menus and a short
// one on the button.
TEST(ItemNames, EmptyNamesShowThePlaceholdersEverywhere)
{
    TWorkingFolder w("item-names-empty");
    SetItemNames(w.Path() + "/Data", "Položky1.db", {}, false);
    TValues group2 = {{"St 0", "Rodina"}, {"String 80", "Rodina"}};
    for (int n = 1; n <= 12; ++n)
        if (n != 5)
            group2.emplace_back("String " + std::to_string(n), "Účet " + std::to_string(n));
    SetItemNames(w.Path() + "/Data", "Položky2.db", group2);
    // Further rows change nothing.
    {
        // The second row sets the missing item 5, but the placeholder expected below for group 2's
        // item 5 shows that only the first row is read.
        TTable t(nullptr);
        t.SetDatabaseName(w.Path() + "/Data");
        t.SetTableName("Položky2.db");
        t.Open();
        t.Append();
        t.FieldByName("String 5")->SetAsString("Druhý řádek");
        t.Post();
    }

    TStarted s;
    const std::vector<std::pair<std::string, std::string>> places = {
        {"VlDt0", "Skupina databáze 1"},
        {"ST", "Skupina databáze 1"},
        {"ZKVButton4", "Skupina dat. 1"},
        {"VlD0", "Rodina"},
        {"S2T", "Rodina"},
        {"ZKVButton9", "Rodina"},
    };
    for (const auto& [name, caption] : places)
        EXPECT_EQ(Caption(s, name), caption) << name;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("ledger " + std::to_string(n));
        // For n = 5 this is "5. --------------------".
        const std::string placeholder = std::to_string(n) + ". --------------------";
        for (const std::string& item : LedgerItems(1, n))
            EXPECT_EQ(Caption(s, item), placeholder) << item;
        for (const std::string& item : LedgerItems(2, n))
            EXPECT_EQ(Caption(s, item), n == 5 ? placeholder : "Účet " + std::to_string(n)) << item;
    }
    // Names takes a 0-based group and Items a 0-based item, so Items[4] is item 5.
    EXPECT_EQ(DataModule12->Names(0).Items[4], "5. --------------------");
    EXPECT_EQ(DataModule12->Names(1).Items[4], "5. --------------------");
    EXPECT_EQ(DataModule12->Names(1).Group, "Rodina");
}

// A '&' is doubled in the caption so the menu shows it literally. A lone "-" gets a trailing blank
// so it is not drawn as a separator line, while "--" stays as it is. Shown must recover the typed
// name from each caption.
TEST(ItemNames, NamesMenusWouldMisreadAreShownAsTypedAndReadBackUnchanged)
{
    struct Case {
        std::string name;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"Účty & výdaje", "Účty && výdaje"}, {"&Spoření", "&&Spoření"}, {"-", "- "}, {"--", "--"},
        {"Žluťoučký kůň", "Žluťoučký kůň"},
    };
    TWorkingFolder w("item-names-special");
    TValues values;
    for (size_t i = 0; i < cases.size(); ++i)
        values.emplace_back("String " + std::to_string(i + 1), cases[i].name);
    values.emplace_back("St 0", "Dům & zahrada");
    SetItemNames(w.Path() + "/Data", "Položky1.db", values);

    TStarted s;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int n = static_cast<int>(i) + 1;
        for (const std::string& name : LedgerItems(1, n)) {
            TMenuItem* item = s.Item(name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->Caption(), cases[i].caption) << name;
            EXPECT_FALSE(item->IsLine()) << name;
            EXPECT_EQ(Shown(item->Caption()), cases[i].name) << name;
        }
        // The module keeps the name as typed, not the escaped caption.
        EXPECT_EQ(DataModule12->Names(0).Items[i], cases[i].name);
    }
    EXPECT_EQ(s.Item("VlDt0")->Caption(), "Dům && zahrada");
    EXPECT_EQ(DataModule12->Names(0).Group, "Dům & zahrada");
}

TEST(ItemNames, EditorRenamesTheGroupOfItsTableWhileTyping)
{
    TWorkingFolder w("item-names-editor");
    SetItemNames(w.Path() + "/Data", "Položky1.db", {{"St 0", "Domácnost"}, {"String 3", "Auto"}});
    SetItemNames(w.Path() + "/Data", "Položky2.db", {{"St 0", "Chata"}, {"String 3", "Dřevo"}});

    TStarted s;
    // Group 2, named with other letter case than on disk.
    DataModule12->Soubor("POLOŽKY2.DB");
    ASSERT_EQ(DataModule12->Group(), 1);
    TItemNamesWindow* f = NewForm<TItemNamesWindow>(nullptr);
    EXPECT_EQ(f->Caption(), "Jména položek záznamové databáze");
    EXPECT_EQ(f->Edit(3)->Text(), "Dřevo");

    // Typing alone updates every family's menu at once, before anything is saved, and leaves the
    // same item of the other group alone.
    Type(f->Edit(3), L"Dřevo & uhlí");
    for (const std::string& item : LedgerItems(2, 3))
        EXPECT_EQ(Caption(s, item), "Dřevo && uhlí") << item;
    for (const std::string& item : LedgerItems(1, 3))
        EXPECT_EQ(Caption(s, item), "Auto") << item;
    EXPECT_EQ(DataModule12->Names(1).Items[2], "Dřevo & uhlí");

    // Clearing the group name brings back group 2's placeholder caption and leaves group 1's name
    // as it was.
    Type(f->Edit(kGroupNameSlot), L"");
    EXPECT_EQ(Caption(s, "VlD0"), "Skupina databáze 2");
    EXPECT_EQ(Caption(s, "S2T"), "Skupina databáze 2");
    EXPECT_EQ(Caption(s, "VlDt0"), "Domácnost");
    // The button has its own slot, stored in String 80, not St 0. That is why group 1's button
    // keeps "Skupina dat. 1" even though its St 0 holds "Domácnost".
    Type(f->Edit(kButtonSlot), L"Chalupa");
    EXPECT_EQ(Caption(s, "ZKVButton9"), "Chalupa");
    EXPECT_EQ(Caption(s, "ZKVButton4"), "Skupina dat. 1");

    f->ZavritClick(f);
    f->Free();
    // The module's table is closed before a second table reads the same file from disk.
    DataModule12->Table1->Close();
    int rows = 0;
    // St 0 reads back empty, so the cleared group name was stored, not skipped.
    EXPECT_EQ(ReadItemNames(w.Path() + "/Data", "Položky2.db", &rows),
              (TValues{{"St 0", ""}, {"String 3", "Dřevo & uhlí"}, {"String 80", "Chalupa"}}));
    EXPECT_EQ(rows, 1);
}

// The editor says what it lists, and its fields are seen while empty: each flat edit's frame, printed as the window
// prints it, stands out from the window around it.
TEST(ItemNames, EditorShowsItsHeadingAndEveryEmptyField)
{
    TWorkingFolder w("item-names-look");
    SetItemNames(w.Path() + "/Data", "Položky1.db", {});
    TStarted s;
    DataModule12->Soubor("Položky1.db");
    TItemNamesWindow* f = NewForm<TItemNamesWindow>(nullptr);
    f->Show();
    int headings = 0;
    for (int i = 0; i < f->ControlCount(); ++i) {
        TControl* c = f->Controls(i);
        if (c->Visible() && c->Caption() == "Seznam jmén záznamových položek") {
            ++headings;
            // The heading must end above the group name field, the first of the edits.
            EXPECT_LT(c->Top() + c->Height(), f->Edit(kGroupNameSlot)->Top());
        }
    }
    EXPECT_EQ(headings, 1);

    // The window's colour is converted to RGB so it can fill the bitmap and be compared with
    // printed pixels.
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(f->Color()));
    for (int slot = 0; slot < 14; ++slot) {
        SCOPED_TRACE(slot);
        TDBEdit* e = f->Edit(slot);
        ASSERT_TRUE(e->Text().empty());
        if (e->Focused())
            continue; // the one being typed into shows its caret and its raised frame

        // The edit is printed into a memory bitmap that was first filled with the window colour. A
        // ring pixel the frame does not paint keeps that colour and fails the distance check.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, e->Width(), e->Height());
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT all{0, 0, e->Width(), e->Height()};
        HBRUSH face_ = CreateSolidBrush(face);
        FillRect(dc, &all, face_);
        DeleteObject(face_);
        // PRF_NONCLIENT asks only for the frame, not the text area.
        SendMessageW(e->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
        // The outermost ring, along each side.
        for (const POINT& p : {POINT{e->Width() / 2, 0}, POINT{e->Width() / 2, e->Height() - 1},
                               POINT{0, e->Height() / 2}, POINT{e->Width() - 1, e->Height() / 2}})
            EXPECT_GE(ColourDistance(GetPixel(dc, p.x, p.y), face), 40) << p.x << "," << p.y;
        // The bitmap is deselected before it is deleted, as GDI requires.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    f->Free();
}

// Here the table starts with no row, so the first typed character must create one.
TEST(ItemNames, TypingIntoAnEmptyTableCreatesTheRowKeptWhenTheEditorIsDestroyed)
{
    TWorkingFolder w("item-names-new-row");
    SetItemNames(w.Path() + "/Data", "Položky1.db", {}, false);

    TStarted s;
    DataModule12->Soubor("Položky1.db");
    TItemNamesWindow* f = NewForm<TItemNamesWindow>(nullptr);
    Type(f->Edit(3), L"Zahrada");
    EXPECT_EQ(Caption(s, "S3D3"), "Zahrada");
    // Destroyed without "Zavřít a uložit": the typed name is posted all the same.
    f->Free();
    // Closing the module's table before reading shows the row was posted to the file.
    DataModule12->Table1->Close();
    int rows = 0;
    EXPECT_EQ(ReadItemNames(w.Path() + "/Data", "Položky1.db", &rows),
              (TValues{{"St 0", ""}, {"String 3", "Zahrada"}, {"String 80", ""}}));
    EXPECT_EQ(rows, 1);
}

} // namespace
