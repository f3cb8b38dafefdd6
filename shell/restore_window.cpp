// TFrmOpenZaloha: the restore passes, one per floppy, over a staging copy that replaces the working folder's data
// only once everything has been read and checked.
#include "shell/restore_window.h"

#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/file_collector.h"
#include "controls/zkv/file_operator.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/question_box.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/stock_texts_module.h"
#include "platform/classes/string_list.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/folder_dialog.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "platform/services/removable_media.h"
#include "platform/services/service_errors.h"
#include "shell/backup_files.h"
#include "shell/backup_settings.h"
#include "shell/backup_texts.h"
#include "shell/backup_window.h"
#include "shell/closed_tables.h"
#include "shell/desktop_look.h"
#include "shell/main_window.h"
#include "shell/restore_checks.h"

namespace {

// A blue disc with a white question mark.
void DrawHelp(TImage* Image)
{
    // Paints a 32 by 32 picture in four layers: a button-face background, a navy-edged blue disc
    // inset by one pixel, a 3-pixel white hook and stem, and a thin-edged white block for the dot.
    TCanvas* c = Image->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Pen()->SetColor(clBtnFace);
    // The whole square is cleared first, so the corners outside the disc match the form and
    // nothing of an earlier picture shows through.
    c->FillRect(Rect(0, 0, 32, 32));
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(clBlue);
    c->Ellipse(1, 1, 31, 31);
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(3);
    // With a clear brush the arc and the stem are drawn as lines only, not filled with the blue
    // brush left from the disc.
    c->Brush()->SetStyle(bsClear);
    c->Arc(10, 6, 22, 18, 21, 16, 10, 12);
    c->MoveTo(20, 16);
    c->LineTo(16, 19);
    c->LineTo(16, 21);
    // The pen goes back to width 1 and the brush to solid white, so the dot is a filled block with
    // a thin edge rather than a thick outline.
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(14, 23, 19, 27);
}

} // namespace

TFrmOpenZaloha::TFrmOpenZaloha(TComponent* AOwner) : TForm(AOwner) {}

void TFrmOpenZaloha::Publish(TPublisher<TFrmOpenZaloha>& p)
{
    // Each string is the event name the form data uses, so renaming a handler means keeping its
    // string here unchanged.
    p.Method("FormCreate", &TFrmOpenZaloha::FormCreate);
    p.Method("FormCloseQuery", &TFrmOpenZaloha::FormCloseQuery);
    p.Method("BtOtevritClick", &TFrmOpenZaloha::BtOtevritClick);
    p.Method("BtZavritClick", &TFrmOpenZaloha::BtZavritClick);
    p.Method("NapovedaClick", &TFrmOpenZaloha::NapovedaClick);
    p.Method("DoporuceniClick", &TFrmOpenZaloha::DoporuceniClick);
    p.Method("CilClick", &TFrmOpenZaloha::CilClick);
    p.Method("BtVybratClick", &TFrmOpenZaloha::BtVybratClick);
    p.Method("LbZalohyDblClick", &TFrmOpenZaloha::LbZalohyDblClick);
}

void TFrmOpenZaloha::Loaded()
{
    // The base class loads the form data first; only then can each control be found by its name,
    // and every pointer stays null until this has run.
    TForm::Loaded();
    SoubNaA = FindPart<TZKVLabel>(this, "SoubNaA");
    CilDir = FindPart<TZKVLabel>(this, "CilDir");
    Kopiruji = FindPart<TZKVLabel>(this, "Kopiruji");
    KopirujiPD = FindPart<TZKVLabel>(this, "KopirujiPD");
    KopirujiN = FindPart<TZKVLabel>(this, "KopirujiN");
    Hotovo = FindPart<TZKVLabel>(this, "Hotovo");
    Doporuceni = FindPart<TZKVLabel>(this, "Doporuceni");
    BtOtevrit = FindPart<TZKVButton>(this, "BtOtevrit");
    BtZavrit = FindPart<TZKVButton>(this, "BtZavrit");
    Napoveda = FindPart<TImage>(this, "Napoveda");
    Kopie = FindPart<TZKVFileOperator>(this, "Kopie");
    Soubory = FindPart<TZKVFileCollector>(this, "Soubory");
    Titulek = FindPart<TZKVLabel>(this, "Titulek");
    RbDisketa = FindPart<TZKVRadiobutton>(this, "RbDisketa");
    RbSlozka = FindPart<TZKVRadiobutton>(this, "RbSlozka");
    EdSlozka = FindPart<TEdit>(this, "EdSlozka");
    BtVybrat = FindPart<TZKVButton>(this, "BtVybrat");
    LbZalohy = FindPart<TListBox>(this, "LbZalohy");
}

