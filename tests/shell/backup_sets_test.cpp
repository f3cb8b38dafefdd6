// Backup sets and the restore's checks without windows: the names a restore refuses, the settings file and
// pictures it checks, the list of a set and what a damaged set is refused for, pruning, links.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/folder_layout.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "shell/backup_files.h"
#include "shell/backup_sets.h"
#include "shell/restore_checks.h"
#include "tests/shell/backup_test_support.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// UnsafeBackupName returns an empty string for a name a restore accepts and otherwise the reason
// for refusing it. The table shows that both separators and any case of the settings name pass. It
// also shows what is refused: an empty name, rooted and drive names, a stream suffix, dot and
// doubled segments, a trailing dot, device names even with an extension, forbidden characters, a
// bare folder, and names outside the known folders or files.
TEST(BackupNames, UnsafeNamesAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"Data\\Leden.db", true},
        {"Data\\Data01\\Položky1.db", true},
        {"VlDb Data\\Adresy.db", true},
        {"Kasomat.ini", true},
        {"kasomat.INI", true},
        {"Data/Leden.db", true},
        {"", false},
        {"\\Windows\\win.ini", false},
        {"/etc/passwd", false},
        {"C:\\Kasomat\\Data\\Leden.db", false},
        {"Data\\Leden.db:skryte", false},
        {"Data\\..\\..\\Windows\\win.ini", false},
        {"..\\Kasomat.ini", false},
        {"Data/../../x.db", false},
        {"Data\\.\\Leden.db", false},
        {"Data\\\\Leden.db", false},
        {"Data\\.. \\x.db", false},
        {"Data\\Leden.db.", false},
        {"Data\\CON", false},
        {"Data\\nul.txt", false},
        {"Data\\com1.db", false},
        {"Data\\a<b.db", false},
        {"Data\\a?.db", false},
        {"Data", false},
        {"Jine\\Leden.db", false},
        {"Kasomat2.ini", false},
    };
    // Each row is checked alone, so a single wrong verdict does not hide the rest of the table.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the name to any failure, so the failing row shows in the output.
        SCOPED_TRACE(c.name);
        const std::string reason = UnsafeBackupName(c.name);
        // Only emptiness is compared, which keeps the test free of the wording; the streamed
        // reason shows why a name meant to be safe was refused.
        EXPECT_EQ(reason.empty(), c.safe) << reason;
    }
}

// SettingsFileFault returns empty for a sound file. By this table, sound means a Nastaveni section
// with at least one key. The section may be in any case, may have blanks inside its brackets, and
// may follow comments, blank lines or other sections.
TEST(BackupNames, DamagedSettingsFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool sound;
    };
    // The length argument keeps all 16 bytes, the zero bytes included; built from the literal
    // alone, the string would end at its first zero byte.
    const Case cases[] = {
        {"the installer's", KasomatIniText("C:\\Kasomat", '\\'), true},
        {"minimal", "[Nastaveni]\r\nTipy=1\r\n", true},
        {"lower case, comment, blanks", "; nastaveni\r\n\r\n[ nastaveni ]\r\nTipy = 1\r\n", true},
        {"other sections first", "[SetMesice]\r\nCas1=1\r\n[Nastaveni]\r\nX=1\r\n", true},
        {"empty", "", false},
        {"only blanks", "  \r\n\r\n", false},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"text, no settings", "Milý deníčku,\r\ndnes jsem zálohoval.\r\n", false},
        {"no main section", "[SetMesice]\r\nCas1=1\r\n", false},
        {"main section without keys", "[Nastaveni]\r\n[SetMesice]\r\nCas1=1\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damage = SettingsFileFault(c.bytes);
        EXPECT_EQ(damage.empty(), c.sound) << damage;
    }
}

