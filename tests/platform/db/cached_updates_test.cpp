// Cached updates of a table: changes kept off the file until applied, dropped by a cancel, an apply that fails
// leaving the file as it was, and what the update mode lets through after another handle changed the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tests/support/file_bytes.h"

namespace {

// Each test gets a fresh scratch folder whose Leden.db holds, in order, Nájem -8000, Výplata 25000
// and Elektřina -1200. It is opened as Table1 with cached updates on. Texts reads through the
// dataset, cache included. FileRows and ChangeElsewhere use handles of their own, to read the file
// and to act as another writer.
class CachedTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeLedger(path, {{"Nájem", -8000, 0, 1}, {"Výplata", 25000, 0, 2}, {"Elektřina", -1200, 0, 3}});
        table = std::make_unique<TTable>(nullptr);
        table->SetName("Table1");
        table->SetDatabaseName(dir.Folder("Data"));
        table->SetTableName("Leden.db");
        table->SetCachedUpdates(true);
        table->Open();
    }

    // Walks from First to Eof, leaving the cursor on the last row. Callers reposition it when they
    // need to.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (table->First(); !table->Eof(); table->Next())
            out.push_back(table->FieldByName("Text 80")->AsString());
        return out;
    }

    // What the file holds, read through a handle of its own.
    std::vector<std::string> FileRows()
    {
        // Each row becomes text and amount, for example "Nájem -8000", in file order without
        // cached changes.
        TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
        std::vector<std::string> out;
        for (int i = 0; i < t.RecordCount(); ++i)
            out.push_back(t.ReadField(i, t.FieldIndex("Text 80")).AsString() + " " +
                          t.ReadField(i, t.FieldIndex("Castka")).AsString());
        return out;
    }

    // Another writer of the same file: sets one field of row Index.
    void ChangeElsewhere(int Index, const std::string& Field, const TParadoxValue& Value)
    {
        // Opened writable. Index counts from 0, so index 1 is Výplata, which the dataset numbers
        // as RecNo 2.
        TParadoxTable t(path);
        TParadoxRecord r = t.ReadRecord(Index);
        r[t.FieldIndex(Field)] = Value;
        t.Update(Index, r);
    }

    // With cached updates on, the Post lands in the cache, not in the file.
    void SetText(const std::string& Text)
    {
        table->Edit();
        table->FieldByName("Text 80")->SetAsString(Text);
        table->Post();
    }

    TDbScratch dir;
    // Members are built in declaration order, so dir exists before File is called here. table is
    // destroyed first, before dir.
    const std::string path = dir.File("Data/Leden.db");
    std::unique_ptr<TTable> table;
};

// Cached edit, delete, append and insert change the view but leave the file byte for byte. An edit
// still open when ApplyUpdates runs is posted by it. The cursor stays on record 3.
TEST_F(CachedTable, InsertsEditsAndDeletesStayOffTheFileUntilAppliedThenTheRowStaysCurrent)
{
    const std::string original = ReadBytes(path);
    table->First();
    SetText("Nájem bytu");
    table->Next();
    table->Delete(); // "Výplata"
    table->Append();
    table->FieldByName("Text 80")->SetAsString("Plyn");
    table->FieldByName("Castka")->SetAsFloat(-900);
    table->Post();
    table->First();
    table->Insert();
    table->FieldByName("Text 80")->SetAsString("Pojištění");
    table->FieldByName("Castka")->SetAsFloat(-500);
    table->Post();

    // The insert at First put its row ahead of the edited Nájem. The append put Plyn last, and the
    // deleted row is gone from the view.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Pojištění", "Nájem bytu", "Elektřina", "Plyn"}));
    EXPECT_TRUE(table->UpdatesPending());
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"Nájem -8000", "Výplata 25000", "Elektřina -1200"}));

    // RecNo counts from 1, so 3 is Elektřina in the order above.
    table->SetRecNo(3);
    table->Edit(); // left pending: the apply posts it
    table->FieldByName("Castka")->SetAsFloat(-1300);
    table->ApplyUpdates();
    EXPECT_FALSE(table->UpdatesPending());
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "Elektřina");
    EXPECT_EQ(FileRows(),
              (std::vector<std::string>{"Pojištění -500", "Nájem bytu -8000", "Elektřina -1300", "Plyn -900"}));
    // Applying again with nothing cached writes nothing.
    const std::string applied = ReadBytes(path);
    table->ApplyUpdates();
    EXPECT_EQ(ReadBytes(path), applied);
}

TEST_F(CachedTable, CancelClosingAndSwitchingOffNeverWriteWhatWasNotApplied)
{
    const std::string original = ReadBytes(path);
    table->First();
    SetText("Změněno");
    table->Last();
    table->Delete();
    table->Edit();
    table->FieldByName("Text 80")->SetAsString("Rozepsáno");
    // The cancel drops the posted changes and the unposted edit alike, and returns the table to
    // browse.
    table->CancelUpdates();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_FALSE(table->UpdatesPending());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Nájem", "Výplata", "Elektřina"}));

    SetText("Ještě jednou");
    try {
        // Switching cached updates off over pending changes throws, and the flag stays on. The
        // Close that follows drops the changes unwritten.
        table->SetCachedUpdates(false);
        ADD_FAILURE() << "switched off over changes not applied";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table1: Tabulka má neuložené odložené změny; nejdřív je uložte nebo zrušte.");
    }
    EXPECT_TRUE(table->CachedUpdates());
    table->Close();
    EXPECT_EQ(ReadBytes(path), original);

    // Off again, writes go straight to the file.
    table->Open();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Nájem", "Výplata", "Elektřina"}));
    // With nothing pending the switch goes through, and the next Post writes straight to the file.
    table->SetCachedUpdates(false);
    table->First();
    SetText("Hned");
    EXPECT_EQ(FileRows().front(), "Hned -8000");
}

