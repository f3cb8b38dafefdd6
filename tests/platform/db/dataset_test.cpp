// The dataset over a ledger table: totals with and without the record filter, bookmarks, implicit posts,
// positional inserts, error events, messages, grouped writes and the links' windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "db_test_support.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/file_bytes.h"

using ::testing::HasSubstr;

namespace {

// Fixture for the ledger tests. Each test gets a fresh four-row ledger file in a scratch folder
// and a closed table named Table1 that points at it. Tests open the table themselves, so they can
// set events, filters or an index first.
class LedgerTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each row is text, amount (Castka), hidden amount (Cena) and the short number (Kratky -
        // Short). The file order is Nájem, Výplata, Elektřina, Dárek. The tests below assume this
        // order and these numbers.
        MakeLedger(
            dir.File("Data/Leden.db"),
            {{"Nájem", -8000, 0, 1}, {"Výplata", 25000, -30, 2}, {"Elektřina", -1200.5, 0, 3}, {"Dárek", 500, 100, 4}});
        // The name Table1 is what the dataset's error messages start with, as in "Table1: Tabulka
        // není otevřená.".
        table = std::make_unique<TTable>(nullptr);
        table->SetName("Table1");
        table->SetDatabaseName(dir.Folder("Data"));
        table->SetTableName("Leden.db");
    }

    // The ledger total as the data module sums it: amounts, then hidden amounts, over the rows let through.
    double Total()
    {
        // Worked with the fixture rows: the amounts give -8000 + 25000 - 1200.5 + 500 = 16299.5
        // and the hidden amounts give -30 + 100 = 70, so the total is 16369.5. The walk leaves the
        // table at Eof, so a caller that must return to its row keeps a bookmark.
        double total = 0;
        // The two walks are bracketed by one disable/enable pair, so attached links are not told
        // of each row the walk passes.
        table->DisableControls();
        table->First();
        while (!table->Eof()) {
            total += table->FieldByName("Castka")->AsFloat();
            table->Next();
        }
        table->First();
        while (!table->Eof()) {
            total += table->FieldByName("Cena")->AsFloat();
            table->Next();
        }
        table->EnableControls();
        return total;
    }

    // Walks the rows the dataset lets through, in the dataset's order. It leaves the table at Eof.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (table->First(); !table->Eof(); table->Next())
            out.push_back(table->FieldByName("Text 80")->AsString());
        return out;
    }

    // Reads the file through its own read-only handle, so filter, index order, cached updates and
    // batches of the dataset do not apply. It returns what is written in physical order, reopened
    // on each call.
    std::vector<std::string> FileTexts()
    {
        TParadoxTable t(dir.File("Data/Leden.db"), TParadoxTable::TMode::ReadOnly);
        std::vector<std::string> out;
        for (int i = 0; i < t.RecordCount(); ++i)
            out.push_back(t.ReadField(i, t.FieldIndex("Text 80")).AsString());
        return out;
    }

    TDbScratch dir;
    std::unique_ptr<TTable> table;
};

// Sums the four rows, then two through the filter callback, then none, then four again. This shows
// that a changed callback answer needs Refresh, while switching the filter off does not.
TEST_F(LedgerTable, TotalOverAmountsAndHiddenAmountsWithTheFilterCallbackOnAndOff)
{
    table->Open();
    std::set<int> marked = {2, 4};
    bool flag = false;
    // While flag is false the callback leaves accept untouched, so every row passes even if
    // filtering is on.
    table->OnFilterRecord = [&](TDataSet* ds, bool& accept) {
        if (flag)
            accept = marked.count(ds->FieldByName("Kratky - Short")->AsInteger()) > 0;
    };
    // 16299.5 + 70 = 16369.5, as traced in Total.
    EXPECT_DOUBLE_EQ(Total(), -8000 + 25000 - 1200.5 + 500 - 30 + 100);
    EXPECT_EQ(table->RecordCount(), 4);

    flag = true;
    // Refresh is needed because the callback's answer changed while the table was open; setting
    // Filtered alone is followed by the Refresh here.
    table->SetFiltered(true);
    table->Refresh();
    // Rows 2 and 4 (Výplata, Dárek) pass: 25000 + 500 - 30 + 100 = 25570.
    EXPECT_DOUBLE_EQ(Total(), 25000 + 500 - 30 + 100);
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Výplata", "Dárek"}));

    // With the set emptied, no row passes. After Refresh the filtered dataset is empty and Total
    // sums nothing.
    marked.clear();
    table->Refresh();
    EXPECT_EQ(Total(), 0);
    EXPECT_TRUE(table->IsEmpty());

    flag = false;
    table->SetFiltered(false);
    // Switching the filter off brings all four rows back without a Refresh.
    EXPECT_EQ(table->RecordCount(), 4);
    // The format groups thousands with a no-break space and uses a decimal comma, so 16369.5 shows
    // as "16 369,50 Kč".
    EXPECT_EQ(FormatFloat("#,##0.00 Kč", Total()), "16\u00A0369,50 Kč");
}

// A bookmark taken on Elektřina must still find that row after writes elsewhere shift its position
// in the file, and after a filter renumbers the visible rows.
TEST_F(LedgerTable, BookmarkSurvivesPostsInsertsDeletesAndFilterChanges)
{
    table->Open();
    table->MoveBy(2); // Elektřina
    TBookmark mark = table->GetBookmark();
    ASSERT_TRUE(mark);

    table->First();
    table->Edit();
    table->FieldByName("Castka")->SetAsFloat(-7000);
    table->Post();
    // Insert goes before the current row, Nájem. After the following Post and the delete of the
    // last row the order is Nový, Nájem, Výplata, Elektřina.
    table->Insert(); // before Nájem: every row below moves down in the file
    table->FieldByName("Text 80")->SetAsString("Nový");
    table->Post();
    table->Last();
    table->Delete(); // Dárek

    table->GotoBookmark(mark);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    // Elektřina has moved from third to fourth, yet the bookmark still finds it.
    EXPECT_EQ(table->RecNo(), 4);

    // Only negative amounts pass: Nájem (-7000) and Elektřina (-1200.5). Nový has no amount set
    // and Výplata is positive, so Elektřina becomes visible row 2.
    table->OnFilterRecord = [](TDataSet* ds, bool& accept) { accept = ds->FieldByName("Castka")->AsFloat() < 0; };
    table->SetFiltered(true);
    EXPECT_TRUE(table->BookmarkValid(mark));
    table->GotoBookmark(mark);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    EXPECT_EQ(table->RecNo(), 2);

    TBookmark first;
    table->First();
    first = table->GetBookmark();
    // First is Nájem, which comes before Elektřina, so the comparison gives -1. Equal bookmarks
    // give 0.
    EXPECT_EQ(table->CompareBookmarks(first, mark), -1);
    EXPECT_EQ(table->CompareBookmarks(mark, mark), 0);
    table->GotoBookmark(mark);
    table->Delete();
    // Once its row is deleted the bookmark reports invalid, and jumping to it throws instead of
    // landing elsewhere.
    EXPECT_FALSE(table->BookmarkValid(mark));
    EXPECT_THROW(table->GotoBookmark(mark), EDatabaseError);
    // FreeBookmark releases the bookmark and leaves it null.
    table->FreeBookmark(first);
    EXPECT_TRUE(first.IsNull());
}

