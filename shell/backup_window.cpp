// TFrmZaloha: the backup steps, their labels and the checks that keep a failed backup from looking like a good one.
#include "shell/backup_window.h"

#include <memory>
#include <vector>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/file_collector.h"
#include "controls/zkv/file_operator.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "platform/classes/string_list.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/folder_dialog.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "platform/services/folder_copy.h"
#include "platform/services/removable_media.h"
#include "platform/services/service_errors.h"
#include "shell/backup_files.h"
#include "shell/backup_sets.h"
#include "shell/backup_settings.h"
#include "shell/backup_texts.h"
#include "shell/closed_tables.h"
#include "shell/desktop_look.h"
#include "shell/disk_not_empty.h"
#include "shell/main_window.h"
#include "shell/restore_window.h"

namespace {

// Every step look goes through here: only the label's font colour and style change, and its
// caption stays as it is.
void SetStep(TZKVLabel* Label, TColor Color, TFontStyles Style)
{
    Label->Font()->SetColor(Color);
    Label->Font()->SetStyle(Style);
    Label->Repaint(); // the work that follows keeps the message loop busy
}

// A yellow warning triangle with a black exclamation mark.
void DrawWarning(TImage* Image)
{
    TCanvas* c = Image->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Pen()->SetColor(clBtnFace);
    // The 32 by 32 square is first filled with the button face colour, so the corners outside the
    // triangle match the form behind the image.
    c->FillRect(Rect(0, 0, 32, 32));
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clYellow);
    // The triangle's apex is at the top centre (16, 2), and its base runs along y = 28 from x = 2
    // to x = 30.
    c->Polygon({Point(16, 2), Point(30, 28), Point(2, 28)});
    c->Brush()->SetColor(clBlack);
    // The mark narrows from 4 pixels wide at y = 10 to 2 pixels at y = 20, and the small rectangle
    // below it is the dot.
    c->Polygon({Point(14, 10), Point(18, 10), Point(17, 20), Point(15, 20)});
    c->Rectangle(15, 22, 18, 25);
}

} // namespace

// The focused window is recorded before any control is disabled, because disabling a focused
// control takes the focus away from it.
TBusyControls::TBusyControls(bool& Busy, std::initializer_list<TControl*> Controls)
    : busy_(Busy), controls_(Controls), focus_(GetFocus())
{
    // The shared flag stays true for the object's whole lifetime; FormCloseQuery reads it to
    // refuse closing, and Zalohuj reads it to refuse a second run.
    busy_ = true;
    for (TControl* c : controls_) {
        // Each control's earlier state is kept at the same index as the control, so the destructor
        // can restore them pair by pair; a control that was already disabled stays disabled
        // afterwards.
        enabled_.push_back(c->Enabled());
        c->SetEnabled(false);
    }
}

TBusyControls::~TBusyControls()
{
    // The flag is cleared before the controls are re-enabled, so the window can close again by the
    // time its buttons work.
    busy_ = false;
    for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->SetEnabled(enabled_[i]);
    // A control disabled while it had the focus lost it: the keys would reach no control (Esc, Enter) until the
    // user clicked one. It gets it back, unless the user went to another window meanwhile.
    if (focus_ && IsWindow(focus_) && IsWindowEnabled(focus_) && GetFocus() != focus_ &&
        GetActiveWindow() == GetAncestor(focus_, GA_ROOT))
        SetFocus(focus_);
}

void StepPlain(TZKVLabel* Label)
{
    SetStep(Label, clBlack, {});
}

void StepActive(TZKVLabel* Label)
{
    SetStep(Label, clRed, {fsBold});
}

void StepDone(TZKVLabel* Label)
{
    SetStep(Label, clBlack, {fsStrikeOut});
}

void StepPending(TZKVLabel* Label)
{
    SetStep(Label, clGray, {});
}

void StepBold(TZKVLabel* Label)
{
    SetStep(Label, clBlack, {fsBold});
}

TFrmZaloha::TFrmZaloha(TComponent* AOwner) : TForm(AOwner) {}

