// Whole-folder copies onto a disk or the fake floppy: complete copies arrive, failed ones leave nothing behind.
#include "platform/rtl/strings.h"
#include "platform/services/folder_copy.h"
#include "platform/services/recording_fakes.h"
#include "platform/services/service_errors.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class FolderCopyTest : public ::testing::Test {
protected:
    // The members are built before this body runs. The fake floppy gets the path of Disketa first,
    // and the folder is created here.
    FolderCopyTest()
    {
        scratch.Write("Kasomat\\Data\\Leden.db", "leden");
        scratch.Write("Kasomat\\Data\\Položky1.db", "položky");
        scratch.Write("Kasomat\\Data\\Data01\\Říjen.db", "loni");
        ForceDirectories(scratch.Path("Disketa"));
    }
    // Expects message to be Czech and name the failure.
    template <class E>
    std::string Failure(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const E& e) {
            return e.Message();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "wrong exception: " << e.what();
            return {};
        }
        ADD_FAILURE() << "no exception";
        return {};
    }
    // Nothing but the names given lies in the fake floppy's folder.
    std::vector<std::string> FloppyEntries()
    {
        std::vector<std::string> names;
        TSearchRec f;
        // FindFirst and FindNext return 0 while an entry was found. Only the top level of the
        // folder is listed.
        for (int r = FindFirst(scratch.Path("Disketa\\*"), faAnyFile, f); r == 0; r = FindNext(f))
            if (f.Name != "." && f.Name != "..")
                names.push_back(f.Name);
        return names;
    }

    // Members are built in this order, so scratch exists before the fake floppy that uses its
    // path, and the floppy exists before it is installed.
    TServiceScratch scratch;
    TFakeRemovableMedia floppy{scratch.Path("Disketa")};
    TScopedRemovableMedia floppyInstalled{floppy};
};

} // namespace

TEST_F(FolderCopyTest, CopiesTheWholeTreeAndReplacesAnOlderCopyOnlyWhenDone)
{
    scratch.Write("Disketa\\Data\\Starý.db", "stará záloha");
    // The older copy at Disketa\Data is replaced as a whole: Starý.db, absent from the source, is
    // gone. No working folder is left beside Data.
    CopyFolder(scratch.Path("Kasomat\\Data"), floppy.Root(), nullptr, "Kopíruji...");
    EXPECT_EQ(scratch.Read("Disketa\\Data\\Leden.db"), "leden");
    EXPECT_EQ(scratch.Read("Disketa\\Data\\Položky1.db"), "položky");
    EXPECT_EQ(scratch.Read("Disketa\\Data\\Data01\\Říjen.db"), "loni");
    EXPECT_FALSE(FileExists(scratch.Path("Disketa\\Data\\Starý.db")));
    EXPECT_EQ(FloppyEntries(), std::vector<std::string>{"Data"});
    // The size adds up the file contents: "leden" is 5 bytes and "loni" is 4.
    EXPECT_EQ(FolderSize(scratch.Path("Disketa\\Data")), 5 + 8 + 4); // "položky" is 8 bytes in UTF-8
}

TEST_F(FolderCopyTest, RefusesAFullOrMissingTargetBeforeCopyingAnything)
{
    // The tree holds 17 bytes and the floppy only 10, so the copy is refused before it starts. The
    // message gives the 17 needed as 1 kB and the 10 free as 0 kB.
    floppy.SetFreeBytes(10);
    std::string m = Failure<EInOutError>([&] { CopyFolder(scratch.Path("Kasomat\\Data"), floppy.Root()); });
    EXPECT_EQ(m, "Na disku A: není dost místa: je potřeba 1 kB, volných je 0 kB. "
                 "Vložte prázdnou disketu nebo uvolněte místo.");

    floppy.SetNoDisk(true);
    m = Failure<EInOutError>([&] { CopyFolder(scratch.Path("Kasomat\\Data"), floppy.Root()); });
    EXPECT_EQ(m, "V jednotce A: není disketa nebo ji nelze číst. Vložte disketu a zkuste to znovu.");
    // Both fake conditions are cleared so the folder-not-found cases run against a usable floppy.
    floppy.SetNoDisk(false);
    floppy.SetDiskFull(false);

    m = Failure<EShellError>([&] { CopyFolder(scratch.Path("Kasomat\\Data"), scratch.Path("Chybí")); });
    EXPECT_NE(m.find("Cílová složka „" + scratch.Path("Chybí") + "“ neexistuje"), std::string::npos) << m;
    // A missing target folder is reported, not created.
    EXPECT_FALSE(DirectoryExists(scratch.Path("Chybí")));
    m = Failure<EShellError>([&] { CopyFolder(scratch.Path("Kasomat\\Nic"), floppy.Root()); });
    EXPECT_NE(m.find("neexistuje, není co kopírovat"), std::string::npos) << m;
    // None of the refused copies wrote anything to the floppy.
    EXPECT_TRUE(FloppyEntries().empty());
}

