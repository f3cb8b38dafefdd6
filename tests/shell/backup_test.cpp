// The floppy backup and restore with the drive redirected to a folder of the test: what lands on the disk, what
// comes back, and that a failure never touches the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "controls/zkv/button.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/stock_texts_module.h"
#include "platform/classes/inifile.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/strings.h"
#include "platform/services/recording_fakes.h"
#include "shell/backup_window.h"
#include "shell/restore_window.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_test_support.h"
#include "tools/phone_book_module.h"

namespace fs = std::filesystem;

namespace {

// Builds the path through UTF-16 so that UTF-8 names with Czech letters, such as "letošní", reach
// the wide file API unchanged instead of passing through a narrow code page.
fs::path PathOf(const std::string& Utf8)
{
    return fs::path(Utf8ToUtf16(Utf8));
}

// The inverse of PathOf. Snapshot uses it for its keys, so maps taken from the working folder and
// from the disk compare as equal when their relative paths match.
std::string Utf8Of(const fs::path& Path)
{
    return Utf16ToUtf8(Path.wstring());
}

// Every file below Folder by its path relative to it, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& Folder)
{
    std::map<std::string, std::string> files;
    const fs::path root = PathOf(Folder);
    // A missing folder gives an empty map rather than letting recursive_directory_iterator throw.
    // A folder the backup never wrote therefore compares like an empty one.
    if (!fs::exists(root))
        return files;
    // Only regular files are taken. A folder shows only through the relative paths of the files
    // inside it, so an empty subfolder leaves no trace in the snapshot.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[Utf8Of(fs::relative(e.path(), root))] = ReadBytes(e.path());
    return files;
}

// The working folder's data as a backup should carry it.
struct TData {
    // Snapshots of "Data" and "VlDb Data". The defaulted == compares both maps by relative path
    // and by every byte.
    std::map<std::string, std::string> Data, VlDb;
    bool operator==(const TData&) const = default;
};

// Every setting of the main section, by key.
std::map<std::string, std::string> Settings(const std::string& IniFile)
{
    TIniFile ini(IniFile);
    TStringList keys;
    // Takes only the keys of "Nastaveni", so other sections are ignored. Comparing the resulting
    // maps does not depend on the order of keys in the file.
    ini.ReadSection("Nastaveni", &keys);
    std::map<std::string, std::string> out;
    for (int i = 0; i < keys.Count(); ++i)
        out[keys.Strings(i)] = ini.ReadString("Nastaveni", keys.Strings(i), "");
    return out;
}

void AppendRow(const std::string& Table, const std::string& Text)
{
    // Each call opens the table and appends one record with a fixed "Castka", which changes the
    // file's bytes. The tests detect a change or a restore through exactly those bytes.
    TParadoxTable t(Table);
    TParadoxRecord r = t.NewRecord();
    r[static_cast<size_t>(t.FieldIndex("Text 80"))] = TParadoxValue::Text(Text);
    r[static_cast<size_t>(t.FieldIndex("Castka"))] = TParadoxValue::Float(1234.5);
    t.Append(r);
}

void ReplaceFolderContent(const std::string& Target, const std::string& Source)
{
    // Target must exist. It is emptied first, then every top-level entry of Source is copied in
    // recursively, so afterwards it holds only what Source holds.
    for (const auto& e : fs::directory_iterator(PathOf(Target)))
        fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(PathOf(Source)))
        fs::copy(e.path(), PathOf(Target) / e.path().filename(), fs::copy_options::recursive);
}

