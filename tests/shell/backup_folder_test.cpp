// The backup to a folder and the restore from one through their windows, the checks every restore makes (the
// settings file and its pictures, links and climbing names on a floppy), and the settling of a restore cut off.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "controls/lx/lx_spin_edit.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/stock_texts_module.h"
#include "platform/classes/inifile.h"
#include "platform/classes/string_list.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/table.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/services/folder_copy.h"
#include "platform/services/recording_fakes.h"
#include "shell/backup_files.h"
#include "shell/backup_sets.h"
#include "shell/backup_settings.h"
#include "shell/backup_window.h"
#include "shell/program.h"
#include "shell/restore_checks.h"
#include "shell/restore_window.h"
#include "tests/shell/backup_test_support.h"

namespace fs = std::filesystem;

namespace {

struct TData {
    std::map<std::string, std::string> Data, VlDb;
    bool operator==(const TData&) const = default;
};

class BackupFixture : public ::testing::Test {
protected:
    BackupFixture()
        : folder_("backup"), w_(folder_.W()), place_(FullPathOf(folder_.Path() + "-zalohy")),
          floppy_(FullPathOf(folder_.Path() + "-A")), media_(floppy_)
    {
        for (const std::string& p : {place_, floppy_}) {
            fs::remove_all(PathOf(p));
            fs::create_directories(PathOf(p));
        }
        AppendRows(w_ + "Data\\Leden.db", 60, "letošní leden");
        AppendRows(w_ + "Data\\Data01\\Leden.db", 2, "loňský leden");
        started_ = std::make_unique<TStarted>();
    }
    ~BackupFixture() override
    {
        started_.reset();
        std::error_code ec;
        fs::remove_all(PathOf(place_), ec);
        fs::remove_all(PathOf(floppy_), ec);
    }
    TData WorkingData() const { return {SnapshotOf(w_ + "Data"), SnapshotOf(w_ + "VlDb Data")}; }
    std::string Setting(const std::string& Key) const
    {
        return TIniFile(w_ + "Kasomat.ini").ReadString("Nastaveni", Key, "(chybí)");
    }
    void Expect(const TScriptedUser& User)
    {
        EXPECT_TRUE(User.Done()) << User.StepsLeft() << " steps left";
        EXPECT_TRUE(User.Unexpected().empty()) << User.Unexpected().front();
    }
    // The last message box's text.
    static std::string LastBox(const TScriptedUser& User)
    {
        return User.MessageBoxes().empty() ? std::string() : User.MessageBoxes().back().second;
    }
    TFrmZaloha::TOutcome BackUp(TScriptedUser& User)
    {
        auto form = MakeForm<TFrmZaloha>(nullptr);
        const auto outcome = form->Zalohuj();
        final_ = form->TxtKonec->Caption();
        lastSet_ = form->LastSet();
        Expect(User);
        return outcome;
    }
    // Restores the set at Index of the place's list (the floppy when Place is empty).
    TFrmOpenZaloha::TOutcome Restore(TScriptedUser& User, const std::string& Place, int Index = 0)
    {
        auto form = MakeForm<TFrmOpenZaloha>(nullptr);
        if (!Place.empty()) {
            form->UkazSlozku(Place);
            form->LbZalohy->SetItemIndex(Index);
        } else {
            form->RbDisketa->SetChecked(true);
        }
        const auto outcome = form->Obnov();
        final_ = form->Hotovo->Caption();
        Expect(User);
        return outcome;
    }
    void ToFolder()
    {
        WriteBackupToFolder(true);
        WriteBackupFolder(place_);
    }
    std::string MakeSet()
    {
        ToFolder();
        TScriptedUser user;
        EXPECT_EQ(BackUp(user), TFrmZaloha::TOutcome::Done);
        return lastSet_;
    }
    void MakeFloppyBackup()
    {
        WriteBackupToFolder(false);
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK);
        ASSERT_EQ(BackUp(user), TFrmZaloha::TOutcome::Done);
    }
    static std::map<std::string, bool> OpenTables()
    {
        return {{"DataModule2", DataModule2->Table1->Active()},
                {"DataModule6", DataModule6->Table1->Active()},
                {"DataModule23", DataModule23->Table1->Active()}};
    }