// An edited row is written when the dataset moves off it. An insert or edit left untouched is
// dropped without a post, and Close drops a pending edit.
TEST_F(LedgerTable, MovingOffAModifiedRowPostsItAndAnUnmodifiedInsertIsDropped)
{
    table->Open();
    table->Edit();
    table->FieldByName("Text 80")->SetAsString("Nájem za leden");
    table->Next(); // implicit post
    EXPECT_EQ(table->State(), dsBrowse);
    // The file shows the new text at once, so the implicit post wrote through to disk.
    EXPECT_EQ(FileTexts()[0], "Nájem za leden");

    table->Insert();
    table->Next(); // nothing typed: the new row goes
    // The empty inserted row was never written; the file still has four rows.
    EXPECT_EQ(FileTexts().size(), 4u);

    int posts = 0;
    table->AfterPost = [&](TDataSet*) { ++posts; };
    table->Edit();
    // No AfterPost call shows that the untouched edit was cancelled rather than posted.
    table->First(); // unmodified edit: cancelled, not written
    EXPECT_EQ(posts, 0);
    table->Edit();
    table->FieldByName("Cena")->SetAsFloat(12);
    table->Close(); // a close drops a pending edit
    EXPECT_EQ(posts, 0);
    table->Open();
    // The change of Cena on Nájem was lost with the Close. The stored value is the fixture's 0,
    // which may read back as null.
    EXPECT_TRUE(table->FieldByName("Cena")->IsNull() || table->FieldByName("Cena")->AsFloat() == 0);
}

// OnNewRecord supplies a default that is stored with the row. Insert places the row before the
// current one and Append after the last.
TEST_F(LedgerTable, InsertGoesBeforeTheCurrentRowAndAppendAfterTheLast)
{
    table->OnNewRecord = [](TDataSet* ds) { ds->FieldByName("Text 2 100")->SetAsString("TextDop"); };
    table->Open();
    table->Next(); // Výplata
    table->Insert();
    // Values set in OnNewRecord do not count as a change, so an Insert with nothing else typed
    // would still be dropped on a move.
    EXPECT_FALSE(table->Modified()); // values from OnNewRecord alone do not make it modified
    table->FieldByName("Text 80")->SetAsString("Nad výplatou");
    table->Post();
    // Inserted before Výplata, the new row is second and stays current after Post.
    EXPECT_EQ(table->RecNo(), 2);
    table->Append();
    table->FieldByName("Text 80")->SetAsString("Na konec");
    table->Post();
    EXPECT_EQ(FileTexts(),
              (std::vector<std::string>{"Nájem", "Nad výplatou", "Výplata", "Elektřina", "Dárek", "Na konec"}));
    // Locate is used to return to the inserted row and check that the OnNewRecord default was
    // written.
    table->Locate("Text 80", {"Nad výplatou"});
    EXPECT_EQ(table->FieldByName("Text 2 100")->AsString(), "TextDop");
    // The engine numbers inserted rows.
    EXPECT_FALSE(table->FieldByName("Autoincrement")->IsNull());
}

// The short field is checked in SetAsInteger and SetAsString alike. A rejected value leaves the
// field's previous value in place.
TEST_F(LedgerTable, RowNumberAboveTheShortIntegerRangeFailsWithTheFieldsRangeError)
{
    table->Open();
    table->Edit();
    TField* f = table->FieldByName("Kratky - Short");
    // 32767 is the upper bound of the range -32768..32767 and is accepted.
    f->SetAsInteger(32767);
    try {
        f->SetAsInteger(32768);
        FAIL() << "no range error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "32768 není platná hodnota pole 'Kratky - Short'. Povolený rozsah je -32768 až 32767.");
    }
    // The failed assignment of 32768 left 32767, which the following Post writes.
    EXPECT_EQ(f->AsInteger(), 32767);
    EXPECT_THROW(f->SetAsString("40000"), ERangeError);
    table->Post();
}

// Open sits on row 1 with Bof set. Moves past either end clamp to the end and report how far they
// really went.
TEST_F(LedgerTable, NavigationFlagsAndPositions)
{
    table->Open();
    EXPECT_TRUE(table->Bof());
    EXPECT_FALSE(table->Eof());
    EXPECT_EQ(table->RecNo(), 1);
    table->Prior();
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecNo(), 1);
    // From row 1 of 4 only 3 steps are possible, so MoveBy returns 3 and sets Eof on row 4.
    EXPECT_EQ(table->MoveBy(10), 3);
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->RecNo(), 4);
    // Last also sets Eof while the row stays readable.
    table->Last();
    EXPECT_TRUE(table->Eof());
    // From row 4 two steps back land on row 2, Výplata.
    EXPECT_EQ(table->MoveBy(-2), -2);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Výplata");
    table->SetRecNo(3);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    // Field name and value both match regardless of case here, because of loCaseInsensitive.
    EXPECT_TRUE(table->Locate("text 80", {"dárek"}, {loCaseInsensitive}));
    EXPECT_EQ(table->RecNo(), 4);
    // A failed Locate returns false and leaves the position on row 4.
    EXPECT_FALSE(table->Locate("Text 80", {"Nic"}));
    EXPECT_EQ(table->RecNo(), 4);
}