void TFrmOpenZaloha::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
    DrawHelp(Napoveda);
    // The place the backups go to is where they are looked for first.
    const TBackupSettings s = ReadBackupSettings();
    // Set before either branch because ShowSource reads it; UkazSlozku sets it to true again
    // anyway.
    fromFolder_ = s.ToFolder;
    if (fromFolder_ && !s.Folder.empty())
        UkazSlozku(s.Folder);
    else
        ShowSource();
    // The focus starts on the sets when there are any (Enter opens the chosen one), else on the source chosen:
    // entering a radio button chooses it.
    if (fromFolder_ && !sets_.empty())
        SetActiveControl(LbZalohy);
    else
        SetActiveControl(fromFolder_ ? RbSlozka : RbDisketa);
}

void TFrmOpenZaloha::ShowSource()
{
    // CilClick returns at once while showing_ is true, so the radio buttons changed here by code
    // are not taken as the user's choice.
    showing_ = true;
    RbDisketa->SetChecked(!fromFolder_);
    RbSlozka->SetChecked(fromFolder_);
    // Only the chosen button is a tab stop, so Tab reaches the pair at the chosen source.
    RbDisketa->SetTabStop(!fromFolder_);
    RbSlozka->SetTabStop(fromFolder_);
    // Nor does the focus come to the other one, or entering it would choose it.
    if (ActiveControl() == (fromFolder_ ? RbDisketa : RbSlozka))
        SetActiveControl(fromFolder_ ? RbSlozka : RbDisketa);
    showing_ = false;
    // The edit keeps the last folder in floppy mode and is only disabled, so switching back shows
    // that folder again.
    EdSlozka->SetText(place_);
    EdSlozka->SetEnabled(fromFolder_);
    LbZalohy->SetEnabled(fromFolder_);
    Titulek->SetCaption(fromFolder_ ? BackupTexts::RestoreFolderTitle : BackupTexts::RestoreFloppyTitle);
    SoubNaA->SetCaption(fromFolder_ ? BackupTexts::CheckSet : BackupTexts::ReadFloppy);
}

void TFrmOpenZaloha::UkazSlozku(const std::string& Folder)
{
    fromFolder_ = true;
    // Trimmed, so place_ holds a folder without its last backslash; an empty place_ is what
    // CilClick and BtVybratClick take to mean that no folder has been chosen yet.
    place_ = ExcludeTrailingBackslash(Folder);
    {
        // The busy cursor's scope ends before the list is filled, so it covers only the search of
        // the folder.
        TBusyCursor hourglass;
        sets_ = DirectoryExists(place_) ? FindBackupSets(place_) : std::vector<TBackupSet>{};
    }
    LbZalohy->Items()->Clear();
    for (const TBackupSet& set : sets_)
        LbZalohy->Items()->Add(BackupSetCaption(set));
    // With no sets, one line explains why: the folder is there but holds none, or the folder
    // cannot be reached.
    if (sets_.empty())
        LbZalohy->Items()->Add(DirectoryExists(place_) ? BackupTexts::NoSetsHere : BackupTexts::PlaceUnavailable);
    // The index is -1 with no sets; even if the placeholder line is clicked, its index 0 is not
    // below sets_.size(), which is 0, so LbZalohyDblClick and ObnovZeSlozky refuse it.
    LbZalohy->SetItemIndex(sets_.empty() ? -1 : 0);
    ShowSource();
}