    TBackupWorkingFolder folder_;
    std::string w_, place_, floppy_;
    TFakeRemovableMedia media_;
    TScopedRemovableMedia scopedMedia_{media_};
    TRecordingShell shell_;
    TScopedShellService scopedShell_{shell_};
    std::unique_ptr<TStarted> started_;
    std::string final_, lastSet_;
};

using BackupToFolder = BackupFixture;

TEST_F(BackupToFolder, RoundTripThroughTheWindows)
{
    const TData before = WorkingData();
    const std::string tipy = Setting("Tipy");
    const auto tables = OpenTables();
    const std::string set = MakeSet();
    EXPECT_EQ(final_, "Záloha je ukončena: " + ExtractFileName(set));
    EXPECT_EQ(ExtractFilePath(set), IncludeTrailingBackslash(place_));
    EXPECT_NO_THROW(VerifyBackupSet(set));
    EXPECT_EQ(OpenTables(), tables);

    // Meanwhile rows are added, a table goes missing and a setting changes.
    AppendRows(w_ + "Data\\Leden.db", 5, "po záloze");
    fs::remove(PathOf(w_ + "Data\\Prosinec.db"));
    TIniFile(w_ + "Kasomat.ini").WriteString("Nastaveni", "Tipy", tipy == "1" ? "0" : "1");
    ASSERT_NE(WorkingData(), before);

    auto form = MakeForm<TFrmOpenZaloha>(nullptr);
    // The window opens on the folder the backups go to, the newest set chosen, with its date and size.
    EXPECT_EQ(form->Misto(), place_);
    ASSERT_EQ(form->LbZalohy->Items()->Count(), 1);
    EXPECT_EQ(form->LbZalohy->ItemIndex(), 0);
    EXPECT_NE(form->LbZalohy->Items()->Strings(0).find(" kB"), std::string::npos)
        << form->LbZalohy->Items()->Strings(0);
    TScriptedUser user;
    EXPECT_EQ(form->Obnov(), TFrmOpenZaloha::TOutcome::Done);
    Expect(user);
    EXPECT_EQ(form->Hotovo->Caption(), "Hotovo. Zavřete program a znovu ho spusťte");
    EXPECT_EQ(WorkingData(), before);
    EXPECT_EQ(RowCount(w_ + "Data\\Leden.db"), 60);
    EXPECT_EQ(Setting("Tipy"), tipy);
    EXPECT_EQ(Setting("ParentDirectory"), w_);
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Puvodni")));
    EXPECT_EQ(OpenTables(), tables);
}