// Binds each event name used in the form data to its handler; a handler missing from this list
// would not be reachable from the form's events.
void TFrmZaloha::Publish(TPublisher<TFrmZaloha>& p)
{
    p.Method("FormCreate", &TFrmZaloha::FormCreate);
    p.Method("FormCloseQuery", &TFrmZaloha::FormCloseQuery);
    p.Method("BtZalohujClick", &TFrmZaloha::BtZalohujClick);
    p.Method("BtZavritClick", &TFrmZaloha::BtZavritClick);
    p.Method("UpozorneniClick", &TFrmZaloha::UpozorneniClick);
    p.Method("CilClick", &TFrmZaloha::CilClick);
    p.Method("BtVybratClick", &TFrmZaloha::BtVybratClick);
    p.Method("SpPocetChange", &TFrmZaloha::SpPocetChange);
}

void TFrmZaloha::Loaded()
{
    // The base class loads the form data first; only after that can each field below be looked up
    // by its part name.
    TForm::Loaded();
    TxtKon = FindPart<TZKVLabel>(this, "TxtKon");
    TxtKopSoub = FindPart<TZKVLabel>(this, "TxtKopSoub");
    TxtFinDat = FindPart<TZKVLabel>(this, "TxtFinDat");
    TxtPrDat = FindPart<TZKVLabel>(this, "TxtPrDat");
    TxtNast = FindPart<TZKVLabel>(this, "TxtNast");
    TxtKonec = FindPart<TZKVLabel>(this, "TxtKonec");
    BtZalohuj = FindPart<TZKVButton>(this, "BtZalohuj");
    BtZavrit = FindPart<TZKVButton>(this, "BtZavrit");
    Upozorneni = FindPart<TImage>(this, "Upozorneni");
    Kopie = FindPart<TZKVFileOperator>(this, "Kopie");
    Soubory = FindPart<TZKVFileCollector>(this, "Soubory");
    Volno = FindPart<TZKVFileCollector>(this, "Volno");
    Smazat = FindPart<TZKVFileOperator>(this, "Smazat");
    Titulek = FindPart<TZKVLabel>(this, "Titulek");
    RbDisketa = FindPart<TZKVRadiobutton>(this, "RbDisketa");
    RbSlozka = FindPart<TZKVRadiobutton>(this, "RbSlozka");
    EdSlozka = FindPart<TEdit>(this, "EdSlozka");
    BtVybrat = FindPart<TZKVButton>(this, "BtVybrat");
    LbPocet = FindPart<TZKVLabel>(this, "LbPocet");
    SpPocet = FindPart<TLxSpinEdit>(this, "SpPocet");
    LbPocet2 = FindPart<TZKVLabel>(this, "LbPocet2");
    TxtOver = FindPart<TZKVLabel>(this, "TxtOver");
}

void TFrmZaloha::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
    DrawWarning(Upozorneni);
    // The target controls start out matching the stored settings, before the user sees the window.
    ShowTarget();
}

void TFrmZaloha::ShowTarget()
{
    const TBackupSettings s = ReadBackupSettings();
    // While this flag is set, CilClick and SpPocetChange return at once, so the checks and the
    // spin value set here are not written back to the settings as if the user had changed them.
    showing_ = true;
    RbDisketa->SetChecked(!s.ToFolder);
    RbSlozka->SetChecked(s.ToFolder);
    // As in a group of the system's radio buttons, Tab stops at the chosen one (entering the other chooses it).
    RbDisketa->SetTabStop(!s.ToFolder);
    RbSlozka->SetTabStop(s.ToFolder);
    // Nor does the focus come to the other one, or entering it would choose it.
    if (!ActiveControl() || ActiveControl() == RbDisketa || ActiveControl() == RbSlozka)
        SetActiveControl(s.ToFolder ? RbSlozka : RbDisketa);
    EdSlozka->SetText(s.Folder);
    if (static_cast<int>(SpPocet->Value()) != s.Keep)
        SpPocet->SetValue(s.Keep);
    showing_ = false;
    // The folder's controls are enabled only after the flag is cleared, and only when the target
    // is a folder.
    for (TControl* c : std::initializer_list<TControl*>{EdSlozka, LbPocet, SpPocet, LbPocet2})
        c->SetEnabled(s.ToFolder);
    Titulek->SetCaption(s.ToFolder ? BackupTexts::FolderTitle : BackupTexts::FloppyTitle);
    TxtKon->SetCaption(s.ToFolder ? BackupTexts::CheckFolder : BackupTexts::CheckFloppy);
    // The verify step is shown only for a folder target; the floppy path never marks it.
    TxtOver->SetVisible(s.ToFolder);
}

