// The file work of the floppy backup and restore: checked copies, the restore's staging folder and the settings
// a restore brings from another machine.
#pragma once

#include <string>

class TStrings;

// True when Folder holds any file or folder.
bool FolderHasEntries(const std::string& Folder);

// Files holds full paths below SourceRoot (as a file collector finds them). Raises EInOutError naming the copy
// when a file's copy at the same place below TargetRoot is missing or differs from it.
void VerifyCopies(const std::string& SourceRoot, const std::string& TargetRoot, const TStrings* Files);

// Reads every table (".db") of Files, full paths below SourceRoot, at its place below Root: raises
// EDBEngineError naming the table (relative to SourceRoot, under Shown) when one is damaged.
void CheckTables(const std::string& SourceRoot, const std::string& Root, const TStrings* Files,
                 const std::string& Shown);

// Raises EInOutError naming Target when it is missing or differs from Source.
void VerifyCopy(const std::string& Source, const std::string& Target);

// Writes "Directory" and "ParentDirectory" of the settings file IniFile for the working folder W (with its "\").
void RewriteFolderSettings(const std::string& IniFile, const std::string& W);

// A restore works on a copy of the working folder's "Data", "VlDb Data" and "Kasomat.ini" in a staging folder
// beside them; Commit swaps the copy in by renames, all or nothing. A staging folder that is not committed
// is removed when the object goes, leaving the working folder as it was.
class TRestoreStaging {
public:
    // Copies the working folder's data into a fresh staging folder. Raises on failure (nothing left behind).
    explicit TRestoreStaging(const std::string& W);
    ~TRestoreStaging();
    TRestoreStaging(const TRestoreStaging&) = delete;
    TRestoreStaging& operator=(const TRestoreStaging&) = delete;

    // The staging folder, with its trailing "\".
    const std::string& Folder() const { return staging_; }
    // Puts the staged "Data", "VlDb Data" and "Kasomat.ini" in place of the working folder's. Raises
    // EInOutError when one cannot be moved; everything moved so far is moved back first.
    void Commit();

    static constexpr const char* StagingName = "~Obnova";
    static constexpr const char* PreviousName = "~Puvodni";

private:
    std::string w_, staging_, previous_;
};