// Delete moves to the next row, or to the previous one when the last row goes. Once the table is
// empty, reads give null, Delete throws, and Edit starts an insert.
TEST_F(LedgerTable, DeleteMovesToTheNextRowAndAnEmptyTableSaysSo)
{
    table->Open();
    table->Next();
    table->Delete();
    // Výplata is deleted and the next row, Elektřina, becomes current.
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    table->Last();
    // Dárek is last, so the row before it, Elektřina, becomes current. The two deletes that follow
    // remove Elektřina and then Nájem.
    table->Delete();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    table->Delete();
    table->Delete();
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_TRUE(table->Bof() && table->Eof());
    // On an empty table Bof and Eof are both set and RecNo is 0.
    EXPECT_EQ(table->RecNo(), 0);
    EXPECT_TRUE(table->FieldByName("Text 80")->IsNull());
    EXPECT_THAT([&] { table->Delete(); }, ::testing::ThrowsMessage<EDatabaseError>(HasSubstr("Tabulka je prázdná.")));
    // Edit on an empty table turns into an insert (dsInsert), so the Post below writes the only
    // row.
    table->Edit(); // an empty table edits by inserting
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("Text 80")->SetAsString("Jediný");
    table->Post();
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"Jediný"}));
}

// Each misuse throws an exception whose Message is checked. The cases run in order on one table
// and rely on the state the earlier ones leave.
TEST_F(LedgerTable, MessagesOfMisuse)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    // "browse write" opens the table that later cases use. "bad integer" leaves it in dsEdit, and
    // the table-name change is tried while it is open. All messages except the integer conversion
    // start with the table name.
    const std::vector<Case> cases = {
        {"closed", [&] { table->First(); }, "Table1: Tabulka není otevřená."},
        {"browse write",
         [&] {
             table->Open();
             table->FieldByName("Castka")->SetAsFloat(1);
         },
         "Table1: Řádek se právě neupravuje ani nevkládá."},
        {"post in browse", [&] { table->Post(); }, "Table1: Řádek se právě neupravuje ani nevkládá."},
        {"unknown field", [&] { table->FieldByName("Nic"); }, "Table1: Pole 'Nic' v tabulce není."},
        {"bad integer",
         [&] {
             table->Edit();
             table->FieldByName("Vysoke Cislo")->SetAsString("12a");
         },
         "'12a' is not a valid integer value"},
        {"open table name", [&] { table->SetTableName("Unor.db"); },
         "Table1: U otevřené tabulky to nejde; nejdřív ji zavřete."},
    };
    // ADD_FAILURE rather than FAIL, so one case that throws nothing does not stop the others.
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // Cancel drops the edit left by the "bad integer" case before the table is closed.
    table->Cancel();
    table->Close();
    // ReadOnly is set while closed. After Open, Edit and Append both throw before any row is
    // changed.
    table->SetReadOnly(true);
    table->Open();
    EXPECT_FALSE(table->CanModify());
    EXPECT_THAT([&] { table->Edit(); },
                ::testing::ThrowsMessage<EDatabaseError>(HasSubstr("Tabulka je otevřená jen pro čtení.")));
    EXPECT_THAT([&] { table->Append(); },
                ::testing::ThrowsMessage<EDatabaseError>(HasSubstr("Tabulka je otevřená jen pro čtení.")));
}

// OnPostError decides what a failing Post does. daFail rethrows the engine error and keeps the
// edit, daAbort turns it into EAbort, and daRetry repeats the post after the handler fixes the
// row.
TEST_F(LedgerTable, ErrorEventsChooseFailAbortOrRetry)
{
    table->Open();
    std::vector<std::string> seen;
    TDataAction answer = daFail;
    int retries = 0;
    // The handler is called once for each failed post attempt. It repairs the short field only on
    // the first retry, so the repeated attempt succeeds.
    table->OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        seen.push_back(e.Message());
        action = answer;
        if (answer == daRetry && ++retries == 1) {
            e.SetMessage("handled");
            table->FieldByName("Kratky - Short")->SetAsInteger(5); // fix the row, then try again
        }
    };
    table->Edit();
    table->FieldByName("Kratky - Short")->SetAsInteger(-32768); // the field allows it, the engine does not
    // With daFail the engine's error reaches the caller and the row stays in dsEdit, ready for
    // another Post.
    EXPECT_THROW(table->Post(), EDBEngineError);
    EXPECT_EQ(table->State(), dsEdit);
    answer = daAbort;
    EXPECT_THROW(table->Post(), EAbort);
    answer = daRetry;
    table->Post();
    EXPECT_EQ(table->State(), dsBrowse);
    // Three calls: the daFail attempt, the daAbort attempt, and the first daRetry attempt. The
    // repeated post succeeded, so no fourth call came.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(table->FieldByName("Kratky - Short")->AsInteger(), 5);
}

// A second table on the same file sees a posted change after its own Refresh, and the first table
// sees the other's appended row the same way.
TEST_F(LedgerTable, OtherHandlesSeeTheChangeAndRefreshPicksTheirsUp)
{
    table->Open();
    TTable other(nullptr);
    other.SetDatabaseName(dir.Folder("Data"));
    // The name without the .db extension opens the same file as "Leden.db".
    other.SetTableName("Leden");
    other.Open();
    table->Edit();
    table->FieldByName("Castka")->SetAsCurrency(Currency(-8100));
    table->Post();
    other.Refresh();
    EXPECT_EQ(other.FieldByName("Castka")->AsCurrency(), Currency(-8100));

    other.Append();
    other.FieldByName("Text 80")->SetAsString("Odjinud");
    other.Post();
    table->Refresh();
    // Four fixture rows plus the row appended by the other handle.
    EXPECT_EQ(table->RecordCount(), 5);
    table->Last();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Odjinud");
}

