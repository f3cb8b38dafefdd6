// The components that act on the machine, through recording fakes of the system services: the screen saver,
// the end of the Windows session, the dialog sound and the shell file operations (also one real copy).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/zkv/custom_dialog.h"
#include "controls/zkv/exit_windows.h"
#include "controls/zkv/file_operator.h"
#include "controls/zkv/screen_saver.h"
#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/working_folder.h"
#include "platform/services/recording_fakes.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Active and SecondsToActivate act on the system's settings through the fake. Switching off
// records a call at once, while Execute when off records nothing, so StartScreenSaver appears once
// among the four calls.
TEST(ZkvScreenSaver, SwitchAndTimeoutLiveInTheSystem)
{
    TRecordingSystem system;
    TScopedSystemService installed(system);
    TZKVScreenSaver saver(nullptr);
    saver.SetActive(false);
    EXPECT_TRUE(saver.Execute()); // switched off: nothing starts
    saver.SetActive(true);
    saver.SetSecondsToActivate(300);
    EXPECT_TRUE(saver.Active());
    EXPECT_EQ(saver.SecondsToActivate(), 300);
    EXPECT_TRUE(saver.Execute());
    EXPECT_EQ(system.Calls(), (Lines{"SetScreenSaverActive 0", "SetScreenSaverActive 1", "SetScreenSaverTimeout 300",
                                     "StartScreenSaver"}));
}

// Six sounds give five calls: bNone records no Beep, and each other sound records its own value in
// the order it was set. Execute returns false every time.
TEST(ZkvCustomDialog, SoundsAreTheSystemsBeeps)
{
    TRecordingSystem system;
    TScopedSystemService installed(system);
    TZKVCustomDialog dialog(nullptr);
    for (TZKVBeeptype b : {bNone, bDefault, bAsterix, bExclamation, bQuestion, bCriticalStop}) {
        dialog.SetSound(b);
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_EQ(system.Calls(), (Lines{"Beep 0x0", "Beep 0x40", "Beep 0x30", "Beep 0x20", "Beep 0x10"}));
}

// Each exit type records its own flag value and makes the application terminate. OnExecute fires
// on every Execute, even when the user answers No or Windows refuses, so the count is 5 + 1 + 1 =
// 7.
TEST(ZkvExitWindows, FlagsQuestionAndErrors)
{
    TRecordingSystem system;
    TScopedSystemService installed(system);
    TZKVExitWindows exitWindows(nullptr);
    int executes = 0;
    exitWindows.SetOnExecute([&](TObject* Sender) {
        EXPECT_EQ(Sender, &exitWindows);
        ++executes;
    });
    for (TZKVExitType t : {xLogoff, xReboot, xShutDown, xPowerOff, xForce}) {
        exitWindows.SetExitType(t);
        EXPECT_TRUE(exitWindows.Execute());
        // The application is told to end: its loop meets the quit message.
        EXPECT_TRUE(PumpUntil([] { return Application()->Terminated(); }, 2000));
        // Without clearing the flag, the next PumpUntil would succeed at once on the old quit.
        Application()->ResetTerminated();
    }
    EXPECT_EQ(system.Calls(),
              (Lines{"ExitSession 0x0", "ExitSession 0x2", "ExitSession 0x1", "ExitSession 0x8", "ExitSession 0x4"}));

    // Asked first: No ends it before anything reaches the system.
    exitWindows.SetConfirm(true);
    {
        TScriptedUser user;
        user.ClickButton(ControlsText::MsgDlgCaptions[mtConfirmation], ControlsText::MsgDlgButtons[mbNo]);
        EXPECT_FALSE(exitWindows.Execute());
        EXPECT_TRUE(user.Done());
    }
    EXPECT_EQ(system.Calls().size(), 5u);

    // Windows refuses: the code lands in LastError and the program goes on.
    system.SetExitSessionError(1314);
    {
        TScriptedUser user;
        user.ClickButton(ControlsText::MsgDlgCaptions[mtConfirmation], ControlsText::MsgDlgButtons[mbYes]);
        EXPECT_FALSE(exitWindows.Execute());
    }
    EXPECT_EQ(exitWindows.LastError(), "Error: 1314");
    // Messages are pumped so that a quit posted by the failed exit would be seen before Terminated
    // is checked.
    Application()->ProcessMessages();
    EXPECT_FALSE(Application()->Terminated());
    EXPECT_EQ(executes, 7);
}

// SetUp puts the shell fake in record-only mode, lists three files and binds all nine events to
// one logger, which also checks that Sender is the operator.
class FileOperator : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell_.SetRecordOnly(true);
        for (const char* e : {"Leden.db", "Únor.db", "Březen.db"})
            op_.FilesFrom()->Add(e);
        // Each pair names an event member and its log text. op_.*event assigns through the member
        // pointer, and the name is copied into the lambda as a std::string.
        for (auto [event, name] : {std::pair{&TZKVFileOperator::OnSuccessCopy, "success copy"},
                                   {&TZKVFileOperator::OnSuccessDelete, "success delete"},
                                   {&TZKVFileOperator::OnSuccessMove, "success move"},
                                   {&TZKVFileOperator::OnSuccessRename, "success rename"},
                                   {&TZKVFileOperator::OnFailCopy, "fail copy"},
                                   {&TZKVFileOperator::OnFailDelete, "fail delete"},
                                   {&TZKVFileOperator::OnFailMove, "fail move"},
                                   {&TZKVFileOperator::OnFailRename, "fail rename"},
                                   {&TZKVFileOperator::OnDone, "done"}})
            op_.*event = [this, name = std::string(name)](TObject* Sender) {
                EXPECT_EQ(Sender, &op_);
                events_.push_back(name);
            };
    }

    // Members are built in this order: the fake, then its installation, then the operator. They
    // are destroyed in reverse, so the fake stays installed for the operator's whole life.
    TRecordingShell shell_;
    TScopedShellService installed_{shell_};
    TZKVFileOperator op_{nullptr};
    Lines events_;
};