// The target, the folder and the number kept are remembered; a folder is chosen in the system's dialog.
TEST_F(BackupToFolder, TheTargetIsChosenAndRemembered)
{
    {
        auto form = MakeForm<TFrmZaloha>(nullptr);
        EXPECT_TRUE(form->RbDisketa->Checked()); // a fresh settings file: the floppy, as ever
        EXPECT_FALSE(form->SpPocet->Enabled());
        TScriptedUser user;
        user.AnswerFileDialog("Vyberte složku pro zálohy", place_);
        form->RbSlozka->SetChecked(true); // no folder yet: the dialog is offered at once
        Expect(user);
        EXPECT_EQ(form->EdSlozka->Text(), place_);
        EXPECT_TRUE(form->SpPocet->Enabled());
        form->Show();
        form->SpPocet->SetFocus();
        for (int i = 0; i < 7; ++i)
            SimulateKey(form->SpPocet, VK_DOWN); // 10 down to 3
    }
    const TBackupSettings s = ReadBackupSettings();
    EXPECT_TRUE(s.ToFolder);
    EXPECT_EQ(s.Folder, place_);
    EXPECT_EQ(s.Keep, 3);
    auto form = MakeForm<TFrmZaloha>(nullptr);
    form->Show(); // the focus enters the chosen target, not the first radio button (that would choose the floppy)
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(form->RbSlozka->Checked());
    EXPECT_EQ(GetFocus(), form->RbSlozka->Handle());
    EXPECT_TRUE(ReadBackupSettings().ToFolder);
    EXPECT_EQ(form->EdSlozka->Text(), place_);
    EXPECT_EQ(static_cast<int>(form->SpPocet->Value()), 3);
    // The restore opens on the same folder, its focus on the list of sets.
    WriteBackupSet(w_, place_, EncodeDate(2026, 1, 1));
    auto restore = MakeForm<TFrmOpenZaloha>(nullptr);
    restore->Show();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(restore->RbSlozka->Checked());
    EXPECT_EQ(restore->Misto(), place_);
    EXPECT_EQ(GetFocus(), restore->LbZalohy->Handle());
}

// The control that had the focus has it again after the backup: Esc and Enter reach the window (they reached no
// control when the radio button that had the focus was disabled for the backup's while).
TEST_F(BackupToFolder, TheFocusComesBackAfterTheBackup)
{
    ToFolder();
    auto form = MakeForm<TFrmZaloha>(nullptr);
    form->Show();
    SetForegroundWindow(form->Handle());
    form->RbSlozka->SetFocus();
    ASSERT_EQ(GetFocus(), form->RbSlozka->Handle());
    TScriptedUser user;
    ASSERT_EQ(form->Zalohuj(), TFrmZaloha::TOutcome::Done);
    Expect(user);
    EXPECT_EQ(GetFocus(), form->RbSlozka->Handle());
    SimulateKey(form->RbSlozka, VK_ESCAPE);
    EXPECT_FALSE(form->Visible());
}

// Settings files written before the backup's keys existed read as before: the floppy and ten backups.
TEST_F(BackupToFolder, OldSettingsFilesMeanTheFloppy)
{
    for (const char* key : {"ZalohaDoSlozky", "ZalohaSlozka", "ZalohaPocet"})
        folder_.DeleteKey(key);
    const TBackupSettings s = ReadBackupSettings();
    EXPECT_FALSE(s.ToFolder);
    EXPECT_EQ(s.Folder, "");
    EXPECT_EQ(s.Keep, 10);
    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu do jednotky A:", IDOK);
    EXPECT_EQ(BackUp(user), TFrmZaloha::TOutcome::Done);
    EXPECT_TRUE(fs::exists(PathOf(floppy_ + "\\Data\\Leden.db")));
    EXPECT_TRUE(FindBackupSets(place_).empty());
}

TEST_F(BackupToFolder, TheNumberKeptIsHonouredAfterTheNewSetIsWhole)
{
    ToFolder();
    WriteBackupKeep(2);
    FakeClock clock(EncodeDate(2026, 12, 1) + EncodeTime(9, 0, 0, 0));
    ScopedClock scoped(clock);
    for (int day = 1; day <= 4; ++day) {
        clock.SetNow(EncodeDate(2026, 12, day) + EncodeTime(9, 0, 0, 0));
        TScriptedUser user;
        ASSERT_EQ(BackUp(user), TFrmZaloha::TOutcome::Done);
    }
    const auto sets = FindBackupSets(place_);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].Name, "Kasomat-záloha 2026-12-04 09-00");
    EXPECT_EQ(sets[1].Name, "Kasomat-záloha 2026-12-03 09-00");
}