// Rows in the order of an index on a text field: the file keeps its own order, the dataset shows them sorted,
// a new or renamed row goes to its place and stays current, and bookmarks, other handles, batches and cached
// updates see the same rows.
TEST_F(LedgerTable, IndexFieldNamesOrdersTheRowsWithoutRewritingTheFile)
{
    // The index is set before Open, so the first walk is already sorted by text.
    table->SetIndexFieldNames("Text 80");
    table->Open();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Dárek", "Elektřina", "Nájem", "Výplata"}));
    // The physical order is kept to show below that sorting never rewrote the file.
    const std::vector<std::string> stored = FileTexts();

    // The new row lands at its sorted place. Čistírna sorts between Byt-like names and Dárek, so
    // it is row 1 here and stays current.
    table->First();
    table->Insert();
    table->FieldByName("Text 80")->SetAsString("Čistírna");
    table->Post();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Čistírna");
    EXPECT_EQ(table->RecNo(), 1);
    ASSERT_TRUE(table->Locate("Text 80", {"Nájem"}));
    const TBookmark mark = table->GetBookmark();
    table->Edit();
    // Renaming Nájem to Byt moves it to the top of the sorted rows, and the dataset stays on it.
    table->FieldByName("Text 80")->SetAsString("Byt");
    table->Post();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Byt");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Byt", "Čistírna", "Dárek", "Elektřina", "Výplata"}));
    table->GotoBookmark(mark);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Byt");
    // In the file Byt stays where Nájem was, and Čistírna was appended at the end.
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"Byt", "Výplata", "Elektřina", "Dárek", "Čistírna"}));
    EXPECT_EQ(FileTexts().size(), stored.size() + 1);

    // Another handle's row and a deletion.
    TTable other(nullptr);
    // The other handle has no index and appends in file order. After Refresh the first table shows
    // Auto in its sorted place.
    other.SetDatabaseName(dir.Folder("Data"));
    other.SetTableName("Leden");
    other.Open();
    other.Append();
    other.FieldByName("Text 80")->SetAsString("Auto");
    other.Post();
    table->Refresh();
    ASSERT_TRUE(table->Locate("Text 80", {"Dárek"}));
    table->Delete();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Auto", "Byt", "Čistírna", "Elektřina", "Výplata"}));

    // Cached: the copy is ordered alike, and applying writes the rows the dataset showed.
    table->SetCachedUpdates(true);
    // With cached updates the rename of the last sorted row (Výplata) to Akcie is held in the
    // cache. It still re-sorts the visible rows at once.
    table->Last();
    table->Edit();
    table->FieldByName("Text 80")->SetAsString("Akcie");
    table->Post();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Akcie");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Akcie", "Auto", "Byt", "Čistírna", "Elektřina"}));
    // ApplyUpdates writes the cached change. Switching cached updates off afterwards leaves the
    // same sorted rows.
    table->ApplyUpdates();
    table->SetCachedUpdates(false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Akcie", "Auto", "Byt", "Čistírna", "Elektřina"}));

    // Back to the file's order; an unknown field is refused.
    table->SetIndexFieldNames("");
    // Clearing the index returns to the file's order, which FileTexts reads directly.
    EXPECT_EQ(Texts(), FileTexts());
    // An index on a field the table does not have throws.
    EXPECT_THROW(table->SetIndexFieldNames("Nic"), EDatabaseError);
}

// Opens a table in a subfolder named with backslashes, through a database folder spelled in upper
// case. A missing file fails the Open and leaves the table inactive.
TEST_F(LedgerTable, SubfolderTableNameWithBackslashesAndFolderCaseFolding)
{
    // A one-row ledger in the subfolder Data01 of the Data folder.
    MakeLedger(dir.File("Data/Data01/Leden.db"), {{"Loni", 1, 0, 1}});
    TTable t(nullptr);
    // The tail of the Data folder path is replaced by an upper-case DATA and a backslash, so Open
    // must match the folder despite the case and separator.
    t.SetDatabaseName(dir.Folder("Data").substr(0, dir.Folder("Data").size() - 5) + "DATA\\");
    t.SetTableName("Data01\\Leden.db");
    t.Open();
    EXPECT_EQ(t.FieldByName("Text 80")->AsString(), "Loni");
    t.Close();
    t.SetTableName("Data01\\Chybi.db");
    EXPECT_THROW(t.Open(), EDatabaseError);
    EXPECT_FALSE(t.Active());
}

// Filter expressions with a trailing star match by prefix, a doubled quote stands for one quote,
// and case folding follows the filter options. The short field numbers the rows 1..6 for the
// checks.
TEST_F(LedgerTable, FilterExpressionWithAPrefixMatch)
{
    MakeLedger(dir.File("Data/Adresy.db"), {{"Novák", 0, 0, 1},
                                            {"nováková", 0, 0, 2},
                                            {"NOVOTNÝ", 0, 0, 3},
                                            {"Anov", 0, 0, 4},
                                            {"No'vý", 0, 0, 5},
                                            {"N*", 0, 0, 6}});
    TTable t(nullptr);
    t.SetDatabaseName(dir.Folder("Data"));
    t.SetTableName("Adresy.db");
    // Case-insensitive from the start, so 'No*' also matches "nováková" and "NOVOTNÝ".
    t.SetFilterOptions({foCaseInsensitive});
    t.Open();
    auto rows = [&] {
        std::vector<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("Kratky - Short")->AsInteger());
        return out;
    };
    struct Case {
        std::string filter;
        std::vector<int> rows;
    };
    // 'No*' matches rows 1, 2, 3 and 5. It does not match "Anov", which only contains the text, or
    // "N*". 'Novák' without a star matches only the whole value, so "nováková" fails. 'No''v*'
    // matches the apostrophe in "No'vý". 'N**' gives only row 6, "N*". The or case joins "Anov"
    // with every text starting with N.
    const std::vector<Case> cases = {
        {"[Text 80] = 'No*'", {1, 2, 3, 5}},
        {"[Text 80] = 'Novák'", {1}},
        {"[Text 80] = 'No''v*'", {5}},
        {"[Text 80] = 'N**'", {6}},
        {"[Text 80] = 'no*' and [Kratky - Short] = '3'", {3}},
        {"[Text 80] = 'Anov' or [Text 80] = 'N*'", {1, 2, 3, 4, 5, 6}},
    };
    // Filtered is switched on once. Each SetFilter then applies at once, since rows() walks again
    // after it.
    t.SetFiltered(true);
    for (const auto& c : cases) {
        t.SetFilter(c.filter);
        EXPECT_EQ(rows(), c.rows) << c.filter;
    }
    // Without foCaseInsensitive, 'no*' matches only "nováková".
    t.SetFilterOptions({});
    t.SetFilter("[Text 80] = 'no*'");
    EXPECT_EQ(rows(), std::vector<int>{2});
    // An unclosed quote is refused, and the previous filter text is kept.
    EXPECT_THROW(t.SetFilter("[Text 80] = 'bez konce"), EDatabaseError);
    EXPECT_EQ(t.Filter(), "[Text 80] = 'no*'");
}