TEST(BackupNames, SetNamesCarryTheirTime)
{
    // 14:05:59.900 becomes "14-06" because the time is rounded to the nearest minute rather than
    // cut off.
    const TDateTime when = EncodeDate(2026, 12, 13) + EncodeTime(14, 5, 59, 900);
    EXPECT_EQ(BackupSetName(when), "Kasomat-záloha 2026-12-13 14-06"); // the second rounds up
    struct Case {
        const char* name;
        bool set;
    };
    // Accepted names may differ in letter case and may carry a numeric " (n)" suffix. Working
    // suffixes, an impossible month or hour, a missing time and a non-numeric suffix are refused.
    const Case cases[] = {
        {"Kasomat-záloha 2026-12-13 14-05", true},          {"Kasomat-záloha 2026-12-13 14-05 (2)", true},
        {"kasomat-ZÁLOHA 2026-12-13 14-05", true},          {"Kasomat-záloha 2026-12-13 14-05.~kopie", false},
        {"Kasomat-záloha 2026-12-13 14-05.~mazani", false}, {"Kasomat-záloha 2026-13-13 14-05", false},
        {"Kasomat-záloha 2026-12-13 24-05", false},         {"Kasomat-záloha 2026-12-13", false},
        {"Kasomat-záloha 2026-12-13 14-05 (x)", false},     {"Fotky", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing starts from zero so that a refused name leaves no earlier value behind.
        TDateTime parsed = 0;
        EXPECT_EQ(ParseBackupSetName(c.name, parsed), c.set);
        if (c.set) {
            // Every accepted name maps back to the canonical name, so only the time survives
            // parsing; the suffix and letter case do not.
            EXPECT_EQ(BackupSetName(parsed), "Kasomat-záloha 2026-12-13 14-05");
        }
    }
}

// A list whose every line is edited in turn, re-signed or not.
TEST(BackupSetList, EditedListsAreRefusedNamingTheList)
{
    TSetList list;
    list.Created = "2026-12-13 14:05:00";
    list.Files = {{"Data\\Leden.db", 2048, std::string(40, 'a')}, {"Kasomat.ini", 10, std::string(40, 'b')}};
    // The round trip must give back the same list. The second argument of ParseSetList is only the
    // name that appears in error messages.
    const std::string text = SetListText(list);
    EXPECT_EQ(ParseSetList(text, "x"), list);
    EXPECT_NE(text.find("Digest: Ripe Message Digest 160\r\n"), std::string::npos);

    // Lists signed as the program signs them, but with what it never writes.
    auto signedWith = [&](const std::function<void(TSetList&)>& Edit) {
        // Each case edits its own copy, and SetListText signs the edit. Those cases therefore pass
        // the checksum and must be caught by the format checks that follow it.
        TSetList edited = list;
        Edit(edited);
        return SetListText(edited);
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected; // part of the message
    };
    std::string oneByte = text;
    // The '2' of 2048 becomes '3', giving 3048 without re-signing, so only the checksum can catch
    // it.
    oneByte[oneByte.find("2048")] = '3';
    const Case cases[] = {
        {"a size changed", oneByte, "kontrolní součet nesouhlasí"},
        {"cut short", text.substr(0, text.size() - 5), "useknutý"},
        {"nothing after the title", "Kasomat – záloha dat\r\n", "nemá tvar"},
        {"a newer version", signedWith([](TSetList& l) { l.Version = 2; }), "novější verze"},
        {"an unknown digest", StringReplace(text, "Ripe Message Digest 160", "SHA-512", 0), "nezná"},
        {"a file twice", signedWith([](TSetList& l) { l.Files[1].Name = "data\\LEDEN.DB"; }), "dvakrát"},
        {"a size that is no number", signedWith([](TSetList& l) { l.Files[0].Size = -1; }), "nemá tvar"},
        {"no file", signedWith([](TSetList& l) { l.Files.clear(); }), "žádný soubor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The name given here must come back in every message, so the user learns which list
            // was refused.
            ParseSetList(c.bytes, "Sada\\Kasomat-záloha.txt");
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Sada\\Kasomat-záloha.txt"), std::string::npos) << e.what();
        }
    }
}

// Each test gets a working folder and a place for sets beside it, whose path ends in "-zalohy".
// The place is emptied before the test and removed after it.
class BackupSets : public ::testing::Test {
protected:
    // The initialiser list relies on declaration order: folder_ is built before w_ and place_,
    // both of which read it.
    BackupSets() : folder_("sets"), place_(folder_.Path() + "-zalohy")
    {
        // Leftovers from an earlier run would change what FindBackupSets counts, so the place is
        // cleared first.
        fs::remove_all(PathOf(place_));
        fs::create_directories(PathOf(place_));
        // Three rows give Leden.db content, which the one-byte damage case needs in order to flip
        // a byte in the middle.
        AppendRows(w_ + "Data\\Leden.db", 3, "leden");
    }
    ~BackupSets() override
    {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(PathOf(place_), ec);
    }
    std::string Write(TDateTime When) { return WriteBackupSet(w_, place_, When); }
    // Each set time falls on a day of December 2026, on the hour.
    static TDateTime At(int Day, int Hour = 12) { return EncodeDate(2026, 12, Day) + EncodeTime(Hour, 0, 0, 0); }

    TBackupWorkingFolder folder_;
    std::string w_ = folder_.W();
    std::string place_;
};

TEST_F(BackupSets, ASetHoldsTheWorkingFoldersFilesAndPassesItsCheck)
{
    std::vector<TSetStep> seen;
    // The callback records the steps in the order WriteBackupSet reports them.
    const std::string set = WriteBackupSet(w_, place_, At(13, 14), [&](TSetStep s) { seen.push_back(s); });
    EXPECT_EQ(ExtractFileName(set), "Kasomat-záloha 2026-12-13 14-00");
    EXPECT_EQ(seen, (std::vector<TSetStep>{TSetStep::Data, TSetStep::VlDb, TSetStep::Settings, TSetStep::Verify}));
    EXPECT_EQ(SnapshotOf(set + "\\Data"), SnapshotOf(w_ + "Data"));
    EXPECT_EQ(SnapshotOf(set + "\\VlDb Data"), SnapshotOf(w_ + "VlDb Data"));
    EXPECT_EQ(ReadBytes(PathOf(set + "\\Kasomat.ini")), ReadBytes(PathOf(w_ + "Kasomat.ini")));
    const TSetList list = VerifyBackupSet(set);
    // The list holds every file of both data folders plus one for the settings file; the list
    // itself is not counted.
    EXPECT_EQ(list.Files.size(), SnapshotOf(w_ + "Data").size() + SnapshotOf(w_ + "VlDb Data").size() + 1);
    // A second backup in the same minute is a set of its own.
    EXPECT_EQ(ExtractFileName(Write(At(13, 14))), "Kasomat-záloha 2026-12-13 14-00 (2)");
    const auto sets = FindBackupSets(place_);
    ASSERT_EQ(sets.size(), 2u);
    // Both sets carry the same time, yet the suffixed one comes first.
    EXPECT_EQ(sets[0].Name, "Kasomat-záloha 2026-12-13 14-00 (2)"); // newest first
    EXPECT_TRUE(sets[0].HasList);
    // The caption shows the date with spaces after the dots and two spaces before the time.
    EXPECT_NE(BackupSetCaption(sets[0]).find("13. 12. 2026  14:00"), std::string::npos) << BackupSetCaption(sets[0]);
}

// Each case writes a fresh set, damages it and expects the refusal to name the damaged file
// relative to the set. The set is then removed, so every case starts from a single undamaged set.
TEST_F(BackupSets, DamagedOrIncompleteSetsAreRefusedNamingTheFile)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        const char* named; // below the set
    };
    const Case cases[] = {
        {"one byte changed",
         [](const std::string& s) {
             std::string b = ReadBytes(PathOf(s + "\\Data\\Leden.db"));
             // Flipping one bit keeps the size, so the refusal has to come from the file's
             // content.
             b[b.size() / 2] ^= 1;
             WriteBytes(PathOf(s + "\\Data\\Leden.db"), b);
         },
         "Data\\Leden.db"},
        {"a file missing", [](const std::string& s) { fs::remove(PathOf(s + "\\VlDb Data\\Adresy.db")); },
         "VlDb Data\\Adresy.db"},
        {"the list edited",
         [](const std::string& s) {
             std::string b = ReadBytes(PathOf(s + "\\Kasomat-záloha.txt"));
             // XOR with 1 turns an ASCII digit into another digit, so the list stays well formed
             // and only its checksum can refuse it.
             b[b.find("Kasomat.ini") - 2] ^= 1; // a digit of the settings file's size
             WriteBytes(PathOf(s + "\\Kasomat-záloha.txt"), b);
         },
         "Kasomat-záloha.txt"},
        {"the list missing", [](const std::string& s) { fs::remove(PathOf(s + "\\Kasomat-záloha.txt")); },
         "Kasomat-záloha.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string set = Write(At(1));
        c.damage(set);
        try {
            VerifyBackupSet(set);
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        fs::remove_all(PathOf(set));
    }
}

// A list re-signed by someone who knows the format still cannot send a file out of the working folder.
TEST_F(BackupSets, ClimbingNamesInAListAreRefused)
{
    const std::string set = Write(At(2));
    TSetList list = ParseSetList(ReadBytes(PathOf(set + "\\Kasomat-záloha.txt")), "x");
    for (const char* name : {"Data\\..\\..\\Kasomat.ini", "C:\\Windows\\win.ini", "\\Kasomat.ini"}) {
        SCOPED_TRACE(name);
        TSetList climbing = list;
        // SetListText re-signs the list, so only the name check stands between the set and a
        // restore that writes outside the working folder.
        climbing.Files.back().Name = name;
        WriteBytes(PathOf(set + "\\Kasomat-záloha.txt"), SetListText(climbing));
        try {
            VerifyBackupSet(set);
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& e) {
            // The message must quote the refused entry as written in the list.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("disketa"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BackupSets, PruningKeepsTheNewestAndClearsWhatCutsLeft)
{
    // Five sets at noon, from the first to the fifth of December.
    for (int day = 1; day <= 5; ++day)
        Write(At(day));
    // Left by backups cut off: one half written before, one half removed.
    fs::create_directories(PathOf(place_ + "\\Kasomat-záloha 2026-11-30 12-00.~kopie\\Data"));
    fs::create_directories(PathOf(place_ + "\\Kasomat-záloha 2026-11-29 12-00.~mazani\\Data"));
    fs::create_directories(PathOf(place_ + "\\Fotky")); // the user's own
    const std::string newest = Write(At(6));
    // Keeping 3 counts the new set. The cut-off leftovers go, while a folder whose name is no set
    // name is left alone.
    PruneBackupSets(place_, 3, newest);
    std::vector<std::string> names;
    for (const TBackupSet& s : FindBackupSets(place_))
        names.push_back(s.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kasomat-záloha 2026-12-06 12-00", "Kasomat-záloha 2026-12-05 12-00",
                                               "Kasomat-záloha 2026-12-04 12-00"}));
    EXPECT_FALSE(fs::exists(PathOf(place_ + "\\Kasomat-záloha 2026-11-30 12-00.~kopie")));
    EXPECT_FALSE(fs::exists(PathOf(place_ + "\\Kasomat-záloha 2026-11-29 12-00.~mazani")));
    EXPECT_TRUE(fs::exists(PathOf(place_ + "\\Fotky")));
    // The set just written is kept whatever the number says.
    PruneBackupSets(place_, 0, newest);
    ASSERT_EQ(FindBackupSets(place_).size(), 1u);
    EXPECT_EQ(FindBackupSets(place_)[0].Folder, newest);
}

TEST_F(BackupSets, WritingStopsOnAPlaceItCannotUseLeavingNothing)
{
    struct Case {
        std::string place;
        const char* expected;
    };
    // The place must exist and must not lie inside the working folder's data; the lower-case "vldb
    // data" shows this comparison ignores case.
    const Case cases[] = {{place_ + "\\neni", "neexistuje"},
                          {w_ + "Data\\Data01", "mezi daty programu"},
                          {w_ + "vldb data", "mezi daty programu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        try {
            WriteBackupSet(w_, c.place, At(3));
            ADD_FAILURE() << "written";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A refused place must leave no set or half-written folder behind, in either location.
    EXPECT_TRUE(FindBackupSets(place_).empty());
    EXPECT_TRUE(FindBackupSets(w_ + "Data\\Data01").empty());
}

// Links in the working folder stay out of a set; a link in a set makes it refused.
TEST_F(BackupSets, LinksAreNeitherBackedUpNorRestored)
{
    TSymbolicLinks links;
    const std::string outside = place_ + "\\venku.txt";
    WriteBytes(PathOf(outside), "tajné");
    // Where no link can be made, the test is skipped rather than failed.
    if (!links.Make(outside, w_ + "Data\\odkaz.txt"))
        GTEST_SKIP() << "no symbolic links here";
    const std::string set = Write(At(4));
    // The link is left out both as a file in the set and as an entry in its list.
    EXPECT_FALSE(fs::exists(PathOf(set + "\\Data\\odkaz.txt")));
    for (const TSetFile& f : VerifyBackupSet(set).Files)
        EXPECT_NE(f.Name, "Data\\odkaz.txt");

    // A link put into a set, listed as one of its files.
    TSetList list = VerifyBackupSet(set);
    ASSERT_TRUE(links.Make(outside, set + "\\Data\\Extra.db"));
    // Size 6 matches the UTF-8 bytes of "tajné", so the listed size agrees with the target and the
    // refusal must come from the link itself.
    list.Files.push_back({"Data\\Extra.db", 6, std::string(40, '0')});
    WriteBytes(PathOf(set + "\\Kasomat-záloha.txt"), SetListText(list));
    try {
        VerifyBackupSet(set);
        ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
        // The refusal names the linked entry.
        EXPECT_NE(std::string(e.what()).find("Data\\Extra.db"), std::string::npos) << e.what();
    }
}

} // namespace