// A set that fails its check after writing is reported and not counted: it is gone, the older ones stay.
TEST_F(BackupToFolder, ASetThatDoesNotReadBackIsNoBackup)
{
    const std::string older = MakeSet();
    // The disk gives back something else than it was given: the list is read as an empty file.
    static std::string place;
    place = place_;
    BackupCutHook = [](const char* Step) {
        if (std::string(Step) == "set list written")
            for (const auto& e : fs::directory_iterator(PathOf(place)))
                if (e.path().extension() == L".~kopie")
                    WriteBytes(e.path() / L"Kasomat-záloha.txt", "");
    };
    TScriptedUser user;
    user.AnswerMessageBox("Záloha se nezdařila", IDOK);
    const auto outcome = BackUp(user);
    BackupCutHook = nullptr;
    EXPECT_EQ(outcome, TFrmZaloha::TOutcome::Failed);
    EXPECT_NE(LastBox(user).find("neprošla kontrolou"), std::string::npos) << LastBox(user);
    EXPECT_NE(LastBox(user).find("Kasomat-záloha.txt"), std::string::npos) << LastBox(user);
    ASSERT_EQ(FindBackupSets(place_).size(), 1u);
    EXPECT_EQ(FindBackupSets(place_)[0].Folder, older);
}

TEST_F(BackupToFolder, DamagedSetsAreRefusedBeforeAnythingIsTouched)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        const char* named;
    };
    const Case cases[] = {
        {"one byte changed",
         [](const std::string& s) {
             std::string b = ReadBytes(PathOf(s + "\\Data\\Data01\\Leden.db"));
             b[b.size() - 3] ^= 0x20;
             WriteBytes(PathOf(s + "\\Data\\Data01\\Leden.db"), b);
         },
         "\\Data\\Data01\\Leden.db"},
        {"a file missing", [](const std::string& s) { fs::remove(PathOf(s + "\\Data\\Unor.db")); }, "\\Data\\Unor.db"},
        {"the list edited",
         [](const std::string& s) {
             std::string b = ReadBytes(PathOf(s + "\\Kasomat-záloha.txt"));
             b.replace(b.find("Data\\Unor.db"), 12, "Data\\Brez.db");
             WriteBytes(PathOf(s + "\\Kasomat-záloha.txt"), b);
         },
         "\\Kasomat-záloha.txt"},
        {"a climbing name, the list signed again",
         [](const std::string& s) {
             TSetList list = VerifyBackupSet(s);
             list.Files.front().Name = "Data\\..\\..\\Kasomat.ini";
             WriteBytes(PathOf(s + "\\Kasomat-záloha.txt"), SetListText(list));
         },
         "Data\\..\\..\\Kasomat.ini"},
    };
    const std::string set = MakeSet();
    const std::string pristine = place_ + "-cista";
    fs::remove_all(PathOf(pristine));
    fs::copy(PathOf(set), PathOf(pristine), fs::copy_options::recursive);
    AppendRows(w_ + "Data\\Leden.db", 1, "po záloze");
    const TData before = WorkingData();
    const std::string settings = ReadBytes(PathOf(w_ + "Kasomat.ini"));
    const auto tables = OpenTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PathOf(set));
        fs::copy(PathOf(pristine), PathOf(set), fs::copy_options::recursive);
        c.damage(set);
        TScriptedUser user;
        user.AnswerMessageBox("Obnovení zálohy bylo zastaveno", IDOK);
        EXPECT_EQ(Restore(user, place_), TFrmOpenZaloha::TOutcome::Failed);
        EXPECT_NE(LastBox(user).find(c.named), std::string::npos) << LastBox(user);
        EXPECT_EQ(WorkingData(), before);
        EXPECT_EQ(ReadBytes(PathOf(w_ + "Kasomat.ini")), settings);
        EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
        EXPECT_EQ(OpenTables(), tables);
    }
    fs::remove_all(PathOf(pristine));
}