// ---- Data sources and links ---------------------------------------------------------------------------------

class RecordingLink : public TDataLink {
public:
    // The link's notifications in the order they arrived, as strings, so tests can compare whole
    // sequences.
    std::vector<std::string> log;

protected:
    void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { log.push_back("changed"); }
    void DataSetScrolled(int d) override { log.push_back("scrolled " + std::to_string(d)); }
    void EditingChanged() override { log.push_back(Editing() ? "editing" : "not editing"); }
    // A null field means the whole record changed and logs "record " with nothing after it.
    void RecordChanged(TField* f) override { log.push_back("record " + (f ? f->FieldName() : std::string())); }
    void UpdateData() override { log.push_back("update"); }
};

// DisableControls calls nest, and links hear nothing until the matching last EnableControls. That
// one sends a single "changed".
TEST_F(LedgerTable, DisabledControlsHearNothingUntilTheLastEnable)
{
    TDataSource source(nullptr);
    source.SetDataSet(table.get());
    RecordingLink link;
    link.SetDataSource(&source);
    table->Open();
    // Opening with a link already attached sends it only "active".
    EXPECT_EQ(link.log, (std::vector<std::string>{"active"}));
    link.log.clear();

    table->DisableControls();
    table->DisableControls();
    table->Next();
    table->Edit();
    table->FieldByName("Castka")->SetAsFloat(1);
    // Post normally asks the links for their data ("update"). While disabled it does not.
    table->Post(); // no update-data round while disabled
    table->EnableControls();
    // One enable after two disables still leaves the controls disabled.
    EXPECT_TRUE(table->ControlsDisabled());
    EXPECT_TRUE(link.log.empty());
    table->EnableControls();
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_EQ(link.log, (std::vector<std::string>{"changed"}));

    link.log.clear();
    // With controls on, each step notifies in turn: Next scrolls by 1, Edit sends editing and a
    // whole-record change, the field write names its field, and Post asks for data, ends editing
    // and reports the change.
    table->Next();
    table->Edit();
    table->FieldByName("Text 80")->SetAsString("x");
    table->Post();
    EXPECT_EQ(link.log, (std::vector<std::string>{"scrolled 1", "editing", "record ", "record Text 80", "update",
                                                  "not editing", "changed"}));
}

// The source's OnUpdateData, fired by Post, walks the whole table. The row must still be posted
// only once, and the dataset must end in browse on the same row.
TEST_F(LedgerTable, UpdateDataHandlerThatWalksTheTablePostsTheRowOnce)
{
    // The data module recomputes the total while the row is being posted: it walks the table with the
    // controls disabled, which posts the row, and returns to it by a bookmark.
    TDataSource source(nullptr);
    // The source is attached before Open, so its handler is already in place for the first Post.
    source.SetDataSet(table.get());
    double shown = 0;
    int updates = 0;
    source.OnUpdateData = [&](TObject*) {
        ++updates;
        // The bookmark is taken before Total leaves the table at Eof, so the handler can return to
        // the edited row.
        TBookmark b = table->GetBookmark();
        shown = Total();
        table->GotoBookmark(b);
        table->FreeBookmark(b);
    };
    int posts = 0;
    table->AfterPost = [&](TDataSet*) { ++posts; };
    table->Open();
    table->Next();
    table->Edit();
    table->FieldByName("Castka")->SetAsFloat(26000);
    table->Post();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Výplata");
    // The edited Výplata amount is already counted: -8000 + 26000 - 1200.5 + 500 - 30 + 100 =
    // 17369.5.
    EXPECT_DOUBLE_EQ(shown, -8000 + 26000 - 1200.5 + 500 - 30 + 100);
}

// A field link tied to Castka shows the field's text through OnDataChange. Its OnUpdateData writes
// the typed text back, and Post runs it only after Modified.
TEST_F(LedgerTable, FieldLinkEditsThroughAutoEditAndWritesOnPost)
{
    TDataSource source(nullptr);
    source.SetDataSet(table.get());
    TFieldDataLink link;
    std::string shownText;
    std::string typed;
    link.OnDataChange = [&](TObject*) { shownText = link.Field() ? link.Field()->Text() : ""; };
    link.OnUpdateData = [&](TObject*) { link.Field()->SetText(typed); };
    link.SetDataSource(&source);
    // The field is found by name when the table opens, hence the non-null check after Open.
    link.SetFieldName("Castka");
    table->Open();
    ASSERT_NE(link.Field(), nullptr);
    // The display text of -8000 is "-8000,00", with a decimal comma and two places.
    EXPECT_EQ(shownText, "-8000,00");

    typed = "-7 999,5";
    // AutoEdit is on, so the link's Edit puts the table into dsEdit and returns true.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(table->State(), dsEdit);
    link.Modified();
    // "-7 999,5" with a space fails conversion during Post. The exception leaves the row in edit
    // for a corrected value.
    EXPECT_THROW(table->Post(), EConvertError); // a bad typed value keeps the row in edit state
    EXPECT_EQ(table->State(), dsEdit);
    typed = "-7999,5";
    link.Modified();
    table->Post();
    EXPECT_EQ(table->FieldByName("Castka")->AsFloat(), -7999.5);
    // After the post the display shows the stored -7999.5 as "-7999,50".
    EXPECT_EQ(shownText, "-7999,50");

    // With AutoEdit off, the link's Edit returns false and the table stays in browse.
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(table->State(), dsBrowse);
    link.Modified();
    // Reset drops the link's modified mark without writing.
    link.Reset();
    EXPECT_FALSE(link.IsModified());
}