void TFrmOpenZaloha::CilClick(TObject*)
{
    // Ignored while ShowSource changes the buttons itself and while a restore runs.
    if (showing_ || busy_)
        return;
    fromFolder_ = RbSlozka->Checked();
    // Choosing the folder for the first time uses the stored backup folder, or else opens the
    // folder dialog; both paths end in ShowSource, which is why this branch returns early.
    if (fromFolder_ && place_.empty()) {
        const TBackupSettings s = ReadBackupSettings();
        if (!s.Folder.empty())
            UkazSlozku(s.Folder);
        else
            BtVybratClick(nullptr);
        return;
    }
    ShowSource();
}

void TFrmOpenZaloha::BtVybratClick(TObject*)
{
    if (busy_)
        return;
    TFolderDialog dialog(nullptr);
    dialog.SetTitle(BackupTexts::ChooseRestoreFolder);
    // The dialog starts at the folder shown now, or else at the stored backup folder.
    dialog.SetDirectory(place_.empty() ? ReadBackupSettings().Folder : place_);
    bool chosen = false;
    {
        // The guard's scope ends before the chosen folder is used, so the current folder is
        // restored by then; the path is read from the dialog, not from the current folder.
        TCurrentFolderGuard keep; // the dialog may move the current folder
        chosen = dialog.Execute();
    }
    if (chosen)
        UkazSlozku(dialog.Directory());
    else
        ShowSource();
}

void TFrmOpenZaloha::LbZalohyDblClick(TObject*)
{
    // A double click starts the restore only in folder mode and only on a line that stands for a
    // real set, never on the placeholder.
    if (fromFolder_ && LbZalohy->ItemIndex() >= 0 && LbZalohy->ItemIndex() < static_cast<int>(sets_.size()))
        Obnov();
}

void TFrmOpenZaloha::FormCloseQuery(TObject*, bool& CanClose)
{
    // Closing is refused while a restore runs, so the staging copy and the closed tables are never
    // left halfway.
    CanClose = !busy_;
}

void TFrmOpenZaloha::BtOtevritClick(TObject*)
{
    Obnov();
}

void TFrmOpenZaloha::BtZavritClick(TObject*)
{
    Close();
}

void TFrmOpenZaloha::NapovedaClick(TObject*)
{
    Application()->MessageBox(BackupTexts::Help, Caption(), MB_OK | MB_ICONINFORMATION);
}

void TFrmOpenZaloha::DoporuceniClick(TObject*)
{
    Application()->MessageBox(BackupTexts::Advice, Caption(), MB_OK | MB_ICONINFORMATION);
}

void TFrmOpenZaloha::ResetSteps()
{
    // Used before each restore and again before each further floppy, so every pass starts with the
    // same step display.
    for (TZKVLabel* l : {SoubNaA, CilDir, Kopiruji, KopirujiPD, KopirujiN})
        StepPlain(l);
    StepPending(Hotovo);
}

