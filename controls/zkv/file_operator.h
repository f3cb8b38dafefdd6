// TZKVFileOperator: one shell copy, move, delete or rename of a list of files, with an event per outcome.
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"
#include "platform/classes/string_list.h"
#include "platform/services/shell_service.h"

// Scoped: the names are also the system's macros for its file functions.
enum class TZKVFileFunction { CopyFile, DeleteFile, MoveFile, RenameFile };
DECLARE_ENUM_NAMES(TZKVFileFunction, "CopyFile", "DeleteFile", "MoveFile", "RenameFile")

enum TZKVFileFlag {
    opAllowUndo, opConfirmMouse, opFilesOnly, opMultiDestFiles, opNoConfirmation, opNoConfirmMkDir,
    opRenameOnCollision, opSilent, opSimpleProgress, opWantMappingHandle
};
DECLARE_ENUM_NAMES(TZKVFileFlag, "opAllowUndo", "opConfirmMouse", "opFilesOnly", "opMultiDestFiles",
                   "opNoConfirmation", "opNoConfirmMkDir", "opRenameOnCollision", "opSilent", "opSimpleProgress",
                   "opWantMappingHandle")
using TZKVFileFlags = TSet<TZKVFileFlag>;

class TZKVFileOperator : public TZKVExecComponent {
    DECLARE_CLASS(TZKVFileOperator, TZKVExecComponent)
public:
    explicit TZKVFileOperator(TComponent* AOwner);
    ~TZKVFileOperator() override;
    static void Publish(TPublisher<TZKVFileOperator>& p);

    // Runs the operation on DirFrom + each entry of FilesFrom to DirTo through the shell service. The
    // process's current folder is left alone: the paths are used as given. An empty DirTo is refused with
    // "Directory Information is invalid", a DirFrom that does not exist is reported with "Can not locate
    // current Directory" (and the operation still runs), an empty FilesFrom fails, and an operation the user
    // cancelled in the shell's window fails. Fires the success or failure event of the operation, then
    // OnDone; returns the success.
    bool Execute() override;

    TStringList* FilesFrom() const { return filesFrom_.get(); }
    void SetFilesFrom(const TStrings* Value) { filesFrom_->Assign(Value); }
    const std::string& DirFrom() const { return dirFrom_; }
    void SetDirFrom(const std::string& Value) { dirFrom_ = Value; }
    const std::string& DirTo() const { return dirTo_; }
    void SetDirTo(const std::string& Value) { dirTo_ = Value; }
    TZKVFileFunction Operation() const { return operation_; }
    void SetOperation(TZKVFileFunction Value) { operation_ = Value; }
    TZKVFileFlags Flags() const { return flags_; }
    void SetFlags(TZKVFileFlags Value) { flags_ = Value; }
    // The request of the last Execute.
    const TShellFileOperation& Record() const { return record_; }

    TNotifyEvent OnSuccessRename, OnSuccessCopy, OnSuccessDelete, OnSuccessMove;
    TNotifyEvent OnFailRename, OnFailCopy, OnFailDelete, OnFailMove;
    TNotifyEvent OnDone;

private:
    std::unique_ptr<TStringList> filesFrom_;
    std::string dirFrom_;
    std::string dirTo_;
    TZKVFileFunction operation_ = TZKVFileFunction::CopyFile;
    TZKVFileFlags flags_{opAllowUndo, opNoConfirmMkDir};
    TShellFileOperation record_;
};

// The shell's flag bits of a set of flags.
FILEOP_FLAGS ShellFileFlags(TZKVFileFlags Flags);