// With no operation set, the operator copies. Each listed file is joined to DirFrom with a
// backslash, DirTo goes as it is, and the default flags and the Copying title go along.
TEST_F(FileOperator, TheRequestAsTheShellGetsIt)
{
    op_.SetDirFrom("C:\\Kasomat\\Data");
    op_.SetDirTo("A:\\Data");
    // The folder is not there on this machine: that is said, and the request still goes to the shell.
    TScriptedUser user;
    user.AnswerMessageBox("Can not locate current Directory", IDOK);
    EXPECT_TRUE(op_.Execute());
    EXPECT_TRUE(user.Done());
    const auto operations = shell_.FileOperations();
    ASSERT_EQ(operations.size(), 1u);
    const TShellFileOperation& r = operations[0];
    EXPECT_EQ(r.Function, static_cast<UINT>(FO_COPY));
    EXPECT_EQ(r.From,
              (Lines{"C:\\Kasomat\\Data\\Leden.db", "C:\\Kasomat\\Data\\Únor.db", "C:\\Kasomat\\Data\\Březen.db"}));
    EXPECT_EQ(r.To, "A:\\Data");
    EXPECT_EQ(r.Flags, FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR);
    EXPECT_EQ(r.ProgressTitle, "Copying...");
    // Three zero-ended paths and one more zero, as the shell takes them.
    EXPECT_EQ(ShellPathList(r.From), std::wstring(L"C:\\Kasomat\\Data\\Leden.db") + L'\0' +
                                         L"C:\\Kasomat\\Data\\Únor.db" + L'\0' + L"C:\\Kasomat\\Data\\Březen.db" +
                                         L'\0' + L'\0');
    EXPECT_EQ(events_, (Lines{"success copy", "done"}));
    // ShellFileFlags turns each option into its own bit and ORs them together; all eight options
    // give the sum shown.
    EXPECT_EQ(ShellFileFlags(TZKVFileFlags{opSilent, opSimpleProgress, opRenameOnCollision, opWantMappingHandle,
                                           opMultiDestFiles, opConfirmMouse, opFilesOnly, opNoConfirmation}),
              0x4 | 0x100 | 0x8 | 0x20 | 0x1 | 0x2 | 0x80 | 0x10);
}