TEST_F(FolderCopyTest, AFailureOrCancelPartwayLeavesTheOldCopyAndNoPartialOne)
{
    scratch.Write("Disketa\\Data\\Leden.db", "stará záloha");
    TRecordingShell shell;
    TScopedShellService installed(shell);

    struct Case {
        int code;
        bool aborted;
        const char* expected;
    };
    // Each case makes the shell fail the next file operation with a Windows error code, or report
    // a cancel. After each one the old Leden.db must still hold the old backup, and no new file
    // may appear.
    const Case cases[] = {
        {ERROR_DISK_FULL, false, "se nevešlo na disk. Nic nebylo zkopírováno, původní soubory zůstaly."},
        {ERROR_ACCESS_DENIED, false, "se nepodařilo (chyba 5). Nic nebylo zkopírováno, původní soubory zůstaly."},
        {0, true, "bylo zrušeno. Nic nebylo zkopírováno."},
        {ERROR_NOT_READY, false, "V jednotce A: není disketa nebo ji nelze číst."},
        {ERROR_WRITE_PROTECT, false, "Disk A: je chráněn proti zápisu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        shell.FailNextFileOperation(c.code, c.aborted);
        std::string m;
        try {
            CopyFolder(scratch.Path("Kasomat\\Data"), floppy.Root());
            ADD_FAILURE() << "no exception";
        } catch (const EFileOperationAborted& e) {
            EXPECT_TRUE(c.aborted);
            m = e.Message();
        } catch (const Exception& e) {
            EXPECT_FALSE(c.aborted);
            m = e.Message();
        }
        EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        EXPECT_EQ(FloppyEntries(), std::vector<std::string>{"Data"});
        EXPECT_EQ(scratch.Read("Disketa\\Data\\Leden.db"), "stará záloha");
        EXPECT_FALSE(FileExists(scratch.Path("Disketa\\Data\\Položky1.db")));
    }
    // The shell was asked to copy the folder's content into the working copy beside the target.
    ASSERT_FALSE(shell.FileOperations().empty());
    const TShellFileOperation op = shell.FileOperations()[0];
    EXPECT_EQ(op.Function, static_cast<UINT>(FO_COPY));
    EXPECT_EQ(op.From, std::vector<std::string>{scratch.Path("Kasomat\\Data\\*")});
    // The shell copies the folder's content ("*") into "Data.~kopie" beside the target, not into
    // Data itself.
    EXPECT_EQ(op.To, floppy.Root() + "Data.~kopie");
}

TEST_F(FolderCopyTest, DeleteFolderRemovesTheTreeAndToleratesAMissingOne)
{
    // Only the named folder goes: its parent Kasomat stays. A second call on the missing folder
    // does not throw.
    DeleteFolder(scratch.Path("Kasomat\\Data"));
    EXPECT_FALSE(DirectoryExists(scratch.Path("Kasomat\\Data")));
    EXPECT_TRUE(DirectoryExists(scratch.Path("Kasomat")));
    EXPECT_NO_THROW(DeleteFolder(scratch.Path("Kasomat\\Data")));
}

TEST_F(FolderCopyTest, RemoveTreeClearsReadOnlyFilesAndToleratesAMissingFolder)
{
    const std::string locked = scratch.Path("Kasomat\\Data\\Data01\\Říjen.db");
    // The path is converted to UTF-16 for the wide Windows call, since the file name has Czech
    // letters. RemoveTree must clear the read-only attribute to delete the file.
    ASSERT_TRUE(SetFileAttributesW(Utf8ToUtf16(locked).c_str(), FILE_ATTRIBUTE_READONLY));
    RemoveTree(scratch.Path("Kasomat\\Data"));
    EXPECT_FALSE(DirectoryExists(scratch.Path("Kasomat\\Data")));
    EXPECT_TRUE(DirectoryExists(scratch.Path("Kasomat")));
    EXPECT_NO_THROW(RemoveTree(scratch.Path("Kasomat\\Data")));
}