// A link with a buffer of three reads its rows slot by slot. Moving past the bottom scrolls the
// window so the current row is the last slot, and an insert takes the current row's slot.
TEST_F(LedgerTable, GridLinkReadsAWindowOfRows)
{
    TDataSource source(nullptr);
    source.SetDataSet(table.get());
    RecordingLink grid;
    grid.SetDataSource(&source);
    grid.SetBufferCount(3);
    table->Open();
    // Each slot is made active to read its row, then the link's own active slot is set again, so
    // the current row is unchanged afterwards.
    auto window = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < grid.RecordCount(); ++i) {
            grid.SetActiveRecord(i);
            out.push_back(table->FieldByName("Text 80")->AsString());
        }
        grid.SetActiveRecord(grid.ActiveRecord());
        return out;
    };
    EXPECT_EQ(window(), (std::vector<std::string>{"Nájem", "Výplata", "Elektřina"}));
    EXPECT_EQ(grid.ActiveRecord(), 0);
    // From Nájem three steps reach Dárek. The window scrolls to Výplata..Dárek and the current row
    // is slot 2.
    table->MoveBy(3);
    EXPECT_EQ(window(), (std::vector<std::string>{"Výplata", "Elektřina", "Dárek"}));
    EXPECT_EQ(grid.ActiveRecord(), 2);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Dárek");
    table->Insert();
    // The empty new row replaces Dárek in slot 2, because Insert places it before the current row.
    EXPECT_EQ(window(), (std::vector<std::string>{"Výplata", "Elektřina", ""}));
    table->Cancel();
    EXPECT_EQ(window(), (std::vector<std::string>{"Výplata", "Elektřina", "Dárek"}));
}

// Writes inside a TTableBatch reach the file only at Commit. Leaving the scope without Commit,
// here by an exception, puts file, rows and state back as they were before the batch.
TEST_F(LedgerTable, ABatchWritesAtCommitOnlyAndAnErrorInsideUndoesItWhole)
{
    const std::string path = dir.File("Data/Leden.db");
    table->Open();
    // The file's bytes before the batch, compared below to show that nothing was written early.
    const std::string original = ReadBytes(path);
    {
        // The batch spans the scope. Posts, the delete and the append inside it change the dataset
        // but not the file.
        TTableBatch batch(*table);
        table->DisableControls();
        for (table->First(); !table->Eof(); table->Next()) {
            table->Edit();
            table->FieldByName("Castka")->SetAsFloat(1);
            table->Post();
        }
        table->EnableControls();
        table->First();
        table->Delete();
        table->Append();
        table->FieldByName("Text 80")->SetAsString("Nový");
        table->Post();
        // Four posts, a delete and an append later, the file is still byte for byte as before.
        EXPECT_EQ(ReadBytes(path), original);
        table->Edit(); // left pending: the commit posts it
        table->FieldByName("Text 80")->SetAsString("Poslední");
        batch.Commit();
    }
    EXPECT_FALSE(table->InBatch());
    // Nájem is gone. The appended Nový was current, so the pending edit renamed it to Poslední,
    // and Commit posted that edit.
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"Výplata", "Elektřina", "Dárek", "Poslední"}));
    const std::string committed = ReadBytes(path);
    ASSERT_NE(committed, original);

    // The exception leaves the scope without Commit, so the batch's destructor undoes everything,
    // the pending edit included.
    try {
        TTableBatch batch(*table);
        for (table->First(); !table->Eof(); table->Next()) {
            table->Edit();
            table->FieldByName("Castka")->SetAsFloat(99);
            table->Post();
        }
        table->Append();
        table->FieldByName("Text 80")->SetAsString("Navíc");
        table->Post();
        table->Edit();
        table->FieldByName("Text 80")->SetAsString("Rozepsaný");
        throw std::runtime_error("command failed");
    } catch (const std::runtime_error&) {}
    // The unposted edit to "Rozepsaný" is dropped, so the table is back in browse.
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(ReadBytes(path), committed);
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Výplata", "Elektřina", "Dárek", "Poslední"}));
    // The first batch set every amount to 1 and Poslední has none: 1 + 1 + 1 = 3. Cena adds -30 +
    // 0 + 100 = 70, giving 73.
    EXPECT_DOUBLE_EQ(Total(), 3 + 100 - 30);
}

// With a limit equal to the current row count, Insert and Append both throw before BeforeInsert
// runs or the file changes. A delete frees room for one more row.
TEST_F(LedgerTable, AFullTableRefusesAnotherRowBeforeAnythingIsWritten)
{
    table->Open();
    table->SetMaxRecordCount(4);
    const std::string before = ReadBytes(dir.File("Data/Leden.db"));
    int beforeInsert = 0;
    table->BeforeInsert = [&](TDataSet*) { ++beforeInsert; };
    // Both members are called through pointers on TDataSet, so one loop checks the same rule for
    // each way of adding a row.
    for (auto add : {&TDataSet::Insert, &TDataSet::Append}) {
        try {
            (table.get()->*add)();
            ADD_FAILURE() << "a fifth row was started";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Table1: Tabulka je plná: víc než 4 řádků nepojme.");
        }
        EXPECT_EQ(table->State(), dsBrowse);
    }
    EXPECT_EQ(beforeInsert, 0);
    EXPECT_EQ(ReadBytes(dir.File("Data/Leden.db")), before);
    // Deleting one row brings the count to 3, so the Append fits and the count returns to the
    // limit of 4.
    table->Delete();
    table->Append();
    table->Post();
    EXPECT_EQ(table->RecordCount(), 4);
}

// ---- Links of different sizes on one source -------------------------------------------------------------------

// Twenty rows "R01".."R20" with their number in the short field.
class TwentyRows : public ::testing::Test {
protected:
    // Both links are attached to the source before the table opens. Their windows of 3 and 10 rows
    // fill on Open.
    void SetUp() override
    {
        std::vector<TLedgerRow> rows;
        for (int i = 1; i <= 20; ++i)
            rows.push_back({Name(i), 0, 0, i});
        MakeLedger(dir.File("Data/Rows.db"), rows);
        table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(dir.Folder("Data"));
        table->SetTableName("Rows.db");
        source.SetDataSet(table.get());
        small.SetBufferCount(3);
        small.SetDataSource(&source);
        big.SetBufferCount(10);
        big.SetDataSource(&source);
    }

    // Pads to two digits, so 7 gives "R07" and the names sort like their numbers.
    static std::string Name(int i) { return Format("R%.2d", i); }

    // The rows a link shows, read as a grid reads them.
    std::vector<std::string> Rows(TDataLink& link)
    {
        std::vector<std::string> out;
        for (int i = 0; i < link.RecordCount(); ++i) {
            link.SetActiveRecord(i);
            out.push_back(table->FieldByName("Text 80")->AsString());
        }
        link.SetActiveRecord(link.ActiveRecord());
        return out;
    }