// Neither folder is set, so every operation stops at the invalid-directory message and fires its
// fail event and then OnDone. The record still carries that operation's progress title, and
// nothing reaches the shell.
TEST_F(FileOperator, EveryOperationFailsWithoutATargetAndStillEnds)
{
    const struct {
        TZKVFileFunction function;
        const char* failure;
        const char* title;
    } cases[] = {{TZKVFileFunction::CopyFile, "fail copy", "Copying..."},
                 {TZKVFileFunction::DeleteFile, "fail delete", "Deleteing..."},
                 {TZKVFileFunction::MoveFile, "fail move", "Moving..."},
                 {TZKVFileFunction::RenameFile, "fail rename", "Renaming..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        events_.clear();
        op_.SetOperation(c.function);
        TScriptedUser user;
        user.AnswerMessageBox("Directory Information is invalid", IDOK);
        EXPECT_FALSE(op_.Execute());
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(events_, (Lines{c.failure, "done"}));
        EXPECT_EQ(op_.Record().ProgressTitle, c.title);
    }
    EXPECT_TRUE(shell_.FileOperations().empty());
}

// Only DirTo is set, and no message is expected. A cancel fails even though the result is 0, a
// nonzero result fails, and an empty list fails without reaching the shell. That gives two
// recorded operations and three fail-then-done pairs.
TEST_F(FileOperator, NothingToDoACancelAndARefusalAreFailures)
{
    op_.SetDirTo("A:\\");
    op_.SetOperation(TZKVFileFunction::MoveFile);
    shell_.FailNextFileOperation(0, true); // cancelled in the shell's window, which still says 0
    EXPECT_FALSE(op_.Execute());
    shell_.FailNextFileOperation(1223);
    EXPECT_FALSE(op_.Execute());
    op_.FilesFrom()->Clear();
    EXPECT_FALSE(op_.Execute());
    EXPECT_EQ(shell_.FileOperations().size(), 2u);
    EXPECT_EQ(events_, (Lines{"fail move", "done", "fail move", "done", "fail move", "done"}));
}

TEST_F(FileOperator, ARealCopyBetweenScratchFoldersLeavesTheCurrentFolderAlone)
{
    // Paths are built as UTF-16, so the Czech names reach the file system as wide characters.
    const fs::path root = fs::path(Utf8ToUtf16(std::string(KASOMAT_BINARY_DIR) + "/zkv-operator"));
    std::error_code ec;
    // This clears any tree left by an earlier run; the error code keeps a missing folder from
    // throwing.
    fs::remove_all(root, ec);
    fs::create_directories(root / L"Zdroj");
    fs::create_directories(root / L"Cíl");
    for (const char* e : {"Leden.db", "Únor.db", "Březen.db"})
        std::ofstream(root / L"Zdroj" / fs::path(Utf8ToUtf16(e))) << e;
    const std::string before = WorkingFolder(); // nothing fixes it here: the process's current folder

    shell_.SetRecordOnly(false); // the fake passes it to the real shell, quietly
    op_.SetDirFrom(Utf16ToUtf8((root / L"Zdroj").make_preferred().wstring()));
    op_.SetDirTo(Utf16ToUtf8((root / L"Cíl").make_preferred().wstring()));
    EXPECT_TRUE(op_.Execute());
    EXPECT_EQ(events_, (Lines{"success copy", "done"}));
    for (const wchar_t* e : {L"Leden.db", L"Únor.db", L"Březen.db"})
        EXPECT_TRUE(fs::exists(root / L"Cíl" / e)) << Utf16ToUtf8(e);
    // The copy must leave the process's current folder where it was.
    EXPECT_EQ(WorkingFolder(), before);

    // A source folder that is not there is reported, and the copy fails.
    events_.clear();
    op_.SetDirFrom(Utf16ToUtf8((root / L"Není").make_preferred().wstring()));
    TScriptedUser user;
    user.AnswerMessageBox("Can not locate current Directory", IDOK);
    EXPECT_FALSE(op_.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(events_, (Lines{"fail copy", "done"}));
    fs::remove_all(root, ec);
}

} // namespace