// A shell whose N-th copy fills the disk: it runs part of the way and reports the disk full.
class TFillingShell : public TRecordingShell {
public:
    int FailAtCopy = 0;
    TShellFileResult FileOperation(const TShellFileOperation& Operation) override
    {
        // Only FO_COPY operations are counted, and the counter is incremented before the
        // comparison, so the first copy is 1. With FailAtCopy 2 the first copy passes and the
        // second is armed to fail with ERROR_DISK_FULL. The default of 0 never matches, and the
        // shell then behaves like TRecordingShell.
        if (Operation.Function == FO_COPY && ++copies_ == FailAtCopy)
            FailNextFileOperation(ERROR_DISK_FULL);
        return TRecordingShell::FileOperation(Operation);
    }

private:
    int copies_ = 0;
};

class BackupToFloppy : public ::testing::Test {
protected:
    // The folder is named after the running test, so each test gets its own. The members are
    // initialised in declaration order: floppyPath_ and w_ need folder_, and media_ needs
    // floppyPath_. w_ ends in "\", so file names can be appended to it directly.
    BackupToFloppy()
        : folder_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          floppyPath_(FullPath(folder_.Path() + "-A")), w_(FullPath(folder_.Path()) + "\\"), media_(floppyPath_)
    {
        // Removes anything an earlier run left behind, so every test starts with an empty floppy
        // folder.
        fs::remove_all(PathOf(floppyPath_));
        fs::create_directories(PathOf(floppyPath_));
        // Both years hold a "Leden.db" of their own.
        AppendRow(w_ + "Data\\Leden.db", "letošní leden");
        AppendRow(w_ + "Data\\Data01\\Leden.db", "loňský leden");
        // Made only after both tables have their rows, so whatever it opens already sees them.
        started_ = std::make_unique<TStarted>();
    }
    ~BackupToFloppy() override
    {
        // Released before the floppy folder is removed. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        started_.reset();
        std::error_code ec;
        fs::remove_all(PathOf(floppyPath_), ec);
    }

    static std::string FullPath(const std::string& Path)
    {
        wchar_t buffer[MAX_PATH];
        // Resolves a relative path against the current directory. On success n counts the
        // characters written without the terminating null, which is exactly the view's length.
        const DWORD n = GetFullPathNameW(Utf8ToUtf16(Path).c_str(), MAX_PATH, buffer, nullptr);
        return Utf16ToUtf8(std::wstring_view(buffer, n));
    }
    std::string A() { return media_.Root(); }
    TData WorkingData() const { return {Snapshot(w_ + "Data"), Snapshot(w_ + "VlDb Data")}; }

    // The caption and boldness of the final label are read here, before the form goes at the end
    // of this scope. The two checks then confirm that the user script ran out and that no dialog
    // it did not expect appeared.
    TFrmZaloha::TOutcome RunBackup(TScriptedUser& user)
    {
        auto form = MakeForm<TFrmZaloha>(nullptr);
        const auto outcome = form->Zalohuj();
        finalText_ = form->TxtKonec->Caption();
        finalBold_ = form->TxtKonec->Font()->Style().Contains(fsBold);
        EXPECT_TRUE(user.Done()) << user.StepsLeft() << " steps left";
        EXPECT_TRUE(user.Unexpected().empty()) << user.Unexpected().front();
        return outcome;
    }
    TFrmOpenZaloha::TOutcome RunRestore(TScriptedUser& user)
    {
        auto form = MakeForm<TFrmOpenZaloha>(nullptr);
        const auto outcome = form->Obnov();
        // The restore window reports its end in "Hotovo" and has no bold check.
        finalText_ = form->Hotovo->Caption();
        EXPECT_TRUE(user.Done()) << user.StepsLeft() << " steps left";
        EXPECT_TRUE(user.Unexpected().empty()) << user.Unexpected().front();
        return outcome;
    }
    // A good backup on the disk, made through the window.
    void MakeBackup()
    {
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK);
        // ASSERT_EQ in a void helper only returns from the helper. The calling test goes on, with
        // this failure recorded.
        ASSERT_EQ(RunBackup(user), TFrmZaloha::TOutcome::Done);
    }
    static std::map<std::string, bool> OpenTables()
    {
        // The Active state of Table1 in four modules, keyed by module name. Tests take it before
        // and after an operation to show the tables were left as they were found.
        return {{"DataModule2", DataModule2->Table1->Active()},
                {"DataModule6", DataModule6->Table1->Active()},
                {"DataModule14", DataModule14->Table1->Active()},
                {"DataModule23", DataModule23->Table1->Active()}};
    }

    TWorkingFolder folder_;
    std::string floppyPath_;
    std::string w_;
    TFakeRemovableMedia media_;
    // Declared after media_ and shell_, so these scopes are built after the fakes they take and
    // destroyed before them.
    TScopedRemovableMedia scopedMedia_{media_};
    TRecordingShell shell_;
    TScopedShellService scopedShell_{shell_};
    std::unique_ptr<TStarted> started_;
    std::string finalText_;
    bool finalBold_ = false;
};

