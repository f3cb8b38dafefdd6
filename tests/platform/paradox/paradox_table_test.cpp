// The table engine through its public API: round trips, table order, big tables, shared handles.
#include "paradox_test_support.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// Runs the round trip once for each table level named in the instantiation below.
class ParadoxRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(ParadoxRoundTrip, EveryFieldTypeSurvivesReopenNullsIncluded)
{
    const int level = GetParam();
    TScratchFolder dir;
    const std::string path = dir.File("Every.db");
    // Only the level is given here, so the later CodePage check expects 1250 from the engine's
    // defaults.
    TParadoxTable::Create(path, EveryType(level), {level});
    std::vector<TParadoxRecord> written;
    {
        TParadoxTable t(path);
        EXPECT_EQ(t.Fields(), EveryType(level));
        EXPECT_EQ(t.Level(), level);
        // The 40 appends form one update group, closed by EndUpdate.
        t.BeginUpdate();
        for (int i = 0; i < 40; ++i) {
            t.Append(SampleRecord(t, i));
            // The expected copy carries auto-increment value i + 1, because a fresh table numbers
            // its first appended record 1.
            written.push_back(WithAuto(t, SampleRecord(t, i), i + 1));
        }
        t.EndUpdate();
    }
    // A new read-only handle shows that the values come from the files, not from the writing
    // handle.
    TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
    EXPECT_EQ(t.CodePage(), 1250);
    ASSERT_EQ(t.RecordCount(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(t.ReadRecord(i), written[i]) << "record " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, ParadoxRoundTrip, ::testing::Values(4, 5, 7));

TEST(ParadoxTable, UpdateReplacesBlobsAndKeepsAutoIncrement)
{
    TScratchFolder dir;
    const std::string path = dir.File("Upd.db");
    TParadoxTable::Create(path, EveryType());
    TParadoxTable t(path);
    t.Append(SampleRecord(t, 5));
    t.Append(SampleRecord(t, 6));
    // The blob file's size after two appends is the baseline for the growth check below.
    const std::size_t mbSize = Bytes(dir.File("Upd.mb")).size();
    // Rewriting the same values many times must not grow the blob file.
    for (int k = 0; k < 20; ++k) {
        t.Update(0, SampleRecord(t, 9));
        t.Update(0, SampleRecord(t, 5));
    }
    // Forty rewrites may add at most three 4096-byte units over the baseline.
    EXPECT_LE(Bytes(dir.File("Upd.mb")).size(), mbSize + 3 * 4096);
    TParadoxRecord r = SampleRecord(t, 8);
    // An explicit Auto value in an update is ignored: record 1 keeps its number 2.
    r[t.FieldIndex("Auto")] = TParadoxValue::Integer(999);
    t.Update(1, r);
    EXPECT_EQ(t.ReadRecord(1), WithAuto(t, SampleRecord(t, 8), 2));
    t.Delete(0);
    // After record 0 is deleted only one record remains, so the append lands at index 1. It takes
    // number 3 even though 1 is free.
    EXPECT_EQ(t.Append(SampleRecord(t, 3)), 1);
    EXPECT_EQ(t.ReadField(1, t.FieldIndex("Auto")).AsInteger(), 3); // numbers are never reused
}

// Random inserts, updates and deletes against a vector of the same records, with small blocks so that
// blocks split, empty and move; the table is reopened and compared now and then.
TEST(ParadoxTable, TableOrderMatchesAModelThroughInsertsDeletesAndReopens)
{
    TScratchFolder dir;
    const std::string path = dir.File("Order.DB");
    const std::vector<TParadoxFieldDef> fields = {
        {"Id", TPxFieldType::Long, 0}, {"Text", TPxFieldType::Alpha, 90}, {"Memo", TPxFieldType::Memo, 4}};
    TParadoxTable::Create(path, fields, {7, 1250, 1});
    std::vector<TParadoxRecord> model;
    // A fixed seed keeps the sequence of operations reproducible.
    std::mt19937 rng(12345);
    auto make = [&](int id) {
        TParadoxRecord r(3);
        r[0] = TParadoxValue::Integer(id);
        r[1] = TParadoxValue::Text("záznam " + std::to_string(id));
        // Memo lengths run from 0 to 299 using abs(id), because updates pass negative ids. Any id
        // divisible by 4 leaves the memo null.
        r[2] = id % 4 ? TParadoxValue::Text(std::string(static_cast<std::size_t>(std::abs(id) % 300), 'x'))
                      : TParadoxValue();
        return r;
    };
    auto t = std::make_unique<TParadoxTable>(path);
    // The three positions the ledger uses, first of all.
    t->Insert(0, make(1));
    model.insert(model.begin(), make(1));
    t->Insert(0, make(2));
    model.insert(model.begin(), make(2));
    t->Insert(1, make(3));
    model.insert(model.begin() + 1, make(3));
    t->Append(make(4));
    model.push_back(make(4));
    for (int step = 0; step < 1500; ++step) {
        // op 0–4 inserts, 5–7 deletes and 8–9 updates. An empty model always inserts, since delete
        // and update need n > 0.
        const int op = static_cast<int>(rng() % 10);
        const int n = static_cast<int>(model.size());
        if (op < 5 || n == 0) {
            // Insert positions include n, the end, and Insert must return the position it used.
            const int at = static_cast<int>(rng() % (n + 1));
            ASSERT_EQ(t->Insert(at, make(step + 10)), at);
            model.insert(model.begin() + at, make(step + 10));
        } else if (op < 8) {
            const int at = static_cast<int>(rng() % n);
            t->Delete(at);
            model.erase(model.begin() + at);
        } else {
            const int at = static_cast<int>(rng() % n);
            t->Update(at, make(-step));
            model[at] = make(-step);
        }
        // Reopens at steps 0, 250 and so on up to 1250, and at the last step. The reset closes the
        // old handle before the new one opens.
        if (step % 250 == 0 || step == 1499) {
            t.reset();
            t = std::make_unique<TParadoxTable>(path);
            ASSERT_EQ(t->RecordCount(), static_cast<int>(model.size()));
            for (int i = 0; i < t->RecordCount(); ++i)
                ASSERT_EQ(t->ReadRecord(i), model[i]) << "step " << step << " record " << i;
        }
    }
    // Emptying the table gives back every block.
    while (t->RecordCount())
        t->Delete(t->RecordCount() / 2);
    t.reset();
    const auto db = Bytes(path);
    // Once every block is given back, the 16-bit little-endian value in header bytes 2–3 must
    // equal the file size.
    EXPECT_EQ(db.size(), static_cast<std::size_t>(db[2] | db[3] << 8));
    EXPECT_EQ(TParadoxTable(path).RecordCount(), 0);
}

// Appends 32767 rows, the largest Short value, so the last row's Short field holds exactly 32767.
TEST(ParadoxTable, AFullLedgerOpensAndSums)
{
    TScratchFolder dir;
    const std::string path = dir.File("Leden.db");
    const std::vector<TParadoxFieldDef> fields = {{"Datum", TPxFieldType::Date, 0},
                                                  {"Text 80", TPxFieldType::Alpha, 80},
                                                  {"Castka", TPxFieldType::Money, 0},
                                                  {"Kratky - Short", TPxFieldType::Short, 0},
                                                  {"Memo Polozka 10", TPxFieldType::Memo, 10}};
    TParadoxTable::Create(path, fields);
    double expected = 0;
    {
        TParadoxTable t(path);
        t.BeginUpdate();
        TParadoxRecord r = t.NewRecord();
        for (int i = 1; i <= 32767; ++i) {
            // One record object is reused for every row; its memo field is never set and stays
            // null.
            r[0] = TParadoxValue::Integer(730120 + i % 365);
            r[1] = TParadoxValue::Text("Položka " + std::to_string(i));
            // Amounts alternate in sign: i = 1 gives -0.01 and i = 2 gives 0.02.
            r[2] = TParadoxValue::Float((i % 2 ? -1 : 1) * (i % 1000) / 100.0);
            r[3] = TParadoxValue::Integer(i);
            expected += r[2].AsFloat();
            t.Append(r);
        }
        t.EndUpdate();
    }
    TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
    ASSERT_EQ(t.RecordCount(), 32767);
    // The lowercase name must still find Castka, so field lookup ignores case.
    const int castka = t.FieldIndex("castka");
    double sum = 0;
    for (int i = 0; i < t.RecordCount(); ++i)
        sum += t.ReadFloat(i, castka);
    EXPECT_DOUBLE_EQ(sum, expected);
    EXPECT_EQ(t.ReadField(32766, t.FieldIndex("Kratky - Short")).AsInteger(), 32767);
    // Rows start at i = 1, so row 4999 holds Položka 5000.
    EXPECT_EQ(t.ReadField(4999, 1).AsString(), "Položka 5000");
}

TEST(ParadoxTable, HandlesOfOneFileShareChangesAndRespectTheirModes)
{
    TScratchFolder dir;
    const std::string path = dir.File("Shared.db");
    TParadoxTable::Create(path, {{"Text", TPxFieldType::Alpha, 10}});
    TParadoxTable writer(path);
    // The same file spelled with /./ must still share the writer's state, because the reader sees
    // the writer's append at once.
    TParadoxTable reader(dir.Path().string() + "/./Shared.db", TParadoxTable::TMode::ReadOnly);
    TParadoxRecord r = writer.NewRecord();
    r[0] = TParadoxValue::Text("a");
    const auto before = reader.ChangeCount();
    writer.Append(r);
    EXPECT_EQ(reader.RecordCount(), 1);
    EXPECT_GT(reader.ChangeCount(), before);
    EXPECT_THROW(reader.Append(r), EDBEngineError);
    EXPECT_THROW(TParadoxTable(path, TParadoxTable::TMode::ReadWrite, true), EDBEngineError);
    EXPECT_THROW(TParadoxTable(dir.File("Missing.db")), EDBEngineError);
}

TEST(ParadoxTable, AFailedChangeLeavesTableAndMemoryAsTheyWere)
{
    TScratchFolder dir;
    const std::string path = dir.File("Fail.db");
    TParadoxTable::Create(path, {{"N", TPxFieldType::Short, 0}, {"M", TPxFieldType::Memo, 1}});
    TParadoxTable t(path);
    TParadoxRecord r = t.NewRecord();
    r[0] = TParadoxValue::Integer(1);
    t.Append(r);
    const auto db = Bytes(path), mb = Bytes(dir.File("Fail.mb"));

    // A value out of range in the middle of a group undoes the whole group.
    t.BeginUpdate();
    // A 3000-character memo makes the group touch the blob file as well, so both files must come
    // back unchanged.
    r[1] = TParadoxValue::Text(std::string(3000, 'q'));
    t.Append(r);
    // 40000 is above a Short's maximum of 32767, so this append throws in the middle of the group.
    r[0] = TParadoxValue::Integer(40000);
    EXPECT_THROW(t.Append(r), EDBEngineError);
    t.EndUpdate();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(Bytes(path), db);
    EXPECT_EQ(Bytes(dir.File("Fail.mb")), mb);

    // The journal cannot be written (its name is taken by a folder): the write fails, nothing changes.
    std::filesystem::create_directory(PxPath(path + "-journal"));
    r[0] = TParadoxValue::Integer(2);
    // With the journal blocked, the append throws before either file changes.
    EXPECT_THROW(t.Append(r), EDBEngineError);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(Bytes(path), db);
    // An update that changes nothing needs no write at all, so the blocked journal does not matter.
    t.Update(0, t.ReadRecord(0));
    EXPECT_EQ(Bytes(path), db);
    // Once the folder is removed, the same append succeeds and a fresh handle sees both records.
    std::filesystem::remove(PxPath(path + "-journal"));
    t.Append(r);
    EXPECT_EQ(TParadoxTable(path).RecordCount(), 2);
}

TEST(ParadoxTable, AHandleClosedInsideAnUpdateGroupRollsTheGroupBack)
{
    TScratchFolder dir;
    const std::string path = dir.File("Group.db");
    TParadoxTable::Create(path, {{"N", TPxFieldType::Short, 0}, {"M", TPxFieldType::Memo, 1}});
    TParadoxRecord r(2);
    r[0] = TParadoxValue::Integer(1);
    TParadoxTable(path).Append(r);
    const auto db = Bytes(path), mb = Bytes(dir.File("Group.mb"));
    {
        TParadoxTable reader(path, TParadoxTable::TMode::ReadOnly);
        {
            TParadoxTable t(path);
            t.BeginUpdate();
            // Two BeginUpdate calls and one EndUpdate leave the group still open when t goes out
            // of scope. Closing the handle must therefore roll back both the append and the
            // delete.
            t.BeginUpdate();
            r[1] = TParadoxValue::Text(std::string(2000, 'x'));
            t.Append(r);
            t.Delete(0);
            t.EndUpdate();
        }
        // The handle that stays sees the table as it was, and so do the files.
        EXPECT_EQ(reader.RecordCount(), 1);
        EXPECT_EQ(reader.ReadField(0, 0).AsInteger(), 1);
    }
    EXPECT_EQ(Bytes(path), db);
    EXPECT_EQ(Bytes(dir.File("Group.mb")), mb);
    EXPECT_EQ(TParadoxTable(path).RecordCount(), 1);
}

TEST(ParadoxTable, CreateRefusesBadDefinitionsAndNeverReplacesAFile)
{
    TScratchFolder dir;
    const std::string path = dir.File("C.db");
    // The refused definitions are: no fields, a zero-length Alpha, two names that differ only in
    // case, a name that is too long, a BCD size of 33 and a Memo size of 0.
    const std::vector<std::vector<TParadoxFieldDef>> bad = {
        {},
        {{"A", TPxFieldType::Alpha, 0}},
        {{"A", TPxFieldType::Alpha, 10}, {"a", TPxFieldType::Short, 0}},
        {{"Name that is far too long for it", TPxFieldType::Short, 0}},
        {{"B", TPxFieldType::Bcd, 33}},
        {{"M", TPxFieldType::Memo, 0}},
    };
    for (const auto& fields : bad)
        EXPECT_THROW(TParadoxTable::Create(path, fields), EDBEngineError);
    // A Long field is refused at level 4. None of these failed attempts may leave a file behind.
    EXPECT_THROW(TParadoxTable::Create(path, {{"I", TPxFieldType::Long, 0}}, {4}), EDBEngineError);
    EXPECT_FALSE(PxFileExists(path));
    TParadoxTable::Create(path, {{"A", TPxFieldType::Alpha, 10}});
    const auto before = Bytes(path);
    // Create on an existing path throws and leaves that file's bytes as they were.
    EXPECT_THROW(TParadoxTable::Create(path, {{"B", TPxFieldType::Short, 0}}), EDBEngineError);
    EXPECT_EQ(Bytes(path), before);
}

} // namespace
