// A backup and a restore killed at each of their steps (in a process of their own, see backup_cut_child_main.cpp):
// the next start finds the old data or the restored data whole, and every backup it lists is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "controls/zkv/ini_entry.h"
#include "platform/classes/inifile.h"
#include "platform/controls/testing.h"
#include "platform/rtl/datetime.h"
#include "shell/backup_files.h"
#include "shell/backup_sets.h"
#include "shell/program.h"
#include "tests/shell/backup_test_support.h"

namespace fs = std::filesystem;

namespace {

// Everything a restore replaces is compared at once with the defaulted ==: both data folders and
// one setting.
struct TData {
    std::map<std::string, std::string> Data, VlDb;
    std::string Tipy; // a setting the restore brings back
    bool operator==(const TData&) const = default;
};

TData DataOf(const std::string& W)
{
    // A missing Tipy key reads as "(chybí)", which differs from both "0" and "1".
    return {SnapshotOf(W + "Data"), SnapshotOf(W + "VlDb Data"),
            TIniFile(W + "Kasomat.ini").ReadString("Nastaveni", "Tipy", "(chybí)")};
}

// Runs the child to its Cut-th step; its exit code (77: killed there).
DWORD RunChild(const std::string& Mode, const std::string& W, const std::string& Place, int Cut)
{
    // The folder is passed without its trailing backslash, because under the usual Windows
    // argument parsing a backslash right before the closing quote would make the quote literal.
    std::wstring command = L"\"" + Utf8ToUtf16(FullPathOf(BACKUP_CUT_CHILD)) + L"\" " + Utf8ToUtf16(Mode) + L" \"" +
                           Utf8ToUtf16(ExcludeTrailingBackslash(W)) + L"\" \"" + Utf8ToUtf16(Place) + L"\" " +
                           std::to_wstring(Cut);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Exit code 1000 means the child never started, 1001 that its exit code was not read, and 1002
    // that it was killed after the wait; none can be mistaken for 0 or 77.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 1000;
    DWORD code = 1001;
    // The child gets 180000 ms, which is three minutes.
    if (WaitForSingleObject(pi.hProcess, 180000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1002);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// The program's start over the folder: the cut is settled, and every table opens without a word.
std::string StartProgram(const TBackupWorkingFolder& Folder)
{
    // The folder check runs first, as at a real start, and its Notice is returned for the caller
    // to compare.
    const TFolderCheck check = CheckWorkingFolder(ExcludeTrailingBackslash(Folder.W()));
    EXPECT_EQ(check.Error, "");
    TScriptedUser user;
    {
        // The program is started and shut down at once; the scripted user with no steps records
        // any window or message box that appears.
        TStarted started;
    }
    // The streamed front() is evaluated only when the expectation fails, that is, when the list is
    // not empty.
    EXPECT_TRUE(user.Unexpected().empty()) << user.Unexpected().front();
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.MessageBoxes().front().second;
    return check.Notice;
}

TEST(RestoreCut, EveryStepLeavesTheOldOrTheRestoredDataWhole)
{
    std::set<std::string> outcomes;
    bool finished = false;
    // The cut moves one step further each round, and the loop stops after the first run the child
    // finishes (exit 0), when no step ended it.
    for (int cut = 1; cut <= 40 && !finished; ++cut) {
        SCOPED_TRACE("cut at step " + std::to_string(cut));
        TBackupWorkingFolder folder("cut");
        const std::string w = folder.W(), place = FullPathOf(folder.Path() + "-zalohy");
        fs::remove_all(PathOf(place));
        fs::create_directories(PathOf(place));
        AppendRows(w + "Data\\Leden.db", 60, "zálohovaný řádek");
        TIniFile(w + "Kasomat.ini").WriteString("Nastaveni", "Tipy", "1");
        // The backup set holds 60 rows and Tipy "1"; after it, 5 more rows and Tipy "0" make the
        // old state, so the two states differ in both data and setting.
        WriteBackupSet(w, place, EncodeDate(2026, 12, 1));
        const TData restored = DataOf(w);
        AppendRows(w + "Data\\Leden.db", 5, "novější řádek");
        TIniFile(w + "Kasomat.ini").WriteString("Nastaveni", "Tipy", "0");
        const TData old = DataOf(w);

        const DWORD code = RunChild("restore", w, place, cut);
        ASSERT_TRUE(code == 77 || code == 0) << "the child ended with " << code;
        finished = code == 0;
        const std::string notice = StartProgram(folder);
        const TData now = DataOf(w);
        const int rows = RowCount(w + "Data\\Leden.db");
        // A mix of old and restored data matches neither snapshot and fails the else branch.
        if (now == restored) {
            EXPECT_EQ(rows, 60);
            outcomes.insert("restored");
        } else {
            EXPECT_EQ(now, old) << "neither the old data nor the restored ones";
            EXPECT_EQ(rows, 65);
            outcomes.insert("old");
        }
        // After the start, neither staging folder remains, wherever the cut fell.
        EXPECT_FALSE(fs::exists(PathOf(w + "~Obnova")));
        EXPECT_FALSE(fs::exists(PathOf(w + "~Puvodni")));
        // A cut run leaves something for the start to report, while a finished run leaves nothing
        // to report.
        EXPECT_EQ(notice.empty(), finished) << notice;
        fs::remove_all(PathOf(place));
    }
    EXPECT_TRUE(finished) << "the restore never finished";
    // Both outcomes must occur across the cuts, so the switch from old to restored data was
    // reached and crossed.
    EXPECT_EQ(outcomes, (std::set<std::string>{"old", "restored"}));
}

TEST(BackupCut, EveryStepLeavesTheWorkingFolderAndEveryListedSetWhole)
{
    bool finished = false;
    for (int cut = 1; cut <= 40 && !finished; ++cut) {
        SCOPED_TRACE("cut at step " + std::to_string(cut));
        TBackupWorkingFolder folder("cut");
        const std::string w = folder.W(), place = FullPathOf(folder.Path() + "-zalohy");
        fs::remove_all(PathOf(place));
        fs::create_directories(PathOf(place));
        AppendRows(w + "Data\\Leden.db", 10, "řádek");
        // Three older sets; two are kept.
        std::set<std::string> older;
        // Three sets are made on three successive days; their names are kept so a new set can be
        // told apart from them.
        for (int day = 1; day <= 3; ++day)
            older.insert(ExtractFileName(WriteBackupSet(w, place, EncodeDate(2001, 1, day))));
        const TData before = DataOf(w);

        // The child keeps two sets, so the backup must also delete older sets, and it can be cut
        // during that deletion too.
        const DWORD code = RunChild("backup", w, place, cut);
        ASSERT_TRUE(code == 77 || code == 0) << "the child ended with " << code;
        finished = code == 0;
        EXPECT_EQ(StartProgram(folder), "");
        // A backup, cut or not, never changes the working data.
        EXPECT_EQ(DataOf(w), before);
        const auto sets = FindBackupSets(place);
        // Every set the list shows, even in the middle of a backup, must pass verification, so a
        // half-written set must never be listed.
        for (const TBackupSet& s : sets) {
            SCOPED_TRACE(s.Name);
            EXPECT_NO_THROW(VerifyBackupSet(s.Folder));
        }
        // The newest of the older sets stays until a new one is whole; at the end two remain.
        std::set<std::string> names;
        for (const TBackupSet& s : sets)
            names.insert(s.Name);
        EXPECT_TRUE(names.count("Kasomat-záloha 2001-01-03 00-00")) << "the newest older set is gone";
        if (finished) {
            // After a finished run, two sets remain, and the first in the list is the new one
            // rather than an older set.
            EXPECT_EQ(sets.size(), 2u);
            EXPECT_FALSE(older.count(sets[0].Name)) << "no new set";
        }
        fs::remove_all(PathOf(place));
    }
    EXPECT_TRUE(finished) << "the backup never finished";
}

} // namespace