TEST_F(BackupToFloppy, RoundTripBringsBackBothYearsAndTheSettings)
{
    const TData before = WorkingData();
    const auto settings = Settings(w_ + "Kasomat.ini");
    const auto tables = OpenTables();
    MakeBackup();
    EXPECT_EQ(finalText_, "Záloha je ukončena");
    EXPECT_TRUE(finalBold_);
    // The disk keeps the folders: last year's ledger is not written over this year's.
    EXPECT_EQ((TData{Snapshot(A() + "Data"), Snapshot(A() + "VlDb Data")}), before);
    // Each Leden.db got a different row, so equal bytes here would mean one year's copy overwrote
    // the other's on the disk.
    EXPECT_NE(ReadBytes(PathOf(A() + "Data\\Leden.db")), ReadBytes(PathOf(A() + "Data\\Data01\\Leden.db")));
    EXPECT_EQ(ReadBytes(PathOf(A() + "Kasomat.ini")), ReadBytes(PathOf(w_ + "Kasomat.ini")));
    EXPECT_EQ(OpenTables(), tables);

    // The backup comes from another machine, and the disk holds other settings files as well.
    TIniFile disk(A() + "Kasomat.ini");
    // Settings that point to another machine's folders. The restore must replace these with this
    // machine's folders.
    disk.WriteString("Nastaveni", "Directory", "C:\\Jinde\\Kasomat.ini");
    disk.WriteString("Nastaveni", "ParentDirectory", "C:\\Jinde\\");
    disk.UpdateFile();
    WriteBytes(PathOf(A() + "Cizi.ini"), "[Nastaveni]\r\nTipy=1\r\n");
    // Meanwhile the working folder changed.
    AppendRow(w_ + "Data\\Leden.db", "po záloze");
    AppendRow(w_ + "Data\\Data01\\Unor.db", "po záloze");
    TIniFile(w_ + "Kasomat.ini").WriteString("Nastaveni", "BtnStyl", "5");
    // Makes sure the restore has something to undo; otherwise the comparison after it would prove
    // nothing.
    ASSERT_NE(WorkingData(), before);

    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu se zálohou do jednotky A:", IDOK)
        .SetModalResult("Další disketa", mrCancel); // the close box: no further disk
    ASSERT_EQ(RunRestore(user), TFrmOpenZaloha::TOutcome::Done);
    EXPECT_EQ(finalText_, "Hotovo. Zavřete program a znovu ho spusťte");
    // The rows added after the backup are gone, and Unor.db in Data01, which did not exist at
    // backup time, is gone too.
    EXPECT_EQ(WorkingData(), before);
    EXPECT_EQ(Settings(w_ + "Kasomat.ini"), settings); // this machine's folders again, the rest as backed up
    // Cizi.ini was only on the disk and must not be carried into the working folder.
    EXPECT_FALSE(fs::exists(PathOf(w_ + "Cizi.ini")));
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Puvodni")));
    // The ledger holders and the stock texts work again; the telephone book waits for the restart.
    EXPECT_EQ(DataModule6->Table1->Active(), tables.at("DataModule6"));
    EXPECT_EQ(DataModule2->Table1->Active(), tables.at("DataModule2"));
    EXPECT_EQ(DataModule23->Table1->Active(), tables.at("DataModule23"));
    EXPECT_FALSE(DataModule14->Table1->Active());
}

