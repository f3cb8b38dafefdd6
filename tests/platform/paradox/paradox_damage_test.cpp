// Damaged tables are refused with a clear error and never written; interrupted writes are rolled back.
#include "paradox_test_support.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_image.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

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

// Makes a file read-only for the length of a scope.
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(std::string path) : path_(std::move(path))
    {
        namespace fs = std::filesystem;
        fs::permissions(PxPath(path_), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~TReadOnlyFile()
    {
        std::error_code ec;
        std::filesystem::permissions(PxPath(path_), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    }
    // True when the system refuses to open the file for writing.
    bool Refuses() const
    {
        try {
            TPxFile f(path_, TPxFile::TMode::OpenExisting);
            return false;
        } catch (const EDBEngineError&) {
            return true;
        }
    }

private:
    std::string path_;
};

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
    // Journal layout: magic (8), file count (4), original size and content hash per file (8 + 8), entries
    // of file (1), offset (8), length (4) and bytes; the first entry starts at 44.
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>> damages = {
        {"one file named, two given", [](auto& j) { PxPut32(&j[8], 1); }},
        {"original size of a terabyte", [](auto& j) { PxPut32(&j[12 + 4], 0x100); }},
        {"original size beyond the journal's bytes", [](auto& j) { PxPut32(&j[12], PxGet32(&j[12]) + 4096); }},
        {"content hash of another file", [](auto& j) { j[20] ^= 1; }},
        {"a changed byte in an entry", [](auto& j) { j[44 + 13 + 100] ^= 1; }},
        {"entry for a third file", [](auto& j) { j[44] = 2; }},
        {"entry off a piece boundary", [](auto& j) { j[45] += 1; }},
        {"entry past the original end", [](auto& j) { PxPut32(&j[45], 0x7FFFFE00); }},
        {"entry longer than the journal", [](auto& j) { PxPut32(&j[53], 0xFFFFFFF0); }},
        {"entry of no bytes", [](auto& j) { PxPut32(&j[53], 0); }},
        {"entry cut short", [](auto& j) { j.resize(56); }},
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

// The journal of an older build: no content hash per file.
std::vector<std::uint8_t> OldJournal(const std::vector<std::uint8_t>& j)
{
    std::vector<std::uint8_t> old(j.begin(), j.begin() + 12);
    old[7] = '1';
    const std::size_t files = PxGet32(&j[8]);
    for (std::size_t f = 0; f < files; ++f)
        old.insert(old.end(), j.begin() + 12 + 16 * f, j.begin() + 20 + 16 * f);
    old.insert(old.end(), j.begin() + 12 + 16 * files, j.end() - 4);
    old.resize(old.size() + 4);
    PxPut32(&old[old.size() - 4], PxJournalChecksum(old.data(), old.size() - 4));
    return old;
}

void SealJournal(std::vector<std::uint8_t>& j)
{
    PxPut32(&j[j.size() - 4], PxJournalChecksum(j.data(), j.size() - 4));
}

// A journal is put back only on the table it was written for: one left beside a table restored from a
// backup, or copied in with another folder's files, is refused and nothing is written, as is any journal
// that would leave something that is no table.
TEST_F(ParadoxCrash, AJournalOfAnotherTableOrStateIsRefused)
{
    struct TCase {
        const char* Name;
        // Gets the folder after the crash (table written in part, journal whole, and the backup of the
        // table from before its last change); leaves the state to open.
        std::function<void(const std::string& db, const std::string& mb, std::vector<std::uint8_t>& j)> Apply;
    };
    std::vector<std::uint8_t> backupDb, backupMb;
    const std::vector<TCase> cases = {
        {"table restored from an older backup",
         [&](const std::string& db, const std::string& mb, std::vector<std::uint8_t>&) {
             WriteBytes(db, backupDb);
             WriteBytes(mb, backupMb);
         }},
        {"journal copied in beside another table",
         [](const std::string& db, const std::string& mb, std::vector<std::uint8_t>&) {
             TScratchFolder other;
             const std::string odb = other.File("T.db");
             TParadoxTable::Create(odb, {{"Text", TPxFieldType::Alpha, 200}, {"Memo", TPxFieldType::Memo, 5}},
                                   {7, 1250, 1});
             {
                 TParadoxTable t(odb);
                 for (int i = 0; i < 12; ++i) {
                     TParadoxRecord r = t.NewRecord();
                     r[0] = TParadoxValue::Text("jiný " + std::to_string(i));
                     t.Append(r);
                 }
             }
             WriteBytes(db, Bytes(odb));
             WriteBytes(mb, Bytes(other.File("T.mb")));
         }},
        {"old journal: table of no bytes",
         [](const std::string&, const std::string&, std::vector<std::uint8_t>& j) {
             j = OldJournal(j);
             std::memset(&j[12], 0, 8);
             // No entry of the table file can lie inside a size of 0: keep only the blob file's.
             std::vector<std::uint8_t> kept(j.begin(), j.begin() + 28);
             for (std::size_t pos = 28; pos < j.size() - 4;) {
                 const std::size_t next = pos + 13 + PxGet32(&j[pos + 9]);
                 if (j[pos] == 1)
                     kept.insert(kept.end(), j.begin() + pos, j.begin() + next);
                 pos = next;
             }
             kept.resize(kept.size() + 4);
             j = kept;
             SealJournal(j);
         }},
        {"table of no bytes with a matching hash",
         [](const std::string&, const std::string&, std::vector<std::uint8_t>& j) {
             std::memset(&j[12], 0, 16);
             std::vector<std::uint8_t> kept(j.begin(), j.begin() + 44);
             for (std::size_t pos = 44; pos < j.size() - 4;) {
                 const std::size_t next = pos + 13 + PxGet32(&j[pos + 9]);
                 if (j[pos] == 1)
                     kept.insert(kept.end(), j.begin() + pos, j.begin() + next);
                 pos = next;
             }
             kept.resize(kept.size() + 4);
             j = kept;
             SealJournal(j);
         }},
        {"old journal: table shorter than its blocks",
         [](const std::string&, const std::string&, std::vector<std::uint8_t>& j) {
             j = OldJournal(j);
             PxPut32(&j[12], PxGet32(&j[12]) - 1024);
             SealJournal(j);
         }},
        {"old journal: blob file not of whole blocks",
         [](const std::string&, const std::string&, std::vector<std::uint8_t>& j) {
             j = OldJournal(j);
             PxPut32(&j[20], PxGet32(&j[20]) - 100);
             SealJournal(j);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchFolder dir;
        const std::string path = dir.File("T.db"), mb = dir.File("T.mb"), journal = path + "-journal";
        MakeTable(path);
        backupDb = Bytes(path);
        backupMb = Bytes(mb);
        {
            // The state the journal is written from differs from the backup by one record.
            TParadoxTable t(path);
            t.Delete(5);
        }
        JournalOnly(path, mb, 0);
        std::vector<std::uint8_t> j = Bytes(journal);
        c.Apply(path, mb, j);
        WriteBytes(journal, j);
        const auto db = Bytes(path), blobs = Bytes(mb);
        for (auto mode : {TParadoxTable::TMode::ReadWrite, TParadoxTable::TMode::ReadOnly}) {
            try {
                TParadoxTable t(path, mode);
                ADD_FAILURE() << "opened";
            } catch (const EDBEngineError& e) {
                EXPECT_EQ(std::string(e.what()), "Žurnál " + journal + " je poškozený.");
            }
        }
        EXPECT_EQ(Bytes(path), db);
        EXPECT_EQ(Bytes(mb), blobs);
        EXPECT_EQ(Bytes(journal), j);
    }
}

// A journal an older build left after a crash is still put back.
TEST_F(ParadoxCrash, AnOlderBuildsJournalIsStillRolledBack)
{
    TScratchFolder dir;
    const std::string path = dir.File("T.db"), mb = dir.File("T.mb"), journal = path + "-journal";
    MakeTable(path);
    const auto db0 = Bytes(path), mb0 = Bytes(mb);
    JournalOnly(path, mb, 0);
    WriteBytes(journal, OldJournal(Bytes(journal)));
    TParadoxTable t(path);
    EXPECT_EQ(t.RecordCount(), 12);
    EXPECT_EQ(Bytes(path), db0);
    EXPECT_EQ(Bytes(mb), mb0);
    EXPECT_FALSE(PxFileExists(journal));
}

// The content hash a commit records is kept up to date piece by piece; it must equal one computed afresh
// over the whole file after any mix of writes, growth and shrinking, or every later journal is refused.
TEST(ParadoxJournal, TheKeptContentHashMatchesTheBytesAfterEveryAccept)
{
    std::mt19937 random(55);
    TPxImage image;
    std::vector<std::uint8_t> start(5000);
    for (auto& b : start)
        b = static_cast<std::uint8_t>(random());
    image.Assign(start);
    for (int round = 0; round < 300; ++round) {
        for (int step = 0; step < 4; ++step) {
            const std::size_t size = image.Size();
            switch (random() % 3) {
                case 0:
                    if (size) {
                        const std::size_t at = random() % size,
                                          n = 1 + random() % std::min<std::size_t>(size - at, 1500);
                        std::memset(image.Modify(at, n), static_cast<int>(random()), n);
                    }
                    break;
                case 1:
                    image.Resize(size + random() % 2000);
                    break;
                default:
                    image.Resize(size - random() % (size / 2 + 1));
            }
        }
        if (round % 5 == 4) {
            // Thrown away: the hash still describes the original bytes.
            image.Discard();
        } else {
            image.Accept();
        }
        ASSERT_EQ(image.OriginalHash(), PxContentHash(image.Data(), image.Size())) << "round " << round;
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

// A table the system will not let us write (read-only): a change is refused before anything is written, so
// no journal is left beside it and the table opens again as it was, for reading and for writing.
TEST(ParadoxReadOnly, ARefusedWriteLeavesNoJournalAndTheTableStillOpens)
{
    TScratchFolder dir;
    const std::string path = dir.File("Leden.db"), mb = dir.File("Leden.mb"), journal = path + "-journal";
    MakeTable(path);
    const auto db = Bytes(path), blobs = Bytes(mb);
    TReadOnlyFile readOnly(path);
    if (!readOnly.Refuses())
        GTEST_SKIP() << "this user may write read-only files (root on Linux)";
    struct Change {
        const char* what;
        std::function<void(TParadoxTable&)> apply;
    };
    const Change changes[] = {
        {"append", [](TParadoxTable& t) { t.Append(t.NewRecord()); }},
        {"update", [](TParadoxTable& t) { t.Update(1, t.NewRecord()); }},
        {"delete", [](TParadoxTable& t) { t.Delete(0); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        {
            TParadoxTable t(path);
            EXPECT_THROW(c.apply(t), EDBEngineError);
        }
        EXPECT_FALSE(PxFileExists(journal));
        EXPECT_EQ(Bytes(path), db);
        EXPECT_EQ(Bytes(mb), blobs);
        TParadoxTable again(path);
        EXPECT_EQ(again.RecordCount(), 12);
    }
}

// A journal an older build left beside a read-only table whose write it refused: the table never changed,
// so the journal only goes and the table opens.
TEST(ParadoxReadOnly, AJournalOfAWriteThatNeverReachedTheTableOnlyGoes)
{
    TScratchFolder dir;
    const std::string path = dir.File("Leden.db"), mb = dir.File("Leden.mb"), journal = path + "-journal";
    MakeTable(path);
    const auto db = Bytes(path), blobs = Bytes(mb);
    {
        TPxImage dbImage, mbImage;
        dbImage.Assign(db);
        mbImage.Assign(blobs);
        std::memset(dbImage.Modify(0x800, 300), 0x5A, 300);
        PxWriteJournal(journal, {{path, &dbImage}, {mb, &mbImage}});
    }
    TReadOnlyFile readOnly(path);
    TParadoxTable t(path);
    EXPECT_EQ(t.RecordCount(), 12);
    EXPECT_FALSE(PxFileExists(journal));
    EXPECT_EQ(Bytes(path), db);
}

} // namespace