bool TFrmOpenZaloha::ReadFolder(const std::string& Root, const std::string& Sub, const std::string& W,
                                const TRestoreStaging& Staging, TZKVLabel* Step)
{
    // Sub carries its trailing backslash, for example "Data\", so from becomes the disk root
    // followed by "Data\".
    const std::string from = Root + Sub;
    TBusyCursor hourglass;
    // A folder that is missing or empty counts as absent: nothing is collected or copied, and
    // false is returned.
    const bool present = DirectoryExists(ExcludeTrailingBackslash(from)) && FolderHasEntries(from);
    StepActive(SoubNaA);
    Soubory->SetFileMask("*.*");
    Soubory->SetInitialDirectory(from);
    if (present)
        Soubory->Execute();
    // Only files that lie on the disk under names that stay inside the working folder: links are skipped (what
    // they point to is none of the backup's), a name that climbs out refuses the disk.
    TStringList files;
    if (present) {
        const TLinkCheck links(from);
        for (int i = 0; i < Soubory->LocatedObjects()->Count(); ++i) {
            const std::string path = Soubory->LocatedObjects()->Strings(i);
            // An empty relative path means the collector returned a path outside from; the whole
            // disk is then refused by the throw, and the caller's catch reports the failure.
            const std::string relative = PathBelow(path, from);
            if (relative.empty())
                throw EInOutError(Format(BackupTexts::NameOutside, path));
            // Checked in the form the backup root uses, Sub plus the relative path, for example
            // "Data\Data01\X.DB".
            if (const std::string unsafe = UnsafeBackupName(Sub + relative); !unsafe.empty())
                throw EInOutError(Format(BackupTexts::NameUnsafe, Sub + relative, unsafe));
            // A link is left out silently, but it still counts toward present.
            if (!links.IsLink(relative))
                files.Add(path);
        }
    }
    StepPlain(SoubNaA);
    StepActive(CilDir);
    // The target step only shows the working folder, so it is made active and plain again at once.
    CilDir->SetCaption(BackupTexts::TargetFolder + W);
    StepPlain(CilDir);
    StepActive(Step);
    if (files.Count() > 0) {
        // Folder by folder, so last year's tables land in "Data\Data01\" again.
        const std::string to = Staging.Folder() + Sub;
        Kopie->SetOperation(TZKVFileFunction::CopyFile);
        // i moves forward only in the inner loop, so each run of consecutive files in the same
        // relative folder becomes one copy batch. For example, "A.DB" and "B.DB" directly under
        // "Data\" form a batch with the folder "", and "Data01\C.DB" starts a new one. If a
        // folder's files were not next to each other, that folder would only be copied in several
        // batches.
        for (int i = 0; i < files.Count();) {
            const std::string folder = ExtractFilePath(PathBelow(files.Strings(i), from));
            TStringList names;
            for (; i < files.Count() && ExtractFilePath(PathBelow(files.Strings(i), from)) == folder; ++i)
                names.Add(ExtractFileName(files.Strings(i)));
            // Made first: one file copied to a folder that is missing would take the folder's name.
            ForceDirectories(ExcludeTrailingBackslash(to + folder));
            Kopie->SetDirFrom(from + folder);
            Kopie->SetDirTo(ExcludeTrailingBackslash(to + folder));
            Kopie->SetFilesFrom(&names);
            if (!Kopie->Execute())
                throw EShellError(Format(BackupTexts::CopyFailed, from + folder, W + Sub + folder));
        }
        // Both checks run once, after every batch, over the whole list; a throw here leaves the
        // step unmarked as done.
        VerifyCopies(from, to, &files);
        CheckTables(from, to, &files, Sub);
    }
    StepDone(Step);
    // true even when every file was a link and nothing was copied, so the caller still counts the
    // disk as holding a backup.
    return present;
}

bool TFrmOpenZaloha::ReadSettings(const std::string& Root, const TRestoreStaging& Staging)
{
    // Only the program's own settings file: other INI files on the disk are none of its business.
    TBusyCursor hourglass;
    StepActive(SoubNaA);
    // A settings file that is a link is treated as absent, like linked files in ReadFolder.
    const bool present = FileExists(Root + "Kasomat.ini") && !TLinkCheck(Root).IsLink("Kasomat.ini");
    StepPlain(SoubNaA);
    StepActive(KopirujiN);
    if (present) {
        Kopie->SetDirFrom(Root);
        // The file goes to the staging root, where CheckRestoredSettings and RewriteFolderSettings
        // later look for "Kasomat.ini".
        Kopie->SetDirTo(ExcludeTrailingBackslash(Staging.Folder()));
        TStringList ini;
        ini.Add("Kasomat.ini");
        Kopie->SetFilesFrom(&ini);
        if (!Kopie->Execute())
            throw EShellError(Format(BackupTexts::CopyFailed, Root + "Kasomat.ini", Staging.Folder()));
        VerifyCopy(Root + "Kasomat.ini", Staging.Folder() + "Kasomat.ini");
    }
    StepDone(KopirujiN);
    return present;
}