// The steps turn red and bold, then black and struck through: on the screen nothing of the red letters stays.
TEST_F(BackupToFloppy, StruckThroughStepsLeaveNoRedLettersOnTheScreen)
{
    auto form = MakeForm<TFrmZaloha>(nullptr);
    form->Show();
    SetForegroundWindow(form->Handle());
    // A predicate that is never true just pumps messages for 200 ms, so the window is shown and
    // painted before the click.
    PumpUntil([] { return false; }, 200);
    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK);
    const TPoint button = form->BtZalohuj->ClientToScreen(Point(10, 10));
    // A real click goes through the message queue and painting, unlike calling the handler, so
    // what ends up on the screen is what gets checked.
    RealClick({button.X, button.Y});
    // The final label turning bold marks the end of the backup. The test waits up to 10000 ms for
    // it.
    ASSERT_TRUE(PumpUntil([&] { return form->TxtKonec->Font()->Style().Contains(fsBold); }, 10000));
    ASSERT_TRUE(user.Done());
    PumpUntil([] { return false; }, 200);
    HDC dc = GetDC(form->Handle());
    int red = 0;
    for (TZKVLabel* step : {form->TxtKon, form->TxtKopSoub, form->TxtFinDat, form->TxtPrDat, form->TxtNast}) {
        EXPECT_TRUE(step->Font()->Style().Contains(fsStrikeOut)) << step->Name();
        // The label's row, as far as its bold and red form reached.
        for (int y = step->Top(); y < step->Top() + step->Height(); ++y)
            for (int x = step->Left(); x < step->Left() + step->Width() * 3 / 2; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                // A pixel counts as red when R > 160 and both G and B are < 90. For example, (200,
                // 40, 40) counts, while (128, 0, 0) and (200, 120, 40) do not.
                red += GetRValue(p) > 160 && GetGValue(p) < 90 && GetBValue(p) < 90 ? 1 : 0;
            }
    }
    ReleaseDC(form->Handle(), dc);
    EXPECT_EQ(red, 0) << "red remnants of the steps are still on the screen";
}

TEST_F(BackupToFloppy, FullDiskMidwayReportsFailureAndLeavesTheWorkingFolderAlone)
{
    TFillingShell filling;
    filling.FailAtCopy = 2; // "Data" arrives, "VlDb Data" fills the disk
    TScopedShellService scoped(filling);
    const TData before = WorkingData();
    const auto tables = OpenTables();

    TScriptedUser user;
    // Two boxes are expected: the request for the disk, and the failure report whose text is
    // checked below.
    user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK).AnswerMessageBox("Záloha se nezdařila", IDOK);
    EXPECT_EQ(RunBackup(user), TFrmZaloha::TOutcome::Failed);
    EXPECT_EQ(finalText_, "Záloha se nezdařila");
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[1].second.find("nevešlo na disk"), std::string::npos)
        << user.MessageBoxes()[1].second;
    // The failure report must not also carry the success text.
    EXPECT_EQ(user.MessageBoxes()[1].second.find("Záloha je ukončena"), std::string::npos);
    EXPECT_EQ(WorkingData(), before);
    EXPECT_FALSE(fs::exists(PathOf(A() + "VlDb Data"))); // nothing half-copied stays on the disk
    EXPECT_FALSE(fs::exists(PathOf(A() + "Kasomat.ini"))); // and the steps after the failure did not run
    EXPECT_EQ(OpenTables(), tables);
}

