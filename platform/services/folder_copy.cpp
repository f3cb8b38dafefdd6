// CopyFolder and DeleteFolder: folder copies that arrive whole or not at all.
#include "platform/services/folder_copy.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/removable_media.h"
#include "platform/services/service_errors.h"
#include "platform/services/shell_service.h"

namespace {

constexpr const char* WorkSuffix = ".~kopie"; // the copy under way, beside its place

bool IsDiskFull(int code)
{
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
}
// The shell reports a cancel by the flag, or by one of these codes.
constexpr int DeOpCancelled = 0x75;
bool IsCancel(const TShellFileResult& r)
{
    return r.Aborted || r.Code == DeOpCancelled || r.Code == ERROR_CANCELLED;
}

bool HasEntries(const std::string& Folder)
{
    TSearchRec f;
    for (int r = FindFirst(IncludeTrailingBackslash(Folder) + "*", faAnyFile, f); r == 0; r = FindNext(f))
        if (f.Name != "." && f.Name != "..")
            return true;
    return false;
}

// A folder entry that is a symbolic link or junction.
bool IsLinkedFolder(const std::string& Path)
{
    const DWORD a = GetFileAttributesW(Utf8ToUtf16(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Room is shown in whole kB: what is needed rounded up, what is free rounded down.
std::string KiBUp(int64_t bytes)
{
    return IntToStr((bytes + 1023) / 1024);
}
std::string KiBDown(int64_t bytes)
{
    return IntToStr(bytes / 1024);
}

} // namespace

void RemoveTree(const std::string& Folder)
{
    const std::string dir = IncludeTrailingBackslash(Folder);
    TSearchRec f;
    for (int r = FindFirst(dir + "*", faAnyFile, f); r == 0; r = FindNext(f)) {
        if (f.Name == "." || f.Name == "..")
            continue;
        if ((f.Attr & faDirectory) && IsLinkedFolder(dir + f.Name)) {
            // Only the link goes: what it points to is not this tree's.
            RemoveDirectoryW(Utf8ToUtf16(dir + f.Name).c_str());
        } else if (f.Attr & faDirectory) {
            RemoveTree(dir + f.Name);
        } else {
            if (f.Attr & faReadOnly)
                SetFileAttributesW(Utf8ToUtf16(dir + f.Name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFile(dir + f.Name);
        }
    }
    FindClose(f);
    RemoveDir(Folder);
}

int64_t FolderSize(const std::string& Folder)
{
    const std::string dir = IncludeTrailingBackslash(Folder);
    int64_t total = 0;
    TSearchRec f;
    for (int r = FindFirst(dir + "*", faAnyFile, f); r == 0; r = FindNext(f)) {
        if (f.Name == "." || f.Name == "..")
            continue;
        if (!(f.Attr & faDirectory))
            total += f.Size;
        else if (!IsLinkedFolder(dir + f.Name)) // a link may lead back up the tree
            total += FolderSize(dir + f.Name);
    }
    return total;
}

void CopyFolder(const std::string& Source, const std::string& TargetParent, HWND Wnd, const std::string& ProgressTitle)
{
    const std::string source = ExcludeTrailingBackslash(Source);
    const std::string parent = IncludeTrailingBackslash(TargetParent);
    if (!DirectoryExists(source))
        throw EShellError(Format(ServiceTexts::SourceMissing, source));
    // Asking for the room first also tells a missing floppy from a missing folder.
    const int64_t free = FreeBytesAt(parent);
    if (!DirectoryExists(parent))
        throw EShellError(Format(ServiceTexts::TargetMissing, ExcludeTrailingBackslash(parent)));
    const int64_t needed = FolderSize(source);
    if (free >= 0 && needed > free)
        throw EInOutError(Format(ServiceTexts::DiskFull, VolumeName(parent), KiBUp(needed), KiBDown(free)));

    const std::string name = ExtractFileName(source);
    const std::string final = parent + name;
    const std::string work = final + WorkSuffix;
    if (DirectoryExists(work))
        RemoveTree(work); // left by a copy that was cut off
    if (!ForceDirectories(work))
        throw EShellError(Format(ServiceTexts::CopyFailed, source, parent, static_cast<int>(GetLastError())));

    if (HasEntries(source)) {
        TShellFileOperation op;
        op.Function = FO_COPY;
        op.From = {IncludeTrailingBackslash(source) + "*"};
        op.To = work;
        op.Flags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
        if (!ProgressTitle.empty())
            op.Flags |= FOF_SIMPLEPROGRESS;
        op.ProgressTitle = ProgressTitle;
        op.Wnd = Wnd;
        const TShellFileResult r = ShellService().FileOperation(op);
        if (!r.Succeeded()) {
            RemoveTree(work);
            if (IsCancel(r))
                throw EFileOperationAborted(Format(ServiceTexts::CopyAborted, source));
            if (IsDiskFull(r.Code))
                throw EInOutError(Format(ServiceTexts::CopyDiskFull, source, parent));
            if (r.Code == ERROR_NOT_READY)
                throw EInOutError(Format(ServiceTexts::NoDisk, VolumeName(parent)));
            if (r.Code == ERROR_WRITE_PROTECT)
                throw EInOutError(Format(ServiceTexts::WriteProtected, VolumeName(parent)));
            throw EShellError(Format(ServiceTexts::CopyFailed, source, parent, r.Code));
        }
    }

    // The new copy is whole: now it takes the old one's place. Renames only, so a locked old copy leaves
    // everything as it was.
    const std::string old = final + ".~stara";
    const bool hadOld = DirectoryExists(final);
    if (hadOld) {
        if (DirectoryExists(old))
            RemoveTree(old);
        if (!RenameFile(final, old)) {
            RemoveTree(work);
            throw EShellError(Format(ServiceTexts::ReplaceFailed, final));
        }
    }
    if (!RenameFile(work, final)) {
        if (hadOld)
            RenameFile(old, final);
        RemoveTree(work);
        throw EShellError(Format(ServiceTexts::ReplaceFailed, final));
    }
    if (hadOld)
        RemoveTree(old);
}

void DeleteFolder(const std::string& Folder, HWND Wnd)
{
    const std::string folder = ExcludeTrailingBackslash(Folder);
    if (!DirectoryExists(folder))
        return;
    TShellFileOperation op;
    op.Function = FO_DELETE;
    op.From = {folder};
    op.Flags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    op.Wnd = Wnd;
    const TShellFileResult r = ShellService().FileOperation(op);
    if (IsCancel(r))
        throw EFileOperationAborted(Format(ServiceTexts::DeleteAborted, folder));
    if (r.Code != 0 || DirectoryExists(folder))
        throw EShellError(Format(ServiceTexts::DeleteFailed, folder, r.Code));
}