void TFrmZaloha::CilClick(TObject*)
{
    if (showing_)
        return;
    // The radio choice is stored first and then re-read through ShowTarget, so the controls always
    // show the stored settings.
    WriteBackupToFolder(RbSlozka->Checked());
    ShowTarget();
    // A folder not chosen yet is asked for at once; without one the floppy stays.
    if (RbSlozka->Checked() && ReadBackupSettings().Folder.empty() && !VyberSlozku()) {
        WriteBackupToFolder(false);
        ShowTarget();
    }
}

void TFrmZaloha::BtVybratClick(TObject*)
{
    VyberSlozku();
}

void TFrmZaloha::SpPocetChange(TObject*)
{
    if (showing_)
        return;
    const int keep = static_cast<int>(SpPocet->Value());
    // A value outside MinBackupKeep..MaxBackupKeep is not stored, and the settings keep their
    // previous count.
    if (keep >= MinBackupKeep && keep <= MaxBackupKeep)
        WriteBackupKeep(keep);
}

bool TFrmZaloha::VyberSlozku()
{
    TFolderDialog dialog(nullptr);
    dialog.SetTitle(BackupTexts::ChooseBackupFolder);
    // The dialog opens at the remembered folder.
    dialog.SetDirectory(ReadBackupSettings().Folder);
    bool chosen = false;
    {
        TCurrentFolderGuard keep; // the dialog may move the current folder
        chosen = dialog.Execute();
    }
    if (!chosen)
        return false;
    // Choosing a folder also switches the target to the folder and refreshes the controls, which
    // is why the callers need no further step on success.
    WriteBackupFolder(dialog.Directory());
    WriteBackupToFolder(true);
    ShowTarget();
    return true;
}

void TFrmZaloha::FormCloseQuery(TObject*, bool& CanClose)
{
    // The backup lets messages through, so without this check the window could close while its own
    // backup is still running.
    CanClose = !busy_;
}

void TFrmZaloha::BtZalohujClick(TObject*)
{
    Zalohuj();
}

void TFrmZaloha::BtZavritClick(TObject*)
{
    Close();
}

void TFrmZaloha::UpozorneniClick(TObject*)
{
    Application()->MessageBox(BackupTexts::Warning, Caption(), MB_OK | MB_ICONWARNING);
}

void TFrmZaloha::ResetSteps()
{
    // Every step starts plain; TxtKonec gets its plain caption back because a previous run may
    // have left the failure text or a set's name in it.
    for (TZKVLabel* l : {TxtKon, TxtKopSoub, TxtFinDat, TxtPrDat, TxtNast, TxtOver})
        StepPlain(l);
    TxtKonec->SetCaption(BackupTexts::BackupDone);
    StepPending(TxtKonec);
}

TFrmZaloha::TOutcome TFrmZaloha::Zalohuj()
{
    // A call made during a run does not start a second one; it returns the outcome stored so far.
    if (busy_)
        return outcome_;
    return ReadBackupSettings().ToFolder ? ZalohujDoSlozky() : ZalohujNaDisketu();
}