TEST_F(BackupToFloppy, NonEmptyDiskAsksFirst)
{
    struct Case {
        const char* name;
        const char* button; // nullptr: the close box
        bool copied;
        bool strayKept;
    };
    // Only "Vymazat" clears the stray file. "Stornovat" and the close box both end as Cancelled,
    // with nothing copied.
    const Case cases[] = {
        {"Pokračovat", "Pokračovat", true, true},
        {"Vymazat", "Vymazat", true, false},
        {"Stornovat", "Stornovat", false, true},
        {"close box", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk is refilled for every case, so each case starts from a non-empty disk whatever
        // the case before it did.
        ReplaceFolderContent(floppyPath_, w_ + "Data\\Data01"); // any files will do
        fs::create_directories(PathOf(A() + "Fotky"));
        WriteBytes(PathOf(A() + "Fotky\\dovolena.jpg"), "JPEG");
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK);
        // Without a button, the dialog is closed through mrCancel, the way the close box closes
        // it.
        if (c.button)
            user.ClickButton("Disketa není prázdná...", c.button);
        else
            user.SetModalResult("Disketa není prázdná...", mrCancel);
        const auto outcome = RunBackup(user);
        EXPECT_EQ(outcome, c.copied ? TFrmZaloha::TOutcome::Done : TFrmZaloha::TOutcome::Cancelled);
        EXPECT_EQ(fs::exists(PathOf(A() + "Data\\Data01\\Leden.db")), c.copied);
        EXPECT_EQ(fs::exists(PathOf(A() + "Kasomat.ini")), c.copied);
        EXPECT_EQ(fs::exists(PathOf(A() + "Fotky\\dovolena.jpg")), c.strayKept);
    }
}

TEST_F(BackupToFloppy, RestoreOverTwoDisksTakesTheLaterDisksFiles)
{
    MakeBackup();
    // Right after the backup, the working data equals what the disk holds, so this is the state a
    // restore of the first disk returns to.
    const TData backedUp = WorkingData();
    // The second disk holds a newer January only.
    const std::string disk1 = floppyPath_ + "-1", disk2 = floppyPath_ + "-2";
    fs::remove_all(PathOf(disk1));
    fs::remove_all(PathOf(disk2));
    fs::copy(PathOf(floppyPath_), PathOf(disk1), fs::copy_options::recursive);
    fs::create_directories(PathOf(disk2 + "\\Data"));
    // The .mb file goes along only when the table has one.
    for (const char* file : {"Leden.db", "Leden.mb"})
        if (fs::exists(PathOf(A() + "Data\\" + file)))
            fs::copy_file(PathOf(A() + "Data\\" + file), PathOf(disk2 + "\\Data\\" + file));
    AppendRow(disk2 + "\\Data\\Leden.db", "z druhé diskety");
    const std::string newerJanuary = ReadBytes(PathOf(disk2 + "\\Data\\Leden.db"));
    // A change after the backup. Restoring puts Unor.db back to its backed-up bytes, which
    // expected already holds.
    AppendRow(w_ + "Data\\Unor.db", "po záloze");

    TScriptedUser user;
    // The first disk is the floppy as backed up. At the first "Další disketa" its content is
    // swapped for disk2 before "Ano" asks for it, and "Ne" at the second prompt ends the restore.
    user.AnswerMessageBox("Vložte disketu se zálohou", IDOK)
        .Act("Další disketa", [&](TCustomForm*) { ReplaceFolderContent(floppyPath_, disk2); })
        .ClickButton("Další disketa", "Ano")
        .AnswerMessageBox("Vložte disketu se zálohou", IDOK)
        .ClickButton("Další disketa", "Ne");
    EXPECT_EQ(RunRestore(user), TFrmOpenZaloha::TOutcome::Done);
    TData expected = backedUp;
    // The key is relative to "Data", so this is the top-level January. The one in Data01 keeps the
    // bytes of the first disk.
    expected.Data["Leden.db"] = newerJanuary;
    if (fs::exists(PathOf(disk2 + "\\Data\\Leden.mb")))
        expected.Data["Leden.mb"] = ReadBytes(PathOf(disk2 + "\\Data\\Leden.mb"));
    EXPECT_EQ(WorkingData(), expected);
    fs::remove_all(PathOf(disk1));
    fs::remove_all(PathOf(disk2));
}