    // Both links show the current row as their active one; the small one shows rows first..first+2.
    void Expect(const std::string& current, const std::vector<std::string>& smallRows)
    {
        // For each link the active slot must be in range and show the current row. The big window
        // must contain the small one as a run, placed so that both active slots point at the same
        // row. For example, small active 2 and big active 3 put the small rows at big slots 1..3.
        ASSERT_EQ(table->FieldByName("Text 80")->AsString(), current);
        for (TDataLink* link : {&small, &big}) {
            SCOPED_TRACE(link == &small ? "small" : "big");
            std::vector<std::string> rows = Rows(*link);
            ASSERT_GE(link->ActiveRecord(), 0);
            ASSERT_LT(link->ActiveRecord(), link->RecordCount());
            EXPECT_EQ(rows[link->ActiveRecord()], current);
            EXPECT_EQ(table->FieldByName("Text 80")->AsString(), current); // reading rows moved nothing
        }
        EXPECT_EQ(Rows(small), smallRows);
        // The big link holds all the rows the small one shows, around the same current row.
        std::vector<std::string> bigRows = Rows(big);
        auto at = std::search(bigRows.begin(), bigRows.end(), smallRows.begin(), smallRows.end());
        EXPECT_EQ(at - bigRows.begin(), big.ActiveRecord() - small.ActiveRecord());
    }

    // Destroyed in reverse order: the links first, then the source, then the table, then the
    // scratch folder.
    TDbScratch dir;
    std::unique_ptr<TTable> table;
    TDataSource source{nullptr};
    TDataLink small, big;
};