// Sets in the floppy's root and the floppy's own layout beside them: each way reads its own.
TEST_F(BackupToFolder, SetsAndTheFloppyLayoutShareADisk)
{
    MakeFloppyBackup();
    const TData floppyData = WorkingData();
    AppendRows(w_ + "Data\\Leden.db", 4, "do sady");
    WriteBackupToFolder(true);
    WriteBackupFolder(media_.Root());
    TScriptedUser backup;
    ASSERT_EQ(BackUp(backup), TFrmZaloha::TOutcome::Done);
    const TData setData = WorkingData();
    AppendRows(w_ + "Data\\Leden.db", 1, "potom");

    TScriptedUser floppy;
    floppy.AnswerMessageBox("Vložte disketu se zálohou", IDOK).ClickButton("Další disketa", "Ne");
    ASSERT_EQ(Restore(floppy, ""), TFrmOpenZaloha::TOutcome::Done);
    EXPECT_EQ(WorkingData(), floppyData);
    TScriptedUser folder;
    ASSERT_EQ(Restore(folder, media_.Root()), TFrmOpenZaloha::TOutcome::Done);
    EXPECT_EQ(WorkingData(), setData);
}

using RestoreChecks = BackupFixture;

// A settings file on the disk that is none is refused, and nothing is restored (it used to be taken, and the next
// start showed an empty desktop).
TEST_F(RestoreChecks, JunkSettingsOnTheDiskAreRefused)
{
    MakeFloppyBackup();
    const std::string good = ReadBytes(PathOf(floppy_ + "\\Kasomat.ini"));
    AppendRows(w_ + "Data\\Leden.db", 1, "po záloze");
    const TData before = WorkingData();
    const std::string settings = ReadBytes(PathOf(w_ + "Kasomat.ini"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"empty", ""},
                          {"junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
                          {"no section", "[SetMesice]\r\nCas1=1\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(PathOf(floppy_ + "\\Kasomat.ini"), c.bytes);
        TScriptedUser user;
        user.AnswerMessageBox("Vložte disketu se zálohou", IDOK)
            .ClickButton("Další disketa", "Ne")
            .AnswerMessageBox("Obnovení zálohy bylo zastaveno", IDOK);
        EXPECT_EQ(Restore(user, ""), TFrmOpenZaloha::TOutcome::Failed);
        EXPECT_NE(LastBox(user).find("Kasomat.ini"), std::string::npos) << LastBox(user);
        EXPECT_EQ(WorkingData(), before);
        EXPECT_EQ(ReadBytes(PathOf(w_ + "Kasomat.ini")), settings);
    }
    WriteBytes(PathOf(floppy_ + "\\Kasomat.ini"), good);
}

// A background picture the restored settings would load at every start must be there and be one.
TEST_F(RestoreChecks, PicturesTheSettingsUseAreChecked)
{
    MakeFloppyBackup();
    {
        TBitmap b;
        b.SetWidth(8);
        b.SetHeight(8);
        b.SaveToFile(floppy_ + "\\Data\\obri.bmp");
    }
    std::string huge = ReadBytes(PathOf(floppy_ + "\\Data\\obri.bmp"));
    huge[18] = huge[22] = 0x30;
    huge[19] = huge[23] = 0x75; // 30000 x 30000 points
    WriteBytes(PathOf(floppy_ + "\\Data\\obri.bmp"), huge);
    TIniFile disk(floppy_ + "\\Kasomat.ini");
    disk.WriteString("Nastaveni", "PozadiBckg1", "1");
    disk.WriteString("Nastaveni", "PozadiPath", "C:\\Jinde\\Kasomat\\Data\\obri.bmp");
    disk.WriteString("Nastaveni", "ParentDirectory", "C:\\Jinde\\Kasomat\\");
    disk.UpdateFile();
    const TData before = WorkingData();
    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu se zálohou", IDOK)
        .ClickButton("Další disketa", "Ne")
        .AnswerMessageBox("Obnovení zálohy bylo zastaveno", IDOK);
    EXPECT_EQ(Restore(user, ""), TFrmOpenZaloha::TOutcome::Failed);
    EXPECT_NE(LastBox(user).find("Data\\obri.bmp"), std::string::npos) << LastBox(user);
    EXPECT_EQ(WorkingData(), before);
}

// What a link on the disk points to stays where it is (it used to be copied into the working folder).
TEST_F(RestoreChecks, LinksOnTheDiskAreSkipped)
{
    TSymbolicLinks links;
    MakeFloppyBackup();
    const std::string secret = place_ + "\\tajne.txt";
    fs::create_directories(PathOf(place_ + "\\slozka"));
    WriteBytes(PathOf(secret), "heslo k bance");
    WriteBytes(PathOf(place_ + "\\slozka\\dopis.txt"), "milý pane");
    if (!links.Make(secret, floppy_ + "\\Data\\tajne.txt") ||
        !links.Make(place_ + "\\slozka", floppy_ + "\\VlDb Data\\slozka"))
        GTEST_SKIP() << "no symbolic links here";
    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu se zálohou", IDOK).ClickButton("Další disketa", "Ne");
    EXPECT_EQ(Restore(user, ""), TFrmOpenZaloha::TOutcome::Done);
    EXPECT_FALSE(fs::exists(PathOf(w_ + "Data\\tajne.txt")));
    EXPECT_FALSE(fs::exists(PathOf(w_ + "VlDb Data\\slozka")));
    EXPECT_TRUE(fs::exists(PathOf(w_ + "Data\\Leden.db")));
}

// A name that climbs out of the disk's folder is told as what it is, naming the file, not as a bad disk.
TEST_F(RestoreChecks, ClimbingNamesAreNotBlamedOnTheDisk)
{
    MakeFloppyBackup();
    TStringList files;
    files.Add(floppy_ + "\\Data\\Leden.db");
    files.Add(floppy_ + "\\Data\\..\\..\\Kasomat.ini");
    try {
        VerifyCopies(floppy_ + "\\Data", w_ + "Data", &files);
        ADD_FAILURE() << "accepted";
    } catch (const EInOutError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("..\\..\\Kasomat.ini"), std::string::npos) << text;
        EXPECT_EQ(text.find("disketa"), std::string::npos) << text;
    }
}

TEST_F(RestoreChecks, PicturesTheRestoredSettingsUse)
{
    // A good picture, one whose header claims a huge size, one that is no picture.
    fs::create_directories(PathOf(w_ + "Data\\Obrazky"));
    {
        TBitmap b;
        b.SetWidth(16);
        b.SetHeight(8);
        b.SaveToFile(w_ + "Data\\Obrazky\\dobry.bmp");
    }
    std::string huge = ReadBytes(PathOf(w_ + "Data\\Obrazky\\dobry.bmp"));
    huge[18] = huge[22] = 0x30;
    huge[19] = huge[23] = 0x75; // 30000 x 30000
    WriteBytes(PathOf(w_ + "Data\\Obrazky\\obri.bmp"), huge);
    WriteBytes(PathOf(w_ + "Data\\Obrazky\\rozbity.jpg"), std::string("\xFF\xD8\xFF\xE0nic", 7));
    struct Case {
        const char* value;
        bool used;
        const char* refused; // the picture named, or nullptr when the settings pass
    };
    const std::string old = "C:\\Stary pocitac\\Kasomat\\";
    const Case cases[] = {
        {"Data\\Obrazky\\dobry.bmp", true, nullptr},
        {"Data\\Obrazky\\obri.bmp", true, "Data\\Obrazky\\obri.bmp"},
        {"Data\\Obrazky\\rozbity.jpg", true, "Data\\Obrazky\\rozbity.jpg"},
        {"Data\\Obrazky\\chybi.bmp", true, "Data\\Obrazky\\chybi.bmp"},
        {"C:\\Stary pocitac\\Kasomat\\Data\\Obrazky\\obri.bmp", true, "Data\\Obrazky\\obri.bmp"},
        {"Data\\Obrazky\\obri.bmp", false, nullptr}, // not shown, not loaded
        {"C:\\Obrazky\\jinde.bmp", true, nullptr}, // not the backup's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TIniFile ini(w_ + "Kasomat.ini");
        ini.WriteString("Nastaveni", "ParentDirectory", old);
        ini.WriteString("Nastaveni", "PozadiPath", c.value);
        ini.WriteString("Nastaveni", "PozadiBckg1", c.used ? "1" : "0");
        ini.UpdateFile();
        try {
            CheckRestoredSettings(w_, w_, "Záloha\\", true);
            EXPECT_EQ(c.refused, nullptr) << "passed";
        } catch (const EInOutError& e) {
            ASSERT_NE(c.refused, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("Záloha\\") + c.refused), std::string::npos) << e.what();
        }
    }
}

