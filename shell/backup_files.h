// The file work of the backup and restore: checked copies, files walked without following links, the restore's
// staging folder and its swap into the working folder, the settling of a swap that was cut off, and the settings a
// restore brings from another machine.
#pragma once

#include <string>
#include <vector>

class TStrings;

// True when Folder holds any file or folder.
bool FolderHasEntries(const std::string& Folder);

// Files holds full paths below SourceRoot (as a file collector finds them). Raises EInOutError naming the copy
// when a file's copy at the same place below TargetRoot is missing or differs from it, or naming the file when
// its name does not lie below SourceRoot or climbs out of it (see UnsafeBackupName).
void VerifyCopies(const std::string& SourceRoot, const std::string& TargetRoot, const TStrings* Files);

// Reads every table (".db") of Files, full paths below SourceRoot, at its place below Root: raises
// EDBEngineError naming the table (relative to SourceRoot, under Shown) when one is damaged.
void CheckTables(const std::string& SourceRoot, const std::string& Root, const TStrings* Files,
                 const std::string& Shown);

// Raises EInOutError naming Target when it is missing or differs from Source.
void VerifyCopy(const std::string& Source, const std::string& Target);

// Path below Root (with or without its "\"), or empty when it lies elsewhere.
std::string PathBelow(const std::string& Path, const std::string& Root);

// Tells the files below one root that are links (symbolic links, junctions, or files reached through a linked
// folder) from those that really lie there: a link's real path is somewhere else than its name says.
class TLinkCheck {
public:
    explicit TLinkCheck(const std::string& Root);
    // True when the file or folder Relative (below the root) is, or is reached through, a link.
    bool IsLink(const std::string& Relative) const;

private:
    std::string root_; // the root's real path with its "\"; empty when the system cannot tell
};

// Every file below Root + Sub ("Data"), as paths relative to Root ("Data\Data01\Leden.db"), in sorted order
// within each folder and its files before its subfolders; links are left out. Nothing for a missing folder.
std::vector<std::string> CollectRealFiles(const std::string& Root, const std::string& Sub);

// Writes "Directory" and "ParentDirectory" of the settings file IniFile for the working folder W (with its "\"),
// and moves the background pictures it names below the folder the file was written in to the same place below W.
void RewriteFolderSettings(const std::string& IniFile, const std::string& W);

// Test hook: called with the name of each step of a restore's swap and of a backup set's writing, in order, once
// the step's effect is on the disk. A test ends the process there to see what a cut at that moment leaves.
using TCutHook = void (*)(const char* Step);
extern TCutHook BackupCutHook;
void CutPoint(const char* Step);

// A restore works on a copy of the working folder's "Data", "VlDb Data" and "Kasomat.ini" in a staging folder
// beside them ("~Obnova"), over which the backup's files are read. Commit marks the staging folder complete
// ("~Obnova\~pripraveno"), then for each item moves the working folder's aside into "~Puvodni" and the staged one
// in, all by renames; only then is "~Puvodni" removed, and "~Obnova" with its mark last. A cut at any moment
// leaves what RecoverUnfinishedRestore settles: before the mark the old data stay, after it the swap is finished.
class TRestoreStaging {
public:
    // Settles a restore cut off before (raising EInOutError when that cannot be done), then copies the working
    // folder's data into a fresh staging folder. Raises on failure (nothing left behind).
    explicit TRestoreStaging(const std::string& W);
    // Not committed: removes the staging folder, leaving the working folder as it was.
    ~TRestoreStaging();
    TRestoreStaging(const TRestoreStaging&) = delete;
    TRestoreStaging& operator=(const TRestoreStaging&) = delete;

    // The staging folder, with its trailing "\".
    const std::string& Folder() const { return staging_; }
    // Puts the staged "Data", "VlDb Data" and "Kasomat.ini" in place of the working folder's. Raises EInOutError
    // when one cannot be moved: everything moved so far is moved back first, or, when even that fails, the swap is
    // left marked for the next start to finish, and the message says so.
    void Commit();

    static constexpr const char* StagingName = "~Obnova";
    static constexpr const char* PreviousName = "~Puvodni";
    static constexpr const char* ReadyName = "~pripraveno";

private:
    std::string w_, staging_, previous_;
    bool keep_ = false; // the swap is left for the next start: nothing is removed
};

// What RecoverUnfinishedRestore found and did.
struct TRestoreRecovery {
    bool Found = false; // a restore had been cut off
    bool Failed = false; // it could not be settled: its folders are still there
    std::string Message; // Czech, for the user; empty when nothing was found
};

// Settles a restore of the working folder W that was cut off, from what is on the disk: with the staging folder
// marked complete the swap is finished (staged items moved in, the working folder's moved aside); without the
// mark the staging folder is dropped. Anything in "~Puvodni" that the working folder lacks goes back, and
// "~Puvodni" is removed only when everything in it has its counterpart in the working folder. Run at every start
// before the settings file is read, and before every restore.
TRestoreRecovery RecoverUnfinishedRestore(const std::string& W);
