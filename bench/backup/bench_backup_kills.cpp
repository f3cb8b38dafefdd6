// Restores and backups killed at random moments: each run starts the real restore (or backup) in a process of its
// own (tests/shell/backup_cut_child_main.cpp), kills it after a random time within one undisturbed run's length,
// settles the folder as the next start does, and checks that the data are the old ones or the restored ones,
// whole, and that every backup set listed passes its check. Prints how the kills landed and how long a run takes.
//
//   bench_backup_kills [RUNS] [FOLDER]     (RUNS of each kind, default 40)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "install/folder_layout.h"
#include "platform/classes/inifile.h"
#include "platform/classes/stream.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/services/folder_copy.h"
#include "shell/backup_files.h"
#include "shell/backup_sets.h"

namespace {

using TSnapshot = std::map<std::string, std::string>;

// Reads every file under Root + Relative into Out, keyed by its path relative to Root with
// backslashes, so two snapshots are equal only when the same files hold the same bytes. Subfolders
// recurse with Relative extended by the folder name and a backslash, and the "." and ".." entries
// are skipped so the walk never climbs back up.
void Snap(const std::string& Root, const std::string& Relative, TSnapshot& Out)
{
    TSearchRec f;
    for (int r = FindFirst(Root + Relative + "*", faAnyFile, f); r == 0; r = FindNext(f)) {
        if (f.Name == "." || f.Name == "..")
            continue;
        if (f.Attr & faDirectory) {
            Snap(Root, Relative + f.Name + "\\", Out);
        } else {
            // Opened with fmShareDenyNone so a file that another handle still holds open can be
            // read, and the whole file becomes one string.
            TFileStream in(Root + Relative + f.Name, fmOpenRead | fmShareDenyNone);
            std::string bytes(static_cast<size_t>(in.Size()), '\0');
            in.ReadBuffer(bytes.data(), in.Size());
            Out[Relative + f.Name] = bytes;
        }
    }
}

// The state a restore replaces: both data folders plus one setting from Kasomat.ini. The setting's
// key has no backslash, so it cannot clash with a file key, and its default "?" makes a missing
// value differ from both "0" and "1".
TSnapshot DataOf(const std::string& W)
{
    TSnapshot s;
    Snap(W, "Data\\", s);
    Snap(W, "VlDb Data\\", s);
    s["Tipy"] = TIniFile(W + "Kasomat.ini").ReadString("Nastaveni", "Tipy", "?");
    return s;
}

// Each appended record fills only the "Text 80" field, numbered from 0, so the table grows by
// Count rows and its bytes change.
void AppendRows(const std::string& Table, int Count)
{
    TParadoxTable t(Table);
    for (int i = 0; i < Count; ++i) {
        TParadoxRecord r = t.NewRecord();
        r[static_cast<size_t>(t.FieldIndex("Text 80"))] = TParadoxValue::Text("řádek " + std::to_string(i));
        t.Append(r);
    }
}

struct TChild {
    PROCESS_INFORMATION pi{};
    // The child gets the mode, the working folder without its trailing backslash, the backup
    // place, a 0 and the path of the marker file it creates once its work begins.
    TChild(const std::string& Mode, const std::string& W, const std::string& Place, const std::string& Started)
    {
        wchar_t full[MAX_PATH];
        GetFullPathNameW(Utf8ToUtf16(BACKUP_CUT_CHILD).c_str(), MAX_PATH, full, nullptr);
        std::wstring command = L"\"" + std::wstring(full) + L"\" " + Utf8ToUtf16(Mode) + L" \"" +
                               Utf8ToUtf16(ExcludeTrailingBackslash(W)) + L"\" \"" + Utf8ToUtf16(Place) + L"\" 0 \"" +
                               Utf8ToUtf16(Started) + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // The process and thread handles land in pi; the object must stay alive until
        // GetExitCodeProcess below has read them, since the destructor closes both.
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    }
    ~TChild()
    {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // True when it ended by itself within Ms.
    bool Wait(DWORD Ms) { return WaitForSingleObject(pi.hProcess, Ms) == WAIT_OBJECT_0; }
    // Waiting after TerminateProcess keeps the recovery and the snapshot from starting while the
    // killed process is still ending.
    void Kill()
    {
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
};

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // With the default of 40, each mode makes 41 runs: run 0 to measure and 40 runs that can be
    // killed.
    const int runs = argc > 1 ? std::stoi(argv[1]) : 40;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string root = argc > 2 ? Utf16ToUtf8(argv[2]) : Utf16ToUtf8(temp) + "kasomat-kills";
    // w ends in a backslash because Snap, DataOf and the table paths append names to it directly.
    const std::string w = root + "\\work\\", place = root + "\\zalohy";
    // A fixed seed makes the sequence of kill moments repeat from one invocation to the next.
    std::mt19937 random(20261213);
    int failures = 0;

    // Restore runs first; landed, longest and total start afresh for each mode.
    for (const std::string mode : {"restore", "backup"}) {
        std::map<std::string, int> landed;
        double longest = 0, total = 0;
        for (int run = 0; run <= runs; ++run) {
            // Every run starts from nothing: a new layout, 60 rows, the setting at "1" and three
            // backup sets dated 1 to 3 January 2001.
            RemoveTree(root);
            ForceDirectories(place);
            LayOutWorkingFolder(ExcludeTrailingBackslash(w));
            AppendRows(w + "Data\\Leden.db", 60);
            TIniFile(w + "Kasomat.ini").WriteString("Nastaveni", "Tipy", "1");
            for (int day = 1; day <= 3; ++day)
                WriteBackupSet(w, place, EncodeDate(2001, 1, day));
            // Taken right after the sets are written, so it is what the backup sets hold.
            const TSnapshot restored = DataOf(w);
            AppendRows(w + "Data\\Leden.db", 5);
            TIniFile(w + "Kasomat.ini").WriteString("Nastaveni", "Tipy", "0");
            // Five more rows and the setting at "0" make the current state differ from the
            // backed-up one, so the two outcomes can be told apart.
            const TSnapshot old = DataOf(w);

            // Run 0 is undisturbed: the length of its work (from the moment the program has started and the
            // backup or restore begins) bounds the moments of the kills that follow, counted from that moment.
            const std::string started = root + "\\begun";
            TChild child(mode, w, place, started);
            bool ended = false;
            // Polls in 5 ms steps until the marker file appears or the child ends without it; the
            // clock starts only afterwards, so process start-up is left out of every timing.
            while (!ended && !FileExists(started))
                ended = child.Wait(5);
            const auto start = std::chrono::steady_clock::now();
            // For example, if run 0's work took 800 ms, at is drawn evenly from 0 to 800 ms, say
            // 312.7, and the wait below truncates it to 312 ms.
            const double at = run == 0 ? 0 : std::uniform_real_distribution<double>(0, longest)(random);
            if (!ended)
                ended = child.Wait(run == 0 ? 300000 : static_cast<DWORD>(at));
            if (!ended)
                child.Kill();
            // took also includes the kill and the wait for the process to end.
            const double took = Ms(std::chrono::steady_clock::now() - start);
            // Run 0's duration becomes the range of the later kill moments, and a non-zero exit
            // code from it counts as a failure.
            if (run == 0) {
                longest = took;
                DWORD code = 0;
                GetExitCodeProcess(child.pi.hProcess, &code);
                std::printf("%s: the work of an undisturbed run takes %.0f ms, and it ends with %lu\n", mode.c_str(),
                            took, static_cast<unsigned long>(code));
                if (code != 0)
                    ++failures;
            } else {
                total += took;
            }

            // What the next start does, then what it finds.
            const TRestoreRecovery recovery = RecoverUnfinishedRestore(w);
            const TSnapshot now = DataOf(w);
            // Each outcome is either all-lowercase or all-capitals. The check further down counts
            // any capital letter as a failure, so a new outcome must follow that rule.
            std::string outcome = now == old ? "old data" : now == restored ? "restored data" : "MIXED OR DAMAGED";
            if (recovery.Failed)
                outcome = "NOT SETTLED";
            int badSets = 0;
            // Every listed set is checked, including any that the killed run left behind; each
            // exception counts as one bad set.
            for (const TBackupSet& s : FindBackupSets(place)) {
                try {
                    VerifyBackupSet(s.Folder);
                } catch (const std::exception& e) {
                    ++badSets;
                    std::printf("  run %d: set %s fails its check: %s\n", run, s.Name.c_str(), e.what());
                }
            }
            // For a backup, unchanged data are the expected result, so that result is given its
            // own lowercase label.
            if (mode == "backup" && outcome == "old data")
                outcome = "data untouched";
            if (outcome.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos || badSets > 0) {
                ++failures;
                std::printf("  run %d (killed after %.0f ms): %s\n", run, at, outcome.c_str());
            }
            // Only the killed runs are tallied, keyed by whether the child ended first, the
            // outcome, and whether the recovery found something to settle.
            if (run > 0)
                ++landed[(ended ? "ended by itself, " : "killed, ") + outcome +
                         (recovery.Found ? ", settled at the start" : "")];
        }
        // The average divides by runs and not by runs + 1, because total leaves out run 0.
        std::printf("%s: %d runs killed at a random moment of their work, %.0f ms into it on average:\n", mode.c_str(),
                    runs, total / runs);
        for (const auto& [what, count] : landed)
            std::printf("  %3d  %s\n", count, what.c_str());
    }
    RemoveTree(root);
    // The exit code is 1 when any run failed.
    std::printf("%s\n", failures == 0 ? "no run lost or mixed data" : "RUNS LOST OR MIXED DATA");
    return failures == 0 ? 0 : 1;
}