TFrmOpenZaloha::TOutcome TFrmOpenZaloha::Obnov()
{
    // A second call during a restore returns the last outcome and starts nothing.
    if (busy_)
        return outcome_;
    struct TShowSource {
        TFrmOpenZaloha* Form;
        ~TShowSource() { Form->ShowSource(); }
    } show{this}; // after the controls are enabled again
    // busy_ is the flag that CilClick, BtVybratClick, FormCloseQuery and this method test.
    TBusyControls busy(busy_, {BtOtevrit, BtZavrit, RbDisketa, RbSlozka, BtVybrat, LbZalohy});

    ResetSteps();
    // A previous run may have left its done or failed text here.
    Hotovo->SetCaption("Hotovo");
    outcome_ = TOutcome::None;
    return fromFolder_ ? ObnovZeSlozky() : ObnovZDiskety();
}

TFrmOpenZaloha::TOutcome TFrmOpenZaloha::ObnovZeSlozky()
{
    const int index = LbZalohy->ItemIndex();
    if (index < 0 || index >= static_cast<int>(sets_.size())) {
        // The hint depends on whether no folder has been chosen yet or the folder has no valid set
        // selected.
        Application()->MessageBox(place_.empty() ? BackupTexts::ChooseFolderFirst : BackupTexts::ChooseSetFirst,
                                  Caption(), MB_OK | MB_ICONINFORMATION);
        return outcome_ = TOutcome::NothingFound;
    }
    const TBackupSet set = sets_[static_cast<size_t>(index)];
    const std::string w = IncludeTrailingBackslash(WorkingFolder());
    // Prefix for the files named in check messages, so they read as the set's name followed by the
    // file below its root.
    const std::string shown = set.Name + "\\";
    TCurrentFolderGuard keep;
    try {
        // Because it is held inside the try block, the busy cursor is gone before the catch shows
        // its message; reset() drops it earlier on success.
        auto hourglass = std::make_unique<TBusyCursor>();
        // The set is checked whole before anything is touched.
        StepActive(SoubNaA);
        const TSetList list = VerifyBackupSet(set.Folder);
        TStringList tables;
        for (const TSetFile& f : list.Files)
            tables.Add(IncludeTrailingBackslash(set.Folder) + f.Name);
        // Source and target are both the set's folder: the tables are read in place, before any
        // table is closed or any staging is made, so a bad set leaves everything open.
        CheckTables(set.Folder, set.Folder, &tables, shown);
        StepPlain(SoubNaA);
        StepActive(CilDir);
        CilDir->SetCaption(BackupTexts::TargetFolder + w);
        StepPlain(CilDir);

        // Made before staging and so destroyed after it: on a throw the staging goes away first
        // and the tables are touched only afterwards.
        TClosedTables closed;
        TRestoreStaging staging(w);
        TZKVLabel* current = nullptr;
        // Each part that ReadBackupSet reports finishes the previous step and makes its own step
        // active.
        auto step = [&](TZKVLabel* Next) {
            if (current)
                StepDone(current);
            StepActive(Next);
            current = Next;
        };
        ReadBackupSet(set.Folder, list, staging.Folder(), [&](TSetStep s) {
            step(s == TSetStep::Data ? Kopiruji : s == TSetStep::VlDb ? KopirujiPD : KopirujiN);
        });
        // All three are marked done afterwards, including parts the set did not contain.
        for (TZKVLabel* l : {Kopiruji, KopirujiPD, KopirujiN})
            StepDone(l);
        bool settings = false;
        // The settings file must be sound only when the set's list names it (compared
        // case-insensitively); a set without one passes the check.
        for (const TSetFile& f : list.Files)
            settings |= SameText(f.Name, "Kasomat.ini");
        // Checked before the rewrite, because the check reads picture paths as the backup's
        // machine wrote them.
        CheckRestoredSettings(staging.Folder(), w, shown, settings);
        // The settings name the folders of the machine the backup was made on.
        RewriteFolderSettings(staging.Folder() + "Kasomat.ini", w);
        // Commit comes last, so any throw before it leaves the working folder untouched.
        staging.Commit();
        // The ledger and the stock texts work again at once; the other tables wait for the restart.
        closed.Reopen({DataModule6, DataModule2, DataModule23});
        hourglass.reset();
        StepDone(SoubNaA);
        StepDone(CilDir);
        Hotovo->SetCaption(BackupTexts::RestoreDone);
        StepBold(Hotovo);
        return outcome_ = TOutcome::Done;
    } catch (const std::exception& e) {
        Hotovo->SetCaption(BackupTexts::RestoreFailed);
        StepActive(Hotovo);
        Application()->MessageBox(Format(BackupTexts::RestoreFailedText, std::string(e.what())), Caption(),
                                  MB_OK | MB_ICONERROR);
        return outcome_ = TOutcome::Failed;
    }
}

