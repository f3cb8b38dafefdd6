// Checked copies, table checks, files walked without links, the restore's staging folder, its swap and the
// settling of a swap that was cut off.
#include "shell/backup_files.h"

#include <algorithm>
#include <vector>

#include "platform/classes/inifile.h"
#include "platform/classes/string_list.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/folder_copy.h"
#include "shell/backup_texts.h"
#include "shell/restore_checks.h"

TCutHook BackupCutHook = nullptr;

void CutPoint(const char* Step)
{
    if (BackupCutHook)
        BackupCutHook(Step);
}

namespace {

// The items of the working folder a backup holds.
const char* const Items[] = {"Data", "VlDb Data", "Kasomat.ini"};

std::string ReadBytes(const std::string& Path)
{
    HANDLE h = CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw EInOutError(Format(BackupTexts::CannotRead, Path));
    struct TClose {
        HANDLE H;
        ~TClose() { CloseHandle(H); }
    } close{h};
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    for (;;) {
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr))
            throw EInOutError(Format(BackupTexts::CannotRead, Path));
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesW(Utf8ToUtf16(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Move(const std::string& From, const std::string& To)
{
    return MoveFileExW(Utf8ToUtf16(From).c_str(), Utf8ToUtf16(To).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// The real path of an existing file or folder as the system resolves it, links followed; empty when unknown.
std::string RealPath(const std::string& Path)
{
    HANDLE h = CreateFileW(Utf8ToUtf16(Path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring out(512, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    if (n >= out.size()) {
        out.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(h);
    if (n == 0 || n >= out.size())
        return {};
    out.resize(n);
    return Utf16ToUtf8(out);
}

// The entries of one folder: names of files and of folders, each sorted; reparse points (links, junctions) are
// left out here already.
void ListFolder(const std::string& Folder, std::vector<std::string>& Files, std::vector<std::string>& Folders)
{
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(Utf8ToUtf16(IncludeTrailingBackslash(Folder) + "*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf16ToUtf8(data.cFileName);
        if (name == "." || name == ".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Folders.push_back(name);
        else
            Files.push_back(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
    std::sort(Files.begin(), Files.end());
    std::sort(Folders.begin(), Folders.end());
}

void Collect(const std::string& Root, const std::string& Relative, const TLinkCheck& Links,
             std::vector<std::string>& Out)
{
    std::vector<std::string> files, folders;
    ListFolder(Root + Relative, files, folders);
    for (const std::string& f : files)
        if (!Links.IsLink(Relative + f))
            Out.push_back(Relative + f);
    for (const std::string& d : folders)
        if (!Links.IsLink(Relative + d))
            Collect(Root, Relative + d + "\\", Links, Out);
}

// Makes sure a file's content is on the disk, not only in the system's cache.
bool WriteFileThrough(const std::string& Path, const std::string& Bytes)
{
    HANDLE h = CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    const bool ok = WriteFile(h, Bytes.data(), static_cast<DWORD>(Bytes.size()), &n, nullptr) && n == Bytes.size() &&
                    FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

// The names in a folder, folders and files alike.
std::vector<std::string> Entries(const std::string& Folder)
{
    std::vector<std::string> files, folders;
    ListFolder(Folder, files, folders);
    files.insert(files.end(), folders.begin(), folders.end());
    return files;
}

// True when Folder or a folder below it holds a file (links not followed).
bool HoldsFiles(const std::string& Folder)
{
    std::vector<std::string> files, folders;
    ListFolder(Folder, files, folders);
    if (!files.empty())
        return true;
    for (const std::string& d : folders)
        if (HoldsFiles(IncludeTrailingBackslash(Folder) + d))
            return true;
    return false;
}

// Puts back into W whatever "~Puvodni" holds that W lacks, then removes "~Puvodni" when everything in it has its
// counterpart in W. False when files are left there (links to elsewhere that the system will not remove may stay).
bool SettlePrevious(const std::string& W, const std::string& Previous)
{
    if (!Exists(Previous))
        return true;
    for (const std::string& item : Entries(Previous))
        if (!Exists(W + item))
            Move(Previous + item, W + item);
    for (const std::string& item : Entries(Previous))
        if (!Exists(W + item))
            return false;
    RemoveTree(Previous);
    return !Exists(Previous) || !HoldsFiles(Previous);
}

} // namespace

bool FolderHasEntries(const std::string& Folder)
{
    TSearchRec f;
    bool any = false;
    for (int r = FindFirst(IncludeTrailingBackslash(Folder) + "*", faAnyFile, f); r == 0 && !any; r = FindNext(f))
        any = f.Name != "." && f.Name != "..";
    FindClose(f);
    return any;
}

std::string PathBelow(const std::string& Path, const std::string& Root)
{
    const std::string root = IncludeTrailingBackslash(Root);
    if (Path.size() <= root.size() || AnsiUpperCase(Path.substr(0, root.size())) != AnsiUpperCase(root))
        return {};
    return Path.substr(root.size());
}

void VerifyCopies(const std::string& SourceRoot, const std::string& TargetRoot, const TStrings* Files)
{
    for (int i = 0; i < Files->Count(); ++i) {
        const std::string source = Files->Strings(i);
        const std::string relative = PathBelow(source, SourceRoot);
        if (relative.empty())
            throw EInOutError(Format(BackupTexts::NameOutside, source));
        // Checked as a name below a data folder: one that climbs out is named as such, not blamed on the disk.
        if (const std::string unsafe = UnsafeBackupName("Data\\" + relative); !unsafe.empty())
            throw EInOutError(Format(BackupTexts::NameUnsafe, source, unsafe));
        const std::string target = IncludeTrailingBackslash(TargetRoot) + relative;
        if (!FileExists(target) || ReadBytes(source) != ReadBytes(target))
            throw EInOutError(Format(BackupTexts::CopyDiffers, target));
    }
}

void CheckTables(const std::string& SourceRoot, const std::string& Root, const TStrings* Files,
                 const std::string& Shown)
{
    for (int i = 0; i < Files->Count(); ++i) {
        const std::string relative = PathBelow(Files->Strings(i), SourceRoot);
        if (AnsiUpperCase(ExtractFileExt(relative)) != ".DB")
            continue;
        try {
            TParadoxTable table(IncludeTrailingBackslash(Root) + relative, TParadoxTable::TMode::ReadOnly);
            for (int r = 0; r < table.RecordCount(); ++r)
                table.ReadRecord(r);
        } catch (const std::exception& e) {
            throw EDBEngineError(Format(BackupTexts::DamagedTable, Shown + relative, std::string(e.what())));
        }
    }
}

void VerifyCopy(const std::string& Source, const std::string& Target)
{
    if (!FileExists(Target) || ReadBytes(Source) != ReadBytes(Target))
        throw EInOutError(Format(BackupTexts::CopyDiffers, Target));
}

TLinkCheck::TLinkCheck(const std::string& Root)
{
    const std::string real = RealPath(Root);
    if (!real.empty())
        root_ = IncludeTrailingBackslash(real);
}

bool TLinkCheck::IsLink(const std::string& Relative) const
{
    if (root_.empty())
        return false;
    const std::string real = RealPath(root_ + Relative);
    // An entry the system cannot open is not followed anywhere; its copy fails on its own.
    return !real.empty() && !AnsiSameText(ExcludeTrailingBackslash(real), ExcludeTrailingBackslash(root_ + Relative));
}

std::vector<std::string> CollectRealFiles(const std::string& Root, const std::string& Sub)
{
    std::vector<std::string> out;
    const std::string root = IncludeTrailingBackslash(Root);
    if (!DirectoryExists(root + Sub))
        return out;
    const TLinkCheck links(root);
    if (!links.IsLink(Sub))
        Collect(root, IncludeTrailingBackslash(Sub), links, out);
    return out;
}

void RewriteFolderSettings(const std::string& IniFile, const std::string& W)
{
    TIniFile ini(IniFile);
    // Pictures that lay in the folder the settings were written in lie at the same place in this one.
    const std::string old = IncludeTrailingBackslash(ini.ReadString("Nastaveni", "ParentDirectory", ""));
    for (const char* key : {"PozadiPath", "Textura"}) {
        const std::string value = ini.ReadString("Nastaveni", key, "");
        const std::string below = old.size() > 1 ? PathBelow(value, old) : std::string();
        if (!below.empty() && !AnsiSameText(old, W))
            ini.WriteString("Nastaveni", key, W + below);
    }
    ini.WriteString("Nastaveni", "Directory", W + "Kasomat.ini");
    ini.WriteString("Nastaveni", "ParentDirectory", W);
    if (ini.ValueExists("SetMesice", "Directory"))
        ini.WriteString("SetMesice", "Directory", W + "Kasomat.ini");
    ini.UpdateFile();
}

TRestoreStaging::TRestoreStaging(const std::string& W)
    : w_(IncludeTrailingBackslash(W)), staging_(w_ + StagingName + "\\"), previous_(w_ + PreviousName + "\\")
{
    // What a restore cut off left is settled first: never thrown away unread.
    const TRestoreRecovery recovery = RecoverUnfinishedRestore(w_);
    if (recovery.Failed)
        throw EInOutError(recovery.Message);
    if (!ForceDirectories(ExcludeTrailingBackslash(staging_)))
        throw EInOutError(Format(BackupTexts::CannotStage, ExcludeTrailingBackslash(staging_)));
    try {
        for (const char* folder : {"Data", "VlDb Data"})
            if (DirectoryExists(w_ + folder))
                CopyFolder(w_ + folder, staging_);
        if (FileExists(w_ + "Kasomat.ini") &&
            !CopyFileW(Utf8ToUtf16(w_ + "Kasomat.ini").c_str(), Utf8ToUtf16(staging_ + "Kasomat.ini").c_str(), FALSE))
            throw EInOutError(Format(BackupTexts::CannotStage, w_ + "Kasomat.ini"));
    } catch (...) {
        RemoveTree(staging_);
        throw;
    }
    CutPoint("staged");
}

TRestoreStaging::~TRestoreStaging()
{
    if (keep_)
        return;
    // Committed, the staging folder holds nothing but its mark; otherwise the working folder was never touched.
    RemoveTree(staging_);
}

void TRestoreStaging::Commit()
{
    // The profile functions may keep the staged settings in memory: written out before the file moves.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToUtf16(staging_ + "Kasomat.ini").c_str());
    if (!ForceDirectories(ExcludeTrailingBackslash(previous_)))
        throw EInOutError(Format(BackupTexts::CannotStage, ExcludeTrailingBackslash(previous_)));
    // From the mark on, a cut is finished at the next start instead of undone.
    const std::string ready = staging_ + ReadyName;
    if (!WriteFileThrough(ready, "Kasomat: obnovení zálohy je připraveno k výměně dat.\r\n")) {
        DeleteFileW(Utf8ToUtf16(ready).c_str());
        RemoveDir(ExcludeTrailingBackslash(previous_));
        throw EInOutError(Format(BackupTexts::CannotStage, ready));
    }
    CutPoint("ready");

    struct TMoved {
        std::string Item;
        bool HadOld, In;
    };
    std::vector<TMoved> moved;
    auto fail = [&](const std::string& Item) {
        bool back = true;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->In)
                back = Move(w_ + it->Item, staging_ + it->Item) && back;
            if (it->HadOld)
                back = Move(previous_ + it->Item, w_ + it->Item) && back;
        }
        if (back && DeleteFileW(Utf8ToUtf16(ready).c_str())) {
            RemoveTree(previous_);
            throw EInOutError(Format(BackupTexts::CannotReplace, Item));
        }
        keep_ = true;
        throw EInOutError(Format(BackupTexts::SwapLeftForStart, Item));
    };
    for (const char* item : Items) {
        if (!Exists(staging_ + item))
            continue;
        TMoved m{item, false, false};
        if (Exists(w_ + item)) {
            if (!Move(w_ + item, previous_ + item))
                fail(item);
            m.HadOld = true;
            CutPoint((std::string("aside ") + item).c_str());
        }
        if (!Move(staging_ + item, w_ + item)) {
            moved.push_back(m);
            fail(item);
        }
        m.In = true;
        moved.push_back(m);
        CutPoint((std::string("in ") + item).c_str());
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToUtf16(w_ + "Kasomat.ini").c_str());
    // The old data go only now that the restored ones are all in place.
    if (!SettlePrevious(w_, previous_)) {
        keep_ = true;
        return;
    }
    CutPoint("previous removed");
}

TRestoreRecovery RecoverUnfinishedRestore(const std::string& W)
{
    const std::string w = IncludeTrailingBackslash(W);
    const std::string staging = w + TRestoreStaging::StagingName + "\\";
    const std::string previous = w + TRestoreStaging::PreviousName + "\\";
    TRestoreRecovery r;
    const bool hasStaging = Exists(staging), hasPrevious = Exists(previous) && HoldsFiles(previous);
    if (!hasStaging && !hasPrevious) {
        // Nothing but links the system would not remove, left by a restore that finished: not worth a word.
        if (Exists(previous))
            SettlePrevious(w, previous);
        return r;
    }
    r.Found = true;
    const bool ready = FileExists(staging + TRestoreStaging::ReadyName);
    bool finished = false, undone = false;
    if (ready) {
        // The staged data were complete: the swap is finished from where it stopped.
        for (const char* item : Items) {
            if (!Exists(staging + item))
                continue;
            if (Exists(w + item)) {
                if (Exists(previous + item) || !ForceDirectories(ExcludeTrailingBackslash(previous)) ||
                    !Move(w + item, previous + item)) {
                    r.Failed = true;
                    continue;
                }
            }
            if (!Move(staging + item, w + item))
                r.Failed = true;
        }
        finished = true;
    } else if (hasPrevious) {
        undone = true;
    }
    if (!SettlePrevious(w, previous))
        r.Failed = true;
    if (!r.Failed && hasStaging) {
        // Marked: nothing is left in it but the mark. Unmarked: an incomplete copy, never part of the data.
        RemoveTree(staging);
        r.Failed = Exists(staging) && ready;
    }
    if (r.Failed)
        r.Message = BackupTexts::RecoveryFailed;
    else if (finished)
        r.Message = BackupTexts::RecoveryFinished;
    else if (undone)
        r.Message = BackupTexts::RecoveryUndone;
    else
        r.Message = BackupTexts::RecoveryDropped;
    return r;
}
