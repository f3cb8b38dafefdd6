// Tables locked between processes: a second program cannot write a table the first has open.
#include "paradox_test_support.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

#ifdef _WIN32
#include "platform/rtl/winapi.h"
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

// The helper executable sits beside this test executable.
std::filesystem::path Helper()
{
#ifdef _WIN32
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / L"paradox_lock_helper.exe";
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "paradox_lock_helper";
#endif
}

struct TRun {
    int Exit;
    std::string Message;
};

// Runs the helper as a process of its own on `table` and waits for it.
TRun OtherProcess(const TScratchFolder& dir, const std::string& table, const char* mode, bool append = false)
{
    const std::string message = dir.File("message.txt");
    PxRemoveFile(message);
#ifdef _WIN32
    const std::wstring exe = Helper().wstring(), t = PxPath(table).wstring(), m = PxPath(message).wstring();
    const std::wstring q = L"\"" + exe + L"\"", qt = L"\"" + t + L"\"", qm = L"\"" + m + L"\"";
    std::wstring wmode(mode, mode + std::strlen(mode));
    const wchar_t* args[] = {q.c_str(), qt.c_str(), wmode.c_str(), qm.c_str(), append ? L"append" : nullptr, nullptr};
    const int exit = static_cast<int>(_wspawnv(_P_WAIT, exe.c_str(), args));
#else
    const std::string exe = Helper().string();
    const char* args[] = {exe.c_str(), table.c_str(), mode, message.c_str(), append ? "append" : nullptr, nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(args), environ) != 0 ||
        waitpid(pid, &status, 0) != pid)
        return {-1, "spawn failed"};
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    const auto bytes = Bytes(message);
    return {exit, std::string(bytes.begin(), bytes.end())};
}

TEST(ParadoxLock, ASecondProcessCannotOpenATableTheFirstMayWrite)
{
    TScratchFolder dir;
    const std::string path = dir.File("Leden.db");
    TParadoxTable::Create(path, {{"Text", TPxFieldType::Alpha, 40}});
    const std::string inUse = "Tabulku " + path + " má otevřenou jiný program";
    {
        TParadoxTable writer(path);
        for (const char* mode : {"rw", "ro"}) {
            SCOPED_TRACE(mode);
            const TRun run = OtherProcess(dir, path, mode, true);
            EXPECT_EQ(run.Exit, 3);
            EXPECT_EQ(run.Message.rfind(inUse, 0), 0u) << run.Message;
        }
        TParadoxRecord r = writer.NewRecord();
        r[0] = TParadoxValue::Text("first");
        writer.Append(r);
    }
    {
        // Readers share the table; a writer waits until they are gone.
        TParadoxTable reader(path, TParadoxTable::TMode::ReadOnly);
        EXPECT_EQ(OtherProcess(dir, path, "ro").Exit, 0);
        const TRun run = OtherProcess(dir, path, "rw", true);
        EXPECT_EQ(run.Exit, 3);
        EXPECT_EQ(run.Message.rfind(inUse, 0), 0u) << run.Message;
        // A handle that may write joins the reading one: from now on the other process cannot even read.
        TParadoxTable writer(path);
        EXPECT_EQ(OtherProcess(dir, path, "ro").Exit, 3);
    }
    // Once the table is free the other process writes, and nothing of the first process's rows is lost.
    EXPECT_EQ(OtherProcess(dir, path, "rw", true).Exit, 0);
    TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.ReadField(0, 0).AsString(), "first");
    EXPECT_EQ(t.ReadField(1, 0).AsString(), "from the second process");
}

} // namespace