TEST_F(BackupToFloppy, DamagedTableOnTheDiskIsRefusedBeforeAnythingIsReplaced)
{
    MakeBackup();
    std::string bytes = ReadBytes(PathOf(A() + "Data\\Data01\\Leden.db"));
    // The file must be longer than the span overwritten next, so the write leaves a file of the
    // same length.
    ASSERT_GT(bytes.size(), 0x60u);
    for (size_t i = 0; i < 0x58; ++i)
        bytes[i] = '\xA5';
    WriteBytes(PathOf(A() + "Data\\Data01\\Leden.db"), bytes);
    AppendRow(w_ + "Data\\Leden.db", "po záloze");
    const TData before = WorkingData();
    const std::string settings = ReadBytes(PathOf(w_ + "Kasomat.ini"));
    const auto tables = OpenTables();

    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu se zálohou", IDOK).AnswerMessageBox("Obnovení zálohy bylo zastaveno", IDOK);
    EXPECT_EQ(RunRestore(user), TFrmOpenZaloha::TOutcome::Failed);
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    // The refusal names the damaged file by its path on the disk.
    EXPECT_NE(user.MessageBoxes()[1].second.find("Data\\Data01\\Leden.db"), std::string::npos)
        << user.MessageBoxes()[1].second;
    EXPECT_EQ(WorkingData(), before);
    EXPECT_EQ(ReadBytes(PathOf(w_ + "Kasomat.ini")), settings);
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
    // Nothing was replaced, so the tables keep the state they had before the restore.
    EXPECT_EQ(OpenTables(), tables); // nothing changed, so everything works on
}

TEST_F(BackupToFloppy, NoDiskInTheDriveIsToldAndChangesNothing)
{
    // The fake media now reports an empty drive. Both the backup and the restore below meet it.
    media_.SetNoDisk(true);
    const TData before = WorkingData();
    {
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK).AnswerMessageBox("Záloha nebyla vytvořena", IDOK);
        EXPECT_EQ(RunBackup(user), TFrmZaloha::TOutcome::Failed);
        ASSERT_EQ(user.MessageBoxes().size(), 2u);
        EXPECT_NE(user.MessageBoxes()[1].second.find("není disketa"), std::string::npos);
    }
    {
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu se zálohou", IDOK)
            .AnswerMessageBox("Obnovení zálohy bylo zastaveno", IDOK);
        EXPECT_EQ(RunRestore(user), TFrmOpenZaloha::TOutcome::Failed);
    }
    EXPECT_EQ(WorkingData(), before);
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
}

TEST_F(BackupToFloppy, MainMenuOpensBothWindows)
{
    struct Case {
        const char* item;
        const char* caption;
    };
    // Each case pairs a menu item with the caption of the window it opens. mrCancel closes that
    // window as soon as it shows.
    for (const Case& c : {Case{"Zaloha", "Zálohování dat ze všech databází"}, Case{"Natenzlohy1", "Otevření zálohy"}}) {
        SCOPED_TRACE(c.item);
        TScriptedUser user;
        user.SetModalResult(c.caption, mrCancel);
        // Both sit in the main menu's own "Zálohová&ní".
        TMenuItem* parent = started_->Item(c.item)->Parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->Caption(), "Zálohová&ní");
        // The grandparent is the main menu's top-level item list, which makes "Zálohová&ní" a
        // top-level entry of the main menu.
        EXPECT_EQ(parent->Parent(), Hlavni_Formular->MainMenu1->Items());
        started_->Item(c.item)->Click();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }
}

} // namespace
