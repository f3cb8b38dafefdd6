// An import killed at any moment: every ledger holds all of its new rows or none, the same import run again
// completes it without a duplicate, and taking it back removes both runs' rows.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "install/folder_layout.h"
#include "ledger/import/import_writer.h"
#include "platform/paradox/paradox_table.h"
#include "tests/ledger/import/kill_statement.h"

namespace {

const char* const Months[] = {"Leden.db",    "Unor.db",  "Brezen.db", "Duben.db", "Kveten.db",   "Cerven.db",
                              "Cervenec.db", "Srpen.db", "Zari.db",   "Rijen.db", "Listopad.db", "Prosinec.db"};

// Runs the helper and kills it after Delay; false when it finished first.
bool RunAndKill(const std::string& data, const std::string& record, std::chrono::milliseconds delay)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(KASOMAT_KILL_HELPER, KASOMAT_KILL_HELPER, data.c_str(), record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    const bool killed = kill(pid, SIGKILL) == 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return killed && WIFSIGNALED(status);
}

std::chrono::milliseconds HelperRunTime(const std::string& data, const std::string& record)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(KASOMAT_KILL_HELPER, KASOMAT_KILL_HELPER, data.c_str(), record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

TEST(ImportKill, AKilledImportLeavesWholeLedgersAndCompletesWhenRunAgain)
{
    std::random_device rd;
    const auto root = std::filesystem::temp_directory_path() / ("kasomat-import-kill-" + std::to_string(rd()));
    const std::string data = (root / "Data").string(), record = (root / "PosledniImport.txt").string();
    LayOutWorkingFolder(root.string());
    const auto whole = HelperRunTime(data, record);
    std::filesystem::remove_all(root);

    std::mt19937 random(rd());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        LayOutWorkingFolder(root.string());
        const auto delay = std::chrono::milliseconds(random() % (whole.count() + 1));
        RunAndKill(data, record, delay);
        // Opening a ledger puts back what a write interrupted: each holds all its rows or none.
        for (const char* m : Months) {
            const int n = TParadoxTable(LedgerPath(data, m)).RecordCount();
            EXPECT_TRUE(n == 0 || n == KillRowsPerMonth)
                << m << ": " << n << " rows after a kill at " << delay.count() << " ms";
        }
        // Run again: complete, no duplicate.
        TImportPlan plan = PlanImport(KillStatement(), 2024);
        MarkWrittenRows(plan, data);
        WriteImport(plan, data, record, "kill.gpc", SourceDigestOf("kill.gpc"));
        for (const char* m : Months) {
            const TParadoxTable t(LedgerPath(data, m));
            ASSERT_EQ(t.RecordCount(), KillRowsPerMonth) << m;
            std::set<std::string> digests;
            for (int i = 0; i < t.RecordCount(); ++i)
                digests.insert(t.ReadField(i, t.FieldIndex("Bytes 2 20")).AsString());
            EXPECT_EQ(digests.size(), static_cast<size_t>(KillRowsPerMonth)) << m;
        }
        const auto undo = UndoImport(data, record, 2024);
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->Removed, 12 * KillRowsPerMonth);
        EXPECT_EQ(undo->Missing, 0);
        std::filesystem::remove_all(root);
    }
}
