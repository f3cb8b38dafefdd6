// A backup to a folder or a restore from one, run in a process of its own through the real windows and ended at
// its N-th step as a kill ends a process (no clean-up of any kind): what the kill tests and the kill benchmark
// look at afterwards. The program's start runs first, as it would.
//
//   backup_cut_child backup|restore WORKING_FOLDER PLACE N [STARTED_FILE]
//
// N 0: no step ends it (a test may kill it from outside). STARTED_FILE is made when the program has started and the
// backup or restore begins, so that a kill from outside can aim at the work itself. Exit codes: 77 ended at step N, 0 the work was done
// before step N came, 2 the work failed (its message on the standard error), 1 wrong use.
#include <cstdio>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/backup_files.h"
#include "shell/backup_settings.h"
#include "shell/backup_window.h"
#include "shell/program.h"
#include "shell/restore_window.h"

namespace {

int cutAt = 0;
int steps = 0;

void Cut(const char* Step)
{
    if (++steps == cutAt) {
        std::fprintf(stderr, "cut at %d: %s\n", steps, Step);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 77);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5 && argc != 6)
        return 1;
    const std::string mode = Utf16ToUtf8(argv[1]), folder = Utf16ToUtf8(argv[2]), place = Utf16ToUtf8(argv[3]);
    cutAt = std::stoi(argv[4]);
    TCurrentFolderGuard current;
    if (!current.Change(folder))
        return 1;
    const TFolderCheck check = CheckWorkingFolder(WorkingFolder());
    if (!check.Error.empty())
        return 1;
    CreateStartUpModules(nullptr);
    BackupCutHook = &Cut;
    bool done = false;
    if (argc == 6)
        CloseHandle(CreateFileW(argv[5], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    {
        TScriptedUser user; // a message box nobody expects is answered, not waited for
        if (mode == "backup") {
            WriteBackupToFolder(true);
            WriteBackupFolder(place);
            WriteBackupKeep(2);
            auto form = MakeForm<TFrmZaloha>(nullptr);
            done = form->Zalohuj() == TFrmZaloha::TOutcome::Done;
        } else {
            auto form = MakeForm<TFrmOpenZaloha>(nullptr);
            form->UkazSlozku(place);
            done = form->Obnov() == TFrmOpenZaloha::TOutcome::Done;
        }
        for (const auto& box : user.MessageBoxes())
            std::fprintf(stderr, "%s: %s\n", box.first.c_str(), box.second.c_str());
    }
    BackupCutHook = nullptr;
    FreeStartUpModules();
    return done ? 0 : 2;
}