TFrmZaloha::TOutcome TFrmZaloha::ZalohujDoSlozky()
{
    TBusyControls busy(busy_, {BtZalohuj, BtZavrit, RbDisketa, RbSlozka, BtVybrat, SpPocet});
    ResetSteps();
    outcome_ = TOutcome::None;
    // The last set is cleared, so after a failure or a cancel LastSet() is empty rather than
    // naming an older set.
    lastSet_.clear();
    TBackupSettings settings = ReadBackupSettings();
    if (settings.Folder.empty()) {
        // With no folder stored, the user is asked for one; if they cancel, the steps stay plain
        // and the result is Cancelled.
        if (!VyberSlozku())
            return outcome_ = TOutcome::Cancelled;
        settings = ReadBackupSettings();
    }
    const std::string w = IncludeTrailingBackslash(WorkingFolder());
    // The guard restores the current folder on every exit, including the throw from the catch
    // path.
    TCurrentFolderGuard keep;
    try {
        StepActive(TxtKon);
        // A missing target folder is raised as an error here, so it ends in the same failure
        // message as a failed copy.
        if (!DirectoryExists(ExcludeTrailingBackslash(settings.Folder)))
            throw EInOutError(Format(BackupTexts::PlaceMissing, ExcludeTrailingBackslash(settings.Folder)));
        StepDone(TxtKon);
        {
            // The files hold everything the program has written, and no table changes while it is copied.
            TClosedTables closed;
            TBusyCursor hourglass;
            StepBold(TxtKopSoub);
            TZKVLabel* current = nullptr;
            // Moves the highlight along the steps. For example, when Data is reported, TxtFinDat
            // becomes active; when VlDb follows, TxtFinDat is struck through and TxtPrDat becomes
            // active.
            auto step = [&](TZKVLabel* Next) {
                if (current)
                    StepDone(current);
                StepActive(Next);
                current = Next;
            };
            lastSet_ = WriteBackupSet(w, settings.Folder, Now(), [&](TSetStep s) {
                switch (s) {
                    case TSetStep::Data:
                        step(TxtFinDat);
                        break;
                    case TSetStep::VlDb:
                        step(TxtPrDat);
                        break;
                    case TSetStep::Settings:
                        step(TxtNast);
                        break;
                    case TSetStep::Verify:
                        // Once the verify step is reached, every copy step is struck through
                        // together.
                        for (TZKVLabel* l : {TxtFinDat, TxtPrDat, TxtNast, TxtKopSoub})
                            StepDone(l);
                        // Clearing current stops step() from marking the last copy label a second
                        // time.
                        current = nullptr;
                        step(TxtOver);
                        break;
                }
            });
            // TxtOver is only struck through when WriteBackupSet returns without throwing.
            StepDone(TxtOver);
        }
        // Only now, with the new set whole and checked, do the oldest go.
        PruneBackupSets(settings.Folder, settings.Keep, lastSet_);
        // The label shows the set's folder name after the done text.
        TxtKonec->SetCaption(std::string(BackupTexts::BackupDone) + ": " + ExtractFileName(lastSet_));
        StepBold(TxtKonec);
        return outcome_ = TOutcome::Done;
    } catch (const std::exception& e) {
        TxtKonec->SetCaption(BackupTexts::BackupFailed);
        SetStep(TxtKonec, clRed, {fsBold});
        Application()->MessageBox(Format(BackupTexts::FolderBackupFailedText, std::string(e.what())), Caption(),
                                  MB_OK | MB_ICONERROR);
        return outcome_ = TOutcome::Failed;
    }
}

TFrmZaloha::TOutcome TFrmZaloha::ZalohujNaDisketu()
{
    // The buttons and the close box wait while the backup runs: the file walks let messages through.
    TBusyControls busy(busy_, {BtZalohuj, BtZavrit, RbDisketa, RbSlozka, BtVybrat, SpPocet});

    ResetSteps();
    outcome_ = TOutcome::None;
    // This flag picks the failure message: BackupNotMade before anything touched the disk, and
    // BackupFailedText once the disk may hold part of this backup.
    bool written = false; // the disk holds part of this backup
    const std::string w = IncludeTrailingBackslash(WorkingFolder());
    // The working folder is the current one again at the end, however the shell operations end.
    TCurrentFolderGuard keep;
    TRemovableMedia& media = RemovableMedia();
    try {
        // The user is asked to insert the disk, and the disk is checked only after they confirm.
        Application()->MessageBox(Format(BackupTexts::InsertDisk, media.Name()), Caption(), MB_OK | MB_ICONINFORMATION);
        StepActive(TxtKon);
        media.CheckDisk();
        const std::string root = media.Root();
        Volno->SetInitialDirectory(root);
        Volno->SetFileMask("*.*");
        Volno->Execute();
        // The disk counts as not empty when the collector finds any file in its root, or when the
        // root has any entries at all.
        if (Volno->LocatedObjects()->Count() > 0 || FolderHasEntries(root)) {
            auto question = MakeForm<TFrmNeniVolno>(nullptr);
            question->ShowModal();
            // Both answers are read before the question form is freed.
            const bool pokracovat = question->Pokracovat(), vymazat = question->Vymazat();
            question.reset();
            // There are three outcomes. If the user neither continues nor erases, the run is
            // Cancelled and TxtKon goes back to plain. If they erase, every file in the root is
            // deleted and the run goes on. If they continue, the backup is written next to what is
            // already on the disk.
            if (!pokracovat) {
                if (!vymazat) {
                    StepPlain(TxtKon);
                    return outcome_ = TOutcome::Cancelled;
                }
                Smazat->SetOperation(TZKVFileFunction::DeleteFile);
                Smazat->SetDirFrom(root);
                Smazat->SetDirTo(root);
                TStringList all;
                all.Add("*.*");
                Smazat->SetFilesFrom(&all);
                // A failed delete, or entries still left afterwards, stops the backup before
                // anything is written.
                if (!Smazat->Execute() || FolderHasEntries(root))
                    throw EInOutError(Format(BackupTexts::EraseFailed, media.Name()));
            }
        }
        StepDone(TxtKon);
        // The flag is set just before copying starts, so any later error reports a disk that may
        // be partly written.
        written = true;
        CopyBackup(w, root);
        // Reaching this point means every copy and every check passed. TxtKonec keeps the plain
        // done caption that ResetSteps set.
        StepDone(TxtNast);
        StepDone(TxtKopSoub);
        StepBold(TxtKonec);
        return outcome_ = TOutcome::Done;
    } catch (const std::exception& e) {
        TxtKonec->SetCaption(BackupTexts::BackupFailed);
        SetStep(TxtKonec, clRed, {fsBold});
        Application()->MessageBox(
            Format(written ? BackupTexts::BackupFailedText : BackupTexts::BackupNotMade, std::string(e.what())),
            Caption(), MB_OK | MB_ICONERROR);
        return outcome_ = TOutcome::Failed;
    }
}