// The cache holds an insert, a delete and an edit of Výplata, and another handle has changed
// Výplata's amount. The apply fails on the edit, and none of the changes reach the file.
TEST_F(CachedTable, AFailingApplyLeavesTheFileByteIdenticalAndKeepsTheChangesForAnotherTry)
{
    table->First();
    table->Insert();
    table->FieldByName("Text 80")->SetAsString("Nový");
    table->Post();
    table->Last();
    table->Delete();
    // After the insert, RecNo 3 is Výplata.
    table->SetRecNo(3); // "Výplata", changed elsewhere meanwhile: the last change of the group fails
    SetText("Mzda");
    ChangeElsewhere(1, "Castka", TParadoxValue::Float(26000));
    const std::string before = ReadBytes(path);

    std::vector<TUpdateKind> heard;
    table->OnUpdateError = [&](TDataSet*, EDatabaseError&, TUpdateKind Kind, TUpdateAction&) { heard.push_back(Kind); };
    try {
        table->ApplyUpdates();
        ADD_FAILURE() << "applied over another writer's change";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table1: Řádek 3 mezitím změnil jiný uživatel tabulky; změny nebyly uloženy. "
                               "Zrušte je a zadejte znovu.");
    }
    // Only the edit is reported. The insert and the delete do not reach the handler.
    EXPECT_EQ(heard, std::vector<TUpdateKind>{ukModify});
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(table->UpdatesPending());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Nový", "Nájem", "Mzda"}));

    // Aborted by the handler: silent, and still nothing written.
    table->OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& Action) { Action = uaAbort; };
    // uaAbort makes the apply throw EAbort, with the file still untouched.
    EXPECT_THROW(table->ApplyUpdates(), EAbort);
    EXPECT_EQ(ReadBytes(path), before);

    table->CancelUpdates();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Nájem", "Výplata", "Elektřina"}));
    // Texts left the cursor on the last row, Elektřina, so its amount is read.
    EXPECT_EQ(table->FieldByName("Castka")->AsFloat(), -1200);
    table->SetRecNo(2);
    // The other handle's 26000 shows through the table once the cache is dropped.
    EXPECT_EQ(table->FieldByName("Castka")->AsFloat(), 26000);
}

// The cache edits the text of "Výplata" (or, in one case, its amount); another handle changed its amount.
TEST_F(CachedTable, TheUpdateModeDecidesWhetherAnEditGoesOverAnotherWritersChange)
{
    struct TCase {
        TUpdateMode mode;
        bool editAmount;
        bool applies;
        std::string fileRow; // "Výplata" as the file holds it afterwards
    };
    // upWhereAll refuses because the amount differs. upWhereChanged lets a text edit through over
    // the new amount but refuses an amount edit. upWhereKeyOnly refuses here too.
    const TCase cases[] = {
        {upWhereAll, false, false, "Výplata 26000"},
        {upWhereChanged, false, true, "Mzda 26000"},
        {upWhereChanged, true, false, "Výplata 26000"},
        {upWhereKeyOnly, false, false, "Výplata 26000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.editAmount ? " amount" : " text"));
        // Clears whatever a failed earlier case left in the cache.
        table->CancelUpdates();
        table->SetUpdateMode(c.mode);
        table->SetRecNo(2);
        table->Edit();
        if (c.editAmount)
            table->FieldByName("Castka")->SetAsFloat(30000);
        else
            table->FieldByName("Text 80")->SetAsString("Mzda");
        table->Post();
        // The other writer's change comes after the Post but before the apply.
        ChangeElsewhere(1, "Castka", TParadoxValue::Float(26000));
        const std::string before = ReadBytes(path);
        bool applied = true;
        try {
            table->ApplyUpdates();
        } catch (const EDatabaseError&) {
            applied = false;
        }
        EXPECT_EQ(applied, c.applies);
        if (!applied) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        EXPECT_EQ(FileRows()[1], c.fileRow);
        // Restores the file row, so the next case starts from Výplata 25000.
        ChangeElsewhere(1, "Text 80", TParadoxValue::Text("Výplata"));
        ChangeElsewhere(1, "Castka", TParadoxValue::Float(25000));
    }
    // Unchanged elsewhere, every mode applies by position.
    table->CancelUpdates();
    // With no change from another writer, even upWhereKeyOnly applies. The row keeps its amount,
    // 25000.
    table->SetUpdateMode(upWhereKeyOnly);
    table->SetRecNo(2);
    SetText("Mzda");
    table->ApplyUpdates();
    EXPECT_EQ(FileRows()[1], "Mzda 25000");
}

} // namespace