using UnfinishedRestore = BackupFixture;

// The state a restore cut between the two renames of "Data" left: the working folder without "Data", the old
// data aside in "~Puvodni", the staged copy in "~Obnova".
void CutBetweenTheRenames(const std::string& W)
{
    fs::create_directories(PathOf(W + "~Obnova"));
    for (const char* item : {"Data", "VlDb Data", "Kasomat.ini"})
        fs::copy(PathOf(W + item), PathOf(W + "~Obnova\\" + item), fs::copy_options::recursive);
    fs::create_directories(PathOf(W + "~Puvodni"));
    fs::rename(PathOf(W + "Data"), PathOf(W + "~Puvodni\\Data"));
}

TEST_F(UnfinishedRestore, TheNextStartPutsTheDataBack)
{
    const TData before = WorkingData();
    started_.reset();
    CutBetweenTheRenames(w_);
    const TFolderCheck check = CheckWorkingFolder(FullPathOf(folder_.Path()));
    EXPECT_EQ(check.Error, "");
    EXPECT_NE(check.Notice.find("přerušeno"), std::string::npos) << check.Notice;
    EXPECT_EQ(WorkingData(), before);
    EXPECT_EQ(RowCount(w_ + "Data\\Leden.db"), 60);
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Puvodni")));
    EXPECT_FALSE(fs::exists(PathOf(w_ + "~Obnova")));
    TScriptedUser user; // the start tells of no missing table
    started_ = std::make_unique<TStarted>();
    Expect(user);
}