TFrmOpenZaloha::TOutcome TFrmOpenZaloha::ObnovZDiskety()
{
    // w ends with a backslash, so the staging and the checks can append "Data\" or "Kasomat.ini"
    // directly.
    const std::string w = IncludeTrailingBackslash(WorkingFolder());
    // The working folder is the current one again at the end, however the shell operations end.
    TCurrentFolderGuard keep;
    TRemovableMedia& media = RemovableMedia();
    try {
        // Closed before anything is copied; on any way out but success they all open again as they were.
        TClosedTables closed;
        auto hourglass = std::make_unique<TBusyCursor>();
        TRestoreStaging staging(w);
        // The cursor is dropped before the floppy prompts and made again once every floppy has
        // been read.
        hourglass.reset();
        bool found = false, settings = false;
        for (;;) {
            Application()->MessageBox(Format(BackupTexts::InsertBackupDisk, media.Name()), Caption(),
                                      MB_OK | MB_ICONINFORMATION);
            media.CheckDisk();
            const std::string root = media.Root();
            found |= ReadFolder(root, "Data\\", w, staging, Kopiruji);
            found |= ReadFolder(root, "VlDb Data\\", w, staging, KopirujiPD);
            // Kept apart so that the settings count toward the soundness check and toward found.
            const bool disketteSettings = ReadSettings(root, staging);
            settings |= disketteSettings;
            found |= disketteSettings;
            // These two steps are finished for each floppy, and ResetSteps clears them again
            // before the next one.
            StepDone(SoubNaA);
            StepDone(CilDir);
            if (!ZobrazDotaz(BackupTexts::NextDiskCaption, BackupTexts::NextDiskQuestion, 2))
                break;
            ResetSteps();
        }
        // Returning here leaves the try block, so closed and staging are destroyed without Commit,
        // and the failed caption is not shown.
        if (!found) {
            Application()->MessageBox(BackupTexts::NoBackupFound, Caption(), MB_OK | MB_ICONWARNING);
            return outcome_ = TOutcome::NothingFound;
        }
        hourglass = std::make_unique<TBusyCursor>();
        // An empty Shown makes the messages name files only by their path below the floppy's root.
        CheckRestoredSettings(staging.Folder(), w, "", settings);
        // The settings name the folders of the machine the backup was made on.
        RewriteFolderSettings(staging.Folder() + "Kasomat.ini", w);
        staging.Commit();
        // The ledger and the stock texts work again at once; the other tables wait for the restart.
        closed.Reopen({DataModule6, DataModule2, DataModule23});
        hourglass.reset();
        Hotovo->SetCaption(BackupTexts::RestoreDone);
        StepBold(Hotovo);
        return outcome_ = TOutcome::Done;
    } catch (const std::exception& e) {
        Hotovo->SetCaption(BackupTexts::RestoreFailed);
        StepActive(Hotovo);
        Application()->MessageBox(Format(BackupTexts::RestoreFailedText, std::string(e.what())), Caption(),
                                  MB_OK | MB_ICONERROR);
        return outcome_ = TOutcome::Failed;
    }
}

void ShowRestoreWindow(TComponent* Owner)
{
    // The window is shown modally and freed once it has closed.
    ShowModalAndFree<TFrmOpenZaloha>(Owner);
}

IMPLEMENT_CLASS(TFrmOpenZaloha)
