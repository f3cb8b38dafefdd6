// TZKVFileOperator: shell file operations through the shell service, with absolute paths instead of a change of
// the process's current folder.
#include "controls/zkv/file_operator.h"

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/strings.h"

// Turns the published properties into one shell file request and runs it. ShellFileFlags maps the
// flag set to the shell's bits by position. Execute resets the stored request and fills in the
// function, progress title, flags, owner window and full source paths from DirFrom and FilesFrom.
// It hands the request to the shell service, then fires the outcome's own event followed by
// OnDone. DirFrom is changed in place to end in a backslash, so that change outlives the call.
IMPLEMENT_CLASS(TZKVFileOperator)

FILEOP_FLAGS ShellFileFlags(TZKVFileFlags Flags)
{
    // Indexed by the flag's ordinal, so the order must follow TZKVFileFlag's; the default set
    // {opAllowUndo, opNoConfirmMkDir}, ordinals 0 and 5, gives FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR.
    static constexpr FILEOP_FLAGS Bits[] = {FOF_ALLOWUNDO,      FOF_CONFIRMMOUSE,       FOF_FILESONLY,
                                            FOF_MULTIDESTFILES, FOF_NOCONFIRMATION,     FOF_NOCONFIRMMKDIR,
                                            FOF_RENAMEONCOLLISION, FOF_SILENT,          FOF_SIMPLEPROGRESS,
                                            FOF_WANTMAPPINGHANDLE};
    FILEOP_FLAGS out = 0;
    for (int f = opAllowUndo; f <= opWantMappingHandle; ++f)
        if (Flags.Contains(static_cast<TZKVFileFlag>(f)))
            out |= Bits[f];
    return out;
}

TZKVFileOperator::TZKVFileOperator(TComponent* AOwner)
    : TZKVExecComponent(AOwner), filesFrom_(std::make_unique<TStringList>())
{
}

TZKVFileOperator::~TZKVFileOperator() = default;

void TZKVFileOperator::Publish(TPublisher<TZKVFileOperator>& p)
{
    p.Strings("FilesFrom", &TZKVFileOperator::FilesFrom);
    p.String("DirFrom", &TZKVFileOperator::DirFrom, &TZKVFileOperator::SetDirFrom);
    p.String("DirTo", &TZKVFileOperator::DirTo, &TZKVFileOperator::SetDirTo);
    p.Enum("Operation", &TZKVFileOperator::Operation, &TZKVFileOperator::SetOperation, TZKVFileFunction::CopyFile);
    p.Set("Flags", &TZKVFileOperator::Flags, &TZKVFileOperator::SetFlags, TZKVFileFlags{opAllowUndo, opNoConfirmMkDir});
    p.Event("OnSuccessRename", &TZKVFileOperator::OnSuccessRename);
    p.Event("OnSuccessCopy", &TZKVFileOperator::OnSuccessCopy);
    p.Event("OnSuccessDelete", &TZKVFileOperator::OnSuccessDelete);
    p.Event("OnSuccessMove", &TZKVFileOperator::OnSuccessMove);
    p.Event("OnFailRename", &TZKVFileOperator::OnFailRename);
    p.Event("OnFailCopy", &TZKVFileOperator::OnFailCopy);
    p.Event("OnFailDelete", &TZKVFileOperator::OnFailDelete);
    p.Event("OnFailMove", &TZKVFileOperator::OnFailMove);
    p.Event("OnDone", &TZKVFileOperator::OnDone);
}

bool TZKVFileOperator::Execute()
{
    struct Kind {
        UINT function;
        const char* title;
        TNotifyEvent TZKVFileOperator::*success;
        TNotifyEvent TZKVFileOperator::*failure;
    };
    // Indexed by the ordinal of Operation, so the rows keep TZKVFileFunction's order: copy,
    // delete, move, rename.
    static const Kind Kinds[] = {
        {FO_COPY, "Copying...", &TZKVFileOperator::OnSuccessCopy, &TZKVFileOperator::OnFailCopy},
        {FO_DELETE, "Deleteing...", &TZKVFileOperator::OnSuccessDelete, &TZKVFileOperator::OnFailDelete},
        {FO_MOVE, "Moving...", &TZKVFileOperator::OnSuccessMove, &TZKVFileOperator::OnFailMove},
        {FO_RENAME, "Renaming...", &TZKVFileOperator::OnSuccessRename, &TZKVFileOperator::OnFailRename},
    };
    const Kind& kind = Kinds[static_cast<int>(operation_)];

    // Cleared first so the source list and owner window of an earlier call do not carry over.
    record_ = {};
    record_.Function = kind.function;
    record_.ProgressTitle = kind.title;
    record_.Flags = ShellFileFlags(flags_);
    // Only a form owner that already has a window gives the shell a parent window; otherwise Wnd
    // stays empty.
    if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && form->HandleAllocated())
        record_.Wnd = form->Handle();
    // Appended once and kept: DirFrom "C:\src" becomes "C:\src\", and the FilesFrom entry "a.txt"
    // then gives "C:\src\a.txt"; an empty DirFrom leaves the entries as they are.
    if (!dirFrom_.empty() && dirFrom_.back() != '\\')
        dirFrom_ += '\\';

    bool success = false;
    if (dirTo_.empty()) {
        Application()->MessageBox("Directory Information is invalid", Application()->Title(), MB_OK);
    } else {
        if (!dirFrom_.empty()) {
            const DWORD a = GetFileAttributesW(Utf8ToUtf16(dirFrom_).c_str());
            // A path that exists but lacks the directory bit, such as a plain file, is reported
            // the same way as a missing one.
            if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
                Application()->MessageBox("Can not locate current Directory", Application()->Title(), MB_OK);
        }
        if (filesFrom_->Count() > 0) {
            for (int i = 0; i < filesFrom_->Count(); ++i)
                record_.From.push_back(dirFrom_ + filesFrom_->Strings(i));
            record_.To = dirTo_;
            success = ShellService().FileOperation(record_).Succeeded();
        }
    }
    (this->*(success ? kind.success : kind.failure))(this);
    OnDone(this);
    return success;
}
