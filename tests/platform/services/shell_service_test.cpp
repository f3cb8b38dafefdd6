// The shell service through its recording fake, and the notification icon kept across a re-created taskbar.
#include "platform/services/notify_icon.h"
#include "platform/services/recording_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

TEST(RecordingShell, RecordsRequestsInOrderAndPassesTheListOn)
{
    TRecordingShell shell;
    // In record-only mode, Execute returns what the fake is set to: true at first, and false after
    // SetExecuteResult(false).
    shell.SetRecordOnly(true);
    // While installed lives, ShellService() answers with the fake, so every request below is
    // recorded and none reaches the real shell.
    TScopedShellService installed(shell);

    EXPECT_TRUE(ShellService().Execute(nullptr, "open", "http://www.example.cz", "", "", SW_SHOWNORMAL));
    TShellFileOperation op;
    op.Function = FO_COPY;
    // The recorded line joins several sources with ";" and puts the target after "->".
    op.From = {"C:\\Kasomat\\Data\\Leden.db", "C:\\Kasomat\\Data\\Únor.db"};
    op.To = "A:\\Data\\";
    op.Flags = FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR;
    EXPECT_TRUE(ShellService().FileOperation(op).Succeeded());
    shell.SetExecuteResult(false);
    EXPECT_FALSE(ShellService().Execute(nullptr, "open", "mailto:kasomat@example.cz", "", "", SW_SHOWNORMAL));

    EXPECT_THAT(shell.Calls(),
                ElementsAre("ShellExecute open http://www.example.cz",
                            "FileOperation copy C:\\Kasomat\\Data\\Leden.db;C:\\Kasomat\\Data\\Únor.db -> A:\\Data\\",
                            "ShellExecute open mailto:kasomat@example.cz"));
    // The flags do not appear in the recorded text, so the stored operation is checked on its own.
    ASSERT_EQ(shell.FileOperations().size(), 1u);
    EXPECT_EQ(shell.FileOperations()[0].Flags, FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR);
}

TEST(RecordingShell, ShellPathListIsZeroSeparatedWithAFinalZero)
{
    const std::wstring list = ShellPathList({"a\\x", "b", "Č"});
    // The length 9 is given explicitly because the plain pointer constructor would stop at the
    // first zero: "a\x" 3+1, "b" 1+1, "Č" 1+1 (one UTF-16 unit), plus the final zero.
    EXPECT_EQ(list, std::wstring(L"a\\x\0b\0\u010C\0\0", 9));
}

TEST(NotifyIcon, AddsChangesRemovesAndComesBackWithANewTaskbar)
{
    TRecordingShell shell;
    TScopedShellService installed(shell);
    // Whatever number is passed must reach the shell unchanged, both in the icon data and in the
    // recorded add line.
    constexpr UINT Callback = 0xB054;
    {
        TNotifyIcon icon(reinterpret_cast<HWND>(0x1234), 7, Callback);
        icon.SetTip("Kasomat"); // not shown yet: nothing reaches the shell
        HICON first = LoadIconW(nullptr, IDI_APPLICATION);
        icon.SetIcon(first);
        EXPECT_TRUE(icon.Show());
        icon.SetTip("Budík - Kasomat");
        icon.SetTip("Budík - Kasomat"); // equal: no request
        EXPECT_EQ(shell.Icons().at(7).uCallbackMessage, Callback);

        // Explorer restarts: its new taskbar has no icons until they are added again.
        shell.SetTaskbarPresent(false);
        shell.SetTaskbarPresent(true);
        // WM_USER is not the taskbar-created message, so it is refused and nothing is added.
        EXPECT_FALSE(icon.HandleTaskbarCreated(WM_USER));
        // The registered message adds the icon again with its current tip; this is the second
        // "add" in the expected list.
        EXPECT_TRUE(icon.HandleTaskbarCreated(TNotifyIcon::TaskbarCreatedMessage()));
        EXPECT_EQ(std::wstring(shell.Icons().at(7).szTip), L"Budík - Kasomat");

        icon.Hide();
        // The message is still recognised, but a hidden icon records no add.
        EXPECT_TRUE(icon.HandleTaskbarCreated(TNotifyIcon::TaskbarCreatedMessage())); // hidden stays hidden
        icon.Show();
    } // the destructor takes it away
    EXPECT_TRUE(shell.Icons().empty());
    // The tip set before Show is not a request of its own, the changed tip is a "modify", and the
    // equal repeat sends nothing.
    EXPECT_THAT(shell.Calls(),
                ElementsAre("NotifyIcon add 7 tip=Kasomat icon callback=0xB054",
                            "NotifyIcon modify 7 tip=Budík - Kasomat",
                            "NotifyIcon add 7 tip=Budík - Kasomat icon callback=0xB054", "NotifyIcon delete 7",
                            "NotifyIcon add 7 tip=Budík - Kasomat icon callback=0xB054", "NotifyIcon delete 7"));
}

TEST(NotifyIcon, WaitsForTheTaskbarWhenThereIsNoneYet)
{
    TRecordingShell shell;
    shell.SetTaskbarPresent(false);
    TScopedShellService installed(shell);
    TNotifyIcon icon(nullptr, 1, WM_APP);
    // With no taskbar, Show fails and the icon is not visible; the later taskbar-created message
    // adds it anyway.
    EXPECT_FALSE(icon.Show());
    EXPECT_FALSE(icon.Visible());
    shell.SetTaskbarPresent(true);
    icon.HandleTaskbarCreated(TNotifyIcon::TaskbarCreatedMessage());
    EXPECT_TRUE(icon.Visible());
    EXPECT_EQ(shell.Icons().size(), 1u);
}
