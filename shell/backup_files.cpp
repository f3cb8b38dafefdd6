// Checked copies, table checks, the restore's staging folder and the settings rewritten after a restore.
#include "shell/backup_files.h"

#include <vector>

#include "controls/zkv/ini_entry.h"
#include "platform/classes/inifile.h"
#include "platform/classes/string_list.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/folder_copy.h"
#include "platform/services/service_errors.h"
#include "platform/services/shell_service.h"
#include "shell/backup_texts.h"
#include "shell/program.h"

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

// Path below Root, or empty when it lies elsewhere.
std::string Relative(const std::string& Path, const std::string& Root)
{
    const std::string root = IncludeTrailingBackslash(Root);
    if (Path.size() <= root.size() || AnsiUpperCase(Path.substr(0, root.size())) != AnsiUpperCase(root))
        return {};
    return Path.substr(root.size());
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesW(Utf8ToUtf16(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Move(const std::string& From, const std::string& To)
{
    return MoveFileExW(Utf8ToUtf16(From).c_str(), Utf8ToUtf16(To).c_str(), 0) != 0;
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

void VerifyCopies(const std::string& SourceRoot, const std::string& TargetRoot, const TStrings* Files)
{
    for (int i = 0; i < Files->Count(); ++i) {
        const std::string source = Files->Strings(i);
        const std::string target = IncludeTrailingBackslash(TargetRoot) + Relative(source, SourceRoot);
        if (!FileExists(target) || ReadBytes(source) != ReadBytes(target))
            throw EInOutError(Format(BackupTexts::CopyDiffers, target));
    }
}

void CheckTables(const std::string& SourceRoot, const std::string& Root, const TStrings* Files,
                 const std::string& Shown)
{
    for (int i = 0; i < Files->Count(); ++i) {
        const std::string relative = Relative(Files->Strings(i), SourceRoot);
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

void RewriteFolderSettings(const std::string& IniFile, const std::string& W)
{
    TIniFile ini(IniFile);
    ini.WriteString("Nastaveni", "Directory", W + "Kasomat.ini");
    ini.WriteString("Nastaveni", "ParentDirectory", W);
    if (ini.ValueExists("SetMesice", "Directory"))
        ini.WriteString("SetMesice", "Directory", W + "Kasomat.ini");
    ini.UpdateFile();
}

TRestoreStaging::TRestoreStaging(const std::string& W)
    : w_(IncludeTrailingBackslash(W)), staging_(w_ + StagingName + "\\"), previous_(w_ + PreviousName + "\\")
{
    // Left by a restore that was cut off: the working folder's own files are never in either.
    RemoveTree(staging_);
    RemoveTree(previous_);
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
}

TRestoreStaging::~TRestoreStaging()
{
    RemoveTree(staging_);
    RemoveTree(previous_);
}

void TRestoreStaging::Commit()
{
    if (!ForceDirectories(ExcludeTrailingBackslash(previous_)))
        throw EInOutError(Format(BackupTexts::CannotStage, ExcludeTrailingBackslash(previous_)));
    // The profile functions may keep the staged settings in memory: written out before the file moves.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToUtf16(staging_ + "Kasomat.ini").c_str());
    struct TMoved {
        std::string Item;
        bool HadOld, In;
    };
    std::vector<TMoved> moved;
    auto rollBack = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->In)
                Move(w_ + it->Item, staging_ + it->Item);
            if (it->HadOld)
                Move(previous_ + it->Item, w_ + it->Item);
        }
    };
    for (const char* item : Items) {
        if (!Exists(staging_ + item))
            continue;
        TMoved m{item, false, false};
        if (Exists(w_ + item)) {
            if (!Move(w_ + item, previous_ + item)) {
                rollBack();
                throw EInOutError(Format(BackupTexts::CannotReplace, std::string(item)));
            }
            m.HadOld = true;
        }
        if (!Move(staging_ + item, w_ + item)) {
            moved.push_back(m);
            rollBack();
            throw EInOutError(Format(BackupTexts::CannotReplace, std::string(item)));
        }
        m.In = true;
        moved.push_back(m);
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToUtf16(w_ + "Kasomat.ini").c_str());
}