// The current row stays inside each window. Moving past an edge scrolls just enough to keep it at
// that edge, and moving within a window scrolls nothing. So the two links scroll at different
// times.
TEST_F(TwentyRows, EachLinkKeepsTheCurrentRowInItsOwnWindowWhileWalking)
{
    table->Open();
    EXPECT_EQ(big.RecordCount(), 10);
    EXPECT_EQ(small.RecordCount(), 3);
    Expect("R01", {"R01", "R02", "R03"});
    table->Next();
    table->Next();
    Expect("R03", {"R01", "R02", "R03"});
    table->Next(); // the small window scrolls by one, the big one not at all
    Expect("R04", {"R02", "R03", "R04"});
    EXPECT_EQ(Rows(big).front(), "R01");
    // From R04 seven steps reach R11. Both windows now end at R11: small R09..R11, big R02..R11.
    table->MoveBy(7);
    Expect("R11", {"R09", "R10", "R11"});
    EXPECT_EQ(Rows(big),
              (std::vector<std::string>{"R02", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10", "R11"}));
    table->Prior(); // moving inside the small window leaves it where it is
    Expect("R10", {"R09", "R10", "R11"});
    // R08 lies above the small window's top (R09), so the window moves up to start at R08.
    table->MoveBy(-2);
    Expect("R08", {"R08", "R09", "R10"});
    table->Last();
    Expect("R20", {"R18", "R19", "R20"});
    // From R20 five steps back reach R15, above the small window R18..R20, so R15 becomes its top
    // row.
    table->MoveBy(-5);
    Expect("R15", {"R15", "R16", "R17"});
    table->First();
    Expect("R01", {"R01", "R02", "R03"});
    // From R01 only 19 steps are possible out of 100.
    EXPECT_EQ(table->MoveBy(100), 19);
    Expect("R20", {"R18", "R19", "R20"});
    table->SetRecNo(6); // a jump above the window puts the current row at the top
    Expect("R06", {"R06", "R07", "R08"});
}

// Posts, inserts, deletes and appends keep the current row in its slot. The windows shift around
// it.
TEST_F(TwentyRows, InsertPostAndDeleteKeepEachLinksCurrentRow)
{
    table->Open();
    // Row 15 is reached from the top. Three steps back land on R12, which becomes the small
    // window's top row.
    table->SetRecNo(15);
    table->MoveBy(-3);
    Expect("R12", {"R12", "R13", "R14"});
    table->Insert(); // the new row takes the current row's place in each window
    Expect("", {"", "R12", "R13"});
    table->FieldByName("Text 80")->SetAsString("Nový");
    table->Post();
    Expect("Nový", {"Nový", "R12", "R13"});
    table->Next();
    // Next moves from Nový to R12, which is deleted. R13 moves up into the current slot and R14
    // fills the bottom.
    table->Delete();
    Expect("R13", {"Nový", "R13", "R14"});
    table->Last();
    table->Delete(); // the last row goes: the row before it becomes current at the bottom
    Expect("R19", {"R17", "R18", "R19"});
    table->Append();
    // The appended empty row goes below R19 at the bottom slot, pushing R17 out. Cancel restores
    // the window.
    Expect("", {"R18", "R19", ""});
    table->Cancel();
    Expect("R19", {"R17", "R18", "R19"});
    table->Edit();
    table->FieldByName("Text 80")->SetAsString("Upravený");
    table->Post();
    Expect("Upravený", {"R17", "R18", "Upravený"});
}

// The filter keeps even rows above a threshold read from the captured variable. Windows follow the
// filtered rows, and they shrink when fewer rows pass than they can hold.
TEST_F(TwentyRows, FilteredRowsAndFewerRowsThanAWindow)
{
    int above = 0;
    table->OnFilterRecord = [&](TDataSet* ds, bool& accept) {
        const int n = ds->FieldByName("Kratky - Short")->AsInteger();
        accept = n % 2 == 0 && n > above;
    };
    table->SetFiltered(true);
    table->Open();
    // Ten even rows pass, so the big window is full from R02 to R20.
    Expect("R02", {"R02", "R04", "R06"});
    EXPECT_EQ(big.RecordCount(), 10);
    // Four filtered steps from R02 reach R10, which sits at the bottom of the small window
    // R06..R10.
    table->MoveBy(4);
    Expect("R10", {"R06", "R08", "R10"});
    table->Last();
    Expect("R20", {"R16", "R18", "R20"});
    table->Prior();
    Expect("R18", {"R16", "R18", "R20"});

    // Only R18 and R20 pass above 16. Both windows shrink to those two rows, and R18 stays
    // current.
    above = 16;
    table->Refresh(); // two rows left: both links show both
    EXPECT_EQ(small.RecordCount(), 2);
    EXPECT_EQ(big.RecordCount(), 2);
    Expect("R18", {"R18", "R20"});
    table->Next();
    Expect("R20", {"R18", "R20"});

    // No row passes, so both windows hold no rows and the active slot reads 0.
    above = 100;
    table->Refresh();
    EXPECT_EQ(small.RecordCount(), 0);
    EXPECT_EQ(big.RecordCount(), 0);
    EXPECT_EQ(small.ActiveRecord(), 0);
}

// Changing a link's buffer count rebuilds its window around the current row. Paints read correct
// rows even while the controls are off, and a link attached late fills a window that still holds
// the current row.
TEST_F(TwentyRows, ResizedLinkAndControlsEnabledAfterAWalk)
{
    table->Open();
    // Eight steps from R01 reach R09, at the bottom of the small window.
    table->MoveBy(8);
    Expect("R09", {"R07", "R08", "R09"});
    // With five slots the window runs R06..R10 and the current R09 is slot 3.
    small.SetBufferCount(5); // a taller window within the big one's rows, still showing the current row
    EXPECT_EQ(Rows(small), (std::vector<std::string>{"R06", "R07", "R08", "R09", "R10"}));
    EXPECT_EQ(small.ActiveRecord(), 3);
    // With two slots the window is R08..R09, with the current row at the bottom.
    small.SetBufferCount(2);
    EXPECT_EQ(Rows(small), (std::vector<std::string>{"R08", "R09"}));
    small.SetBufferCount(3);

    // While the controls are off the links hear nothing, yet a paint in between reads the right rows.
    table->DisableControls();
    // The controls are off, yet reading the small link gives the rows around R20, with R20 in slot
    // 2.
    table->Last();
    EXPECT_EQ(Rows(small), (std::vector<std::string>{"R18", "R19", "R20"}));
    EXPECT_EQ(small.ActiveRecord(), 2);
    table->First();
    // The first enable after the single disable shows the current R01 in both windows.
    table->EnableControls();
    Expect("R01", {"R01", "R02", "R03"});

    // A link that joins later starts at the top of the rows and still shows the current one.
    table->MoveBy(12);
    // From R01, twelve steps reach R13. A four-slot link attached now reads R10..R13 with R13 in
    // slot 3.
    TDataLink late;
    late.SetBufferCount(4);
    late.SetDataSource(&source);
    EXPECT_EQ(Rows(late), (std::vector<std::string>{"R10", "R11", "R12", "R13"}));
    EXPECT_EQ(late.ActiveRecord(), 3);
}

// A filtered view follows its own writes. A posted row that no longer passes stays current and
// counted until the dataset moves, and a new row that passes takes its place among the visible
// ones.
TEST_F(TwentyRows, AFilteredViewFollowsItsOwnPostsInsertsAndDeletes)
{
    table->OnFilterRecord = [](TDataSet* ds, bool& accept) {
        accept = ds->FieldByName("Kratky - Short")->AsInteger() % 2 == 0;
    };
    table->SetFiltered(true);
    table->Open();
    EXPECT_EQ(table->RecordCount(), 10);
    table->MoveBy(2);
    Expect("R06", {"R02", "R04", "R06"});
    table->Edit(); // out of the filter: still current and counted until the dataset moves
    table->FieldByName("Kratky - Short")->SetAsInteger(5);
    // R06's number becomes the odd 5. After Post the count is already 9, yet R06 is still current
    // as visible row 3.
    table->Post();
    EXPECT_EQ(table->RecordCount(), 9);
    EXPECT_EQ(table->RecNo(), 3);
    // Moving on removes R06 from view, so R08 becomes the third visible row.
    table->Next();
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "R08");
    EXPECT_EQ(table->RecNo(), 3);
    table->Prior();
    Expect("R04", {"R02", "R04", "R08"});

    // The inserted row gets the even number 40, so it passes and stays as visible row 2, before
    // R04.
    table->Insert(); // before R04, passing
    table->FieldByName("Text 80")->SetAsString("Nový");
    table->FieldByName("Kratky - Short")->SetAsInteger(40);
    table->Post();
    EXPECT_EQ(table->RecordCount(), 10);
    EXPECT_EQ(table->RecNo(), 2);
    Expect("Nový", {"R02", "Nový", "R04"});
    table->Last();
    // The last visible row, R20, is deleted. R18 becomes current at the bottom of the small
    // window.
    table->Delete();
    EXPECT_EQ(table->RecordCount(), 9);
    Expect("R18", {"R14", "R16", "R18"});
    std::vector<std::string> walked;
    for (table->First(); !table->Eof(); table->Next())
        walked.push_back(table->FieldByName("Text 80")->AsString());
    EXPECT_EQ(walked, (std::vector<std::string>{"R02", "Nový", "R04", "R08", "R10", "R12", "R14", "R16", "R18"}));
}

// The same script runs twice, the second time with controls off around most steps. Every look at
// both links must give the same rows in both runs.
TEST_F(TwentyRows, DisabledControlsEndInTheSameWindowsAsEnabledOnes)
{
    // The same steps with the controls on, then off: every look at the links (a paint while they are off
    // included) shows the same rows.
    auto run = [&](bool disable) {
        std::vector<std::vector<std::string>> seen;
        auto look = [&] {
            seen.push_back(Rows(small));
            seen.push_back(Rows(big));
        };
        auto off = [&] {
            if (disable)
                table->DisableControls();
        };
        auto on = [&] {
            if (disable)
                table->EnableControls();
        };
        // Close and Open reset the position to R01. The posted Nový is deleted at the end and the
        // other changes are cancelled, so each run starts on the same twenty rows.
        table->Close();
        table->Open();
        off();
        // Row 12 sits at the bottom of the small window (R10..R12). The insert then takes its
        // slot, which gives the first look's R10, R11 and an empty row.
        table->SetRecNo(12);
        table->Insert();
        look();
        table->FieldByName("Text 80")->SetAsString("Nový");
        on();
        look();
        table->Post();
        look();
        off();
        table->MoveBy(-7);
        table->Last();
        table->Edit();
        table->FieldByName("Text 80")->SetAsString("Upravený");
        on();
        look();
        table->Cancel();
        off();
        table->Append();
        on();
        look();
        table->Cancel();
        // The posted Nový is found again by name and deleted, so the table ends each run as it
        // began.
        table->Locate("Text 80", {"Nový"});
        table->Delete();
        look();
        return seen;
    };
    const auto enabled = run(false);
    EXPECT_EQ(enabled[0], (std::vector<std::string>{"R10", "R11", ""}));
    // The run with disabled controls must produce exactly the looks of the run with them enabled.
    EXPECT_EQ(run(true), enabled);
}

} // namespace
