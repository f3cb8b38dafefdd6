// Damaged tables are refused with a clear error and never written; interrupted writes are rolled back.
#include "paradox_test_support.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_image.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A small valid table over three 1 KiB blocks, with one blob in the .MB file.
void MakeTable(const std::string& path)
{
    TParadoxTable::Create(path, {{"Text", TPxFieldType::Alpha, 200}, {"Memo", TPxFieldType::Memo, 5}}, {7, 1250, 1});
    TParadoxTable t(path);
    for (int i = 0; i < 12; ++i) {
        TParadoxRecord r = t.NewRecord();
        r[0] = TParadoxValue::Text("row " + std::to_string(i));
        r[1] = TParadoxValue::Text(i == 3 ? std::string(500, 'z') : "m");
        t.Append(r);
    }
}

struct TDamage {
    const char* Name;
    bool InBlobFile;
    std::function<void(std::vector<std::uint8_t>&)> Apply;
};

TEST(ParadoxDamage, ADamagedTableGivesAnErrorAndStaysByteIdentical)
{
    const std::vector<TDamage> damages = {
        {"truncated", false, [](auto& b) { b.resize(b.size() - 700); }},
        {"header only half", false, [](auto& b) { b.resize(0x40); }},
        {"empty file", false, [](auto& b) { b.clear(); }},
        {"unknown version", false, [](auto& b) { b[0x39] = 0x63; }},
        {"not a data file", false, [](auto& b) { b[0x04] = 1; }},
        {"record count too high", false, [](auto& b) { PxPut32(&b[0x06], PxGet32(&b[0x06]) + 1); }},
        {"record count too low", false, [](auto& b) { PxPut32(&b[0x06], 3); }},
        {"more blocks than the file", false, [](auto& b) { PxPut16(&b[0x0C], 40); }},
        {"block chain loops", false, [](auto& b) { PxPut16(&b[PxGet16(&b[2])], 1); }},
        {"block count field", false, [](auto& b) { PxPut16(&b[PxGet16(&b[2]) + 4], 999); }},
        {"record size", false, [](auto& b) { PxPut16(&b[0], 100); }},
        {"field type", false, [](auto& b) { b[0x78] = 0x42; }},
        {"header size past the end", false, [](auto& b) { PxPut16(&b[2], 0xF800); }},
        {"encrypted", false, [](auto& b) { PxPut32(&b[0x5C], 0x12345678); }},
        {"blob block type", true, [](auto& b) { b[4096] = 9; }},
        {"blob file cut", true, [](auto& b) { b.resize(5000); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.Name);
        TScratchFolder dir;
        const std::string path = dir.File("T.db"), mb = dir.File("T.mb");
        MakeTable(path);
        const std::string target = damage.InBlobFile ? mb : path;
        auto bytes = Bytes(target);
        damage.Apply(bytes);
        WriteBytes(target, bytes);
        const auto db0 = Bytes(path), mb0 = Bytes(mb);
        for (auto mode : {TParadoxTable::TMode::ReadWrite, TParadoxTable::TMode::ReadOnly}) {
            try {
                TParadoxTable t(path, mode);
                ADD_FAILURE() << "opened";
            } catch (const EDBEngineError& e) {
                EXPECT_NE(std::string(e.what()).find(damage.InBlobFile ? "T.mb" : "T.db"), std::string::npos)
                    << e.what();
            }
        }
        EXPECT_EQ(Bytes(path), db0);
        EXPECT_EQ(Bytes(mb), mb0);
    }
}

TEST(ParadoxDamage, ADamagedBlobReferenceFailsOnlyItsRecordAndIsNeverFreed)
{
    TScratchFolder dir;
    const std::string path = dir.File("T.db");
    MakeTable(path);
    auto bytes = Bytes(path);
    // Record 3 holds the long memo; point its reference past the end of the blob file.
    const std::size_t field = PxGet16(&bytes[2]) + 6 + 3 * 215 + 200;
    PxPut32(&bytes[field + 5], 0x00100000u | 0xFF);
    WriteBytes(path, bytes);
    TParadoxTable t(path);
    EXPECT_EQ(t.ReadField(2, 0).AsString(), "row 2");
    EXPECT_THROW(t.ReadRecord(3), EDBEngineError);
    EXPECT_THROW(t.Delete(3), EDBEngineError);
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_EQ(t.RecordCount(), 12);
}

class ParadoxCrash : public ::testing::Test {
protected:
    // Changes the table in memory the way a real write would, and writes only the journal: the state a
    // crash leaves between the journal and the table files.
    void JournalOnly(const std::string& path, const std::string& mbPath, std::size_t tornBytes)
    {
        TPxImage db, mb;
        db.Assign(Bytes(path));
        mb.Assign(Bytes(mbPath));
        std::memset(db.Modify(0x800, 300), 0x5A, 300);
        db.Resize(db.Size() + 1024);
        std::memset(mb.Modify(4096, 10), 0x11, 10);
        PxWriteJournal(path + "-journal", {{path, &db}, {mbPath, &mb}});
        // Half of the new bytes reach the table file before the crash.
        TPxFile f(path, TPxFile::TMode::OpenExisting);
        f.WriteAt(0x800, db.Data() + 0x800, 150);
        f.SetSize(db.Size());
        f.Close();
        if (tornBytes) {
            auto j = Bytes(path + "-journal");
            j.resize(j.size() - tornBytes);
            WriteBytes(path + "-journal", j);
        }
    }
};

TEST_F(ParadoxCrash, AnInterruptedWriteIsRolledBackAtTheNextOpen)
{
    TScratchFolder dir;
    const std::string path = dir.File("T.db"), mb = dir.File("T.mb");
    MakeTable(path);
    const auto db0 = Bytes(path), mb0 = Bytes(mb);
    JournalOnly(path, mb, 0);
    ASSERT_NE(Bytes(path), db0);
    TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
    EXPECT_EQ(t.RecordCount(), 12);
    EXPECT_EQ(Bytes(path), db0);
    EXPECT_EQ(Bytes(mb), mb0);
    EXPECT_FALSE(PxFileExists(path + "-journal"));
}

TEST_F(ParadoxCrash, ATornJournalIsDroppedBecauseTheTableWasNotYetTouched)
{
    TScratchFolder dir;
    const std::string path = dir.File("T.db"), mb = dir.File("T.mb");
    MakeTable(path);
    const auto db0 = Bytes(path);
    JournalOnly(path, mb, 7);
    // Undo the simulated table write: with a torn journal the crash came before any table write.
    WriteBytes(path, db0);
    TParadoxTable t(path);
    EXPECT_EQ(t.RecordCount(), 12);
    EXPECT_FALSE(PxFileExists(path + "-journal"));
    EXPECT_EQ(Bytes(path), db0);
}

// A journal that is whole (its checksum holds) but does not describe a commit: nothing of the table is
// written, the journal stays for a look, and the open fails with the journal's own message.
TEST_F(ParadoxCrash, ADamagedJournalIsRefusedAndTheTableStaysAsItIs)
{
    // Journal layout: magic (8), file count (4), original sizes (8 each), entries of file (1), offset (8),
    // length (4) and bytes; the first entry starts at 28.
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> damages = {
        {"one file named, two given", [](auto& j) { PxPut32(&j[8], 1); }},
        {"original size of a terabyte", [](auto& j) { PxPut32(&j[12 + 4], 0x100); }},
        {"original size beyond the journal's bytes", [](auto& j) { PxPut32(&j[12], PxGet32(&j[12]) + 4096); }},
        {"entry for a third file", [](auto& j) { j[28] = 2; }},
        {"entry off a piece boundary", [](auto& j) { j[29] += 1; }},
        {"entry past the original end", [](auto& j) { PxPut32(&j[29], 0x7FFFFE00); }},
        {"entry longer than the journal", [](auto& j) { PxPut32(&j[37], 0xFFFFFFF0); }},
        {"entry of no bytes", [](auto& j) { PxPut32(&j[37], 0); }},
        {"entry cut short", [](auto& j) { j.resize(40); }},
    };
    for (const auto& [name, apply] : damages) {
        SCOPED_TRACE(name);
        TScratchFolder dir;
        const std::string path = dir.File("T.db"), mb = dir.File("T.mb"), journal = path + "-journal";
        MakeTable(path);
        JournalOnly(path, mb, 0);
        std::vector<std::uint8_t> j = Bytes(journal);
        j.resize(j.size() - 4);
        apply(j);
        j.resize(j.size() + 4);
        PxPut32(&j[j.size() - 4], PxJournalChecksum(j.data(), j.size() - 4));
        WriteBytes(journal, j);
        const auto db = Bytes(path), blobs = Bytes(mb);
        try {
            TParadoxTable t(path);
            ADD_FAILURE() << "opened";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Žurnál " + journal + " je poškozený.");
        }
        EXPECT_EQ(Bytes(path), db);
        EXPECT_EQ(Bytes(mb), blobs);
        EXPECT_EQ(Bytes(journal), j);
    }
}

// Files are read whole: one larger than any table could sensibly be is refused before it is read (the
// files are sparse, so the test costs no disk).
TEST(ParadoxDamage, AnOversizedTableOrJournalIsRefusedUnread)
{
    TScratchFolder dir;
    const std::string path = dir.File("T.db"), journal = path + "-journal";
    MakeTable(path);
    const auto db = Bytes(path);
    {
        TPxFile j(journal, TPxFile::TMode::CreateNew);
        j.SetSize(PxMaxFileSize + 1);
        j.Close();
    }
    try {
        TParadoxTable t(path);
        ADD_FAILURE() << "opened";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Žurnál " + journal + " je poškozený.");
    }
    EXPECT_EQ(Bytes(path), db);
    PxRemoveFile(journal);
    {
        TPxFile f(path, TPxFile::TMode::OpenExisting);
        f.SetSize(PxMaxFileSize + 1);
        f.Close();
    }
    try {
        TParadoxTable t(path);
        ADD_FAILURE() << "opened";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + path + " je příliš velký; program ho neotevře.");
    }
}

} // namespace