// A restore tried again before any start (from a disk without "Data") never throws away what lies aside.
TEST_F(UnfinishedRestore, ARetriedRestoreKeepsWhatLiesAside)
{
    MakeFloppyBackup();
    fs::remove_all(PathOf(floppy_ + "\\Data"));
    const TData before = WorkingData();
    CutBetweenTheRenames(w_);
    TScriptedUser user;
    user.AnswerMessageBox("Vložte disketu se zálohou", IDOK).ClickButton("Další disketa", "Ne");
    EXPECT_EQ(Restore(user, ""), TFrmOpenZaloha::TOutcome::Done);
    EXPECT_EQ(WorkingData().Data, before.Data);
    EXPECT_EQ(RowCount(w_ + "Data\\Leden.db"), 60);
}

// The swap's clean-up never follows a link out of the working folder.
TEST_F(UnfinishedRestore, RemovingWhatLiesAsideLeavesLinkedFoldersAlone)
{
    TSymbolicLinks links;
    const std::string outside = place_ + "\\fotky";
    fs::create_directories(PathOf(outside));
    WriteBytes(PathOf(outside + "\\dovolena.jpg"), "JPEG");
    if (!links.Make(outside, w_ + "Data\\Fotky"))
        GTEST_SKIP() << "no symbolic links here";
    RemoveTree(w_ + "Data");
    EXPECT_EQ(ReadBytes(PathOf(outside + "\\dovolena.jpg")), "JPEG");
}

} // namespace
