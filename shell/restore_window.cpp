// TFrmOpenZaloha: the restore passes, one per floppy, over a staging copy that replaces the working folder's data
// only once everything has been read and checked.
#include "shell/restore_window.h"

#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/button.h"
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
#include "shell/backup_texts.h"
#include "shell/backup_window.h"
#include "shell/closed_tables.h"
#include "shell/desktop_look.h"
#include "shell/main_window.h"

namespace {

// A blue disc with a white question mark.
void DrawHelp(TImage* Image)
{
    TCanvas* c = Image->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Pen()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, 32, 32));
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(clBlue);
    c->Ellipse(1, 1, 31, 31);
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(3);
    c->Brush()->SetStyle(bsClear);
    c->Arc(10, 6, 22, 18, 21, 16, 10, 12);
    c->MoveTo(20, 16);
    c->LineTo(16, 19);
    c->LineTo(16, 21);
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(14, 23, 19, 27);
}

} // namespace

TFrmOpenZaloha::TFrmOpenZaloha(TComponent* AOwner) : TForm(AOwner) {}

void TFrmOpenZaloha::Publish(TPublisher<TFrmOpenZaloha>& p)
{
    p.Method("FormCreate", &TFrmOpenZaloha::FormCreate);
    p.Method("FormCloseQuery", &TFrmOpenZaloha::FormCloseQuery);
    p.Method("BtOtevritClick", &TFrmOpenZaloha::BtOtevritClick);
    p.Method("BtZavritClick", &TFrmOpenZaloha::BtZavritClick);
    p.Method("NapovedaClick", &TFrmOpenZaloha::NapovedaClick);
    p.Method("DoporuceniClick", &TFrmOpenZaloha::DoporuceniClick);
}

void TFrmOpenZaloha::Loaded()
{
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
}

void TFrmOpenZaloha::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
    DrawHelp(Napoveda);
}

void TFrmOpenZaloha::FormCloseQuery(TObject*, bool& CanClose)
{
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
    for (TZKVLabel* l : {SoubNaA, CilDir, Kopiruji, KopirujiPD, KopirujiN})
        StepPlain(l);
    StepPending(Hotovo);
}

bool TFrmOpenZaloha::ReadFolder(const std::string& Root, const std::string& Sub, const std::string& W,
                                const TRestoreStaging& Staging, TZKVLabel* Step)
{
    const std::string from = Root + Sub;
    TBusyCursor hourglass;
    const bool present = DirectoryExists(ExcludeTrailingBackslash(from)) && FolderHasEntries(from);
    StepActive(SoubNaA);
    Soubory->SetFileMask("*.*");
    Soubory->SetInitialDirectory(from);
    if (present)
        Soubory->Execute();
    StepPlain(SoubNaA);
    StepActive(CilDir);
    CilDir->SetCaption(BackupTexts::TargetFolder + W);
    StepPlain(CilDir);
    StepActive(Step);
    if (present) {
        // Subfolders come along in their places, so last year's tables land in "Data\Data01\" again.
        const std::string to = Staging.Folder() + Sub;
        Kopie->SetOperation(TZKVFileFunction::CopyFile);
        Kopie->SetDirFrom(from);
        Kopie->SetDirTo(ExcludeTrailingBackslash(to));
        TStringList all;
        all.Add("*.*");
        Kopie->SetFilesFrom(&all);
        if (!Kopie->Execute())
            throw EShellError(Format(BackupTexts::CopyFailed, from, W + Sub));
        VerifyCopies(from, to, Soubory->LocatedObjects());
        CheckTables(from, to, Soubory->LocatedObjects(), Sub);
    }
    StepDone(Step);
    return present;
}

bool TFrmOpenZaloha::ReadSettings(const std::string& Root, const TRestoreStaging& Staging)
{
    // Only the program's own settings file: other INI files on the disk are none of its business.
    TBusyCursor hourglass;
    StepActive(SoubNaA);
    const bool present = FileExists(Root + "Kasomat.ini");
    StepPlain(SoubNaA);
    StepActive(KopirujiN);
    if (present) {
        Kopie->SetDirFrom(Root);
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
    if (busy_)
        return outcome_;
    struct TBusy {
        TFrmOpenZaloha* Form;
        explicit TBusy(TFrmOpenZaloha* F) : Form(F)
        {
            Form->busy_ = true;
            Form->BtOtevrit->SetEnabled(false);
            Form->BtZavrit->SetEnabled(false);
        }
        ~TBusy()
        {
            Form->busy_ = false;
            Form->BtOtevrit->SetEnabled(true);
            Form->BtZavrit->SetEnabled(true);
        }
    } busy(this);

    ResetSteps();
    Hotovo->SetCaption("Hotovo");
    outcome_ = TOutcome::None;
    const std::string w = IncludeTrailingBackslash(WorkingFolder());
    // The working folder is the current one again at the end, however the shell operations end.
    TCurrentFolderGuard keep;
    TRemovableMedia& media = RemovableMedia();
    try {
        // Closed before anything is copied; on any way out but success they all open again as they were.
        TClosedTables closed;
        auto hourglass = std::make_unique<TBusyCursor>();
        TRestoreStaging staging(w);
        hourglass.reset();
        bool found = false;
        for (;;) {
            Application()->MessageBox(Format(BackupTexts::InsertBackupDisk, media.Name()), Caption(),
                                      MB_OK | MB_ICONINFORMATION);
            media.CheckDisk();
            const std::string root = media.Root();
            found |= ReadFolder(root, "Data\\", w, staging, Kopiruji);
            found |= ReadFolder(root, "VlDb Data\\", w, staging, KopirujiPD);
            found |= ReadSettings(root, staging);
            StepDone(SoubNaA);
            StepDone(CilDir);
            if (!ZobrazDotaz(BackupTexts::NextDiskCaption, BackupTexts::NextDiskQuestion, 2))
                break;
            ResetSteps();
        }
        if (!found) {
            Application()->MessageBox(BackupTexts::NoBackupFound, Caption(), MB_OK | MB_ICONWARNING);
            return outcome_ = TOutcome::NothingFound;
        }
        // The settings name the folders of the machine the backup was made on.
        hourglass = std::make_unique<TBusyCursor>();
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
    ShowModalAndFree<TFrmOpenZaloha>(Owner);
}

IMPLEMENT_CLASS(TFrmOpenZaloha)