void TFrmZaloha::CopyBackup(const std::string& W, const std::string& Root)
{
    // The files hold everything the program has written, and no table changes while it is copied.
    TClosedTables closed;
    TBusyCursor hourglass;
    // Without a window handle, the folder copy gets no parent window.
    const HWND wnd = HandleAllocated() ? Handle() : nullptr;

    StepBold(TxtKopSoub);
    StepActive(TxtFinDat);
    struct TFolderStep {
        const char* folder;
        TZKVLabel* label;
    };
    // The two folders are copied in this order, and each one is checked against the files
    // collected from its source before the next one starts.
    for (const TFolderStep& step : {TFolderStep{"Data", TxtFinDat}, TFolderStep{"VlDb Data", TxtPrDat}}) {
        StepActive(step.label);
        // The folder arrives whole, with its subfolders (last year's tables keep their own folder), or not at all.
        CopyFolder(W + step.folder, Root, wnd, TxtKopSoub->Caption());
        Soubory->SetInitialDirectory(W + step.folder + "\\");
        Soubory->SetFileMask("*.*");
        Soubory->Execute();
        // The collected files of the source folder are each compared with their copies under the
        // same folder name in the target.
        VerifyCopies(W + step.folder, Root + step.folder, Soubory->LocatedObjects());
        StepDone(step.label);
        if (step.label == TxtFinDat)
            StepPlain(TxtKopSoub);
    }

    StepActive(TxtNast);
    Kopie->SetOperation(TZKVFileFunction::CopyFile);
    Kopie->SetDirFrom(W);
    Kopie->SetDirTo(Root);
    TStringList ini;
    ini.Add("Kasomat.ini");
    Kopie->SetFilesFrom(&ini);
    // A copy that reports failure is raised as an error with the source and target in its text.
    // When the copy succeeds, the copied file is still compared with its original.
    if (!Kopie->Execute())
        throw EShellError(Format(BackupTexts::CopyFailed, W + "Kasomat.ini", Root));
    VerifyCopy(W + "Kasomat.ini", Root + "Kasomat.ini");
}

void ShowBackupWindow(TComponent* Owner)
{
    // The window is shown modally and freed when that call returns.
    ShowModalAndFree<TFrmZaloha>(Owner);
}

void RegisterBackupClasses()
{
    // TFrmNeniVolno is the question ZalohujNaDisketu shows when the disk is not empty.
    RegisterClasses({TFrmZaloha::StaticClass(), TFrmNeniVolno::StaticClass(), TFrmOpenZaloha::StaticClass(),
                     TZKVLabel::StaticClass(), TZKVButton::StaticClass(), TImage::StaticClass(),
                     TZKVFileCollector::StaticClass(), TZKVFileOperator::StaticClass(),
                     TLxGradientCaption::StaticClass(), TZKVRadiobutton::StaticClass(), TEdit::StaticClass(),
                     TLxSpinEdit::StaticClass(), TListBox::StaticClass()});
}

IMPLEMENT_CLASS(TFrmZaloha)
