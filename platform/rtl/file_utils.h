// File and folder helpers of the runtime: existence checks, folder creation, directory search (FindFirst/FindNext),
// deleting and renaming, and the path-text functions. One implementation per platform; paths are Windows paths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using TDateTime = double;

// ---- Path text ------------------------------------------------------------------------------------------------
// Paths are UTF-8 text with "\" between folders; "/" is taken as a separator too, and "C:" ends a drive part.
// Nothing here touches the disk.

// Up to and including the last separator or drive colon: "C:\Data\Leden.db" -> "C:\Data\".
std::string ExtractFilePath(std::string_view FileName);
// Up to, without, the last separator; a root keeps its separator: "C:\Data\Leden.db" -> "C:\Data", "C:\x" -> "C:\".
std::string ExtractFileDir(std::string_view FileName);
// After the last separator or drive colon: "C:\Data\Leden.db" -> "Leden.db".
std::string ExtractFileName(std::string_view FileName);
// From the last dot of the name, the dot included: "Leden.db" -> ".db"; "" when the name has no dot.
std::string ExtractFileExt(std::string_view FileName);
// The name with its extension replaced (or added when it has none): ("a\Leden.db", ".px") -> "a\Leden.px".
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
// Adds "\" unless the text is empty or already ends with a separator.
std::string IncludeTrailingBackslash(std::string_view Path);
// Removes one trailing separator, except from a root ("C:\", "\").
std::string ExcludeTrailingBackslash(std::string_view Path);

// ---- Files and folders ------------------------------------------------------------------------------------------
bool FileExists(const std::string& FileName); // an existing file (not a folder)
bool DirectoryExists(const std::string& Directory); // an existing folder
// Creates the folder and every missing parent. False when a part cannot be made (a file in the way, no rights,
// a missing drive); raises EInOutError "Složka není zadána." for an empty path.
bool ForceDirectories(const std::string& Directory);
bool CreateDir(const std::string& Directory); // one folder; false when it fails or exists
bool RemoveDir(const std::string& Directory); // an empty folder
// True when the file was deleted; a missing file or a folder gives false.
bool DeleteFile(const std::string& FileName);
// Renames or moves a file or folder; false when the target exists or the source is missing.
bool RenameFile(const std::string& OldName, const std::string& NewName);
// The file's size in bytes, or -1 when it does not exist.
int64_t FileSize(const std::string& FileName);

// ---- Directory search ------------------------------------------------------------------------------------------
// Attribute bits of a found entry, and what FindFirst is asked to include.
constexpr int faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faVolumeID = 0x08, faDirectory = 0x10,
              faArchive = 0x20, faAnyFile = 0x3F;

struct TFindState; // the platform's open search

// One found entry. FindFirst fills it and opens the search; FindNext moves to the next entry; FindClose ends the
// search (the destructor also ends one still open).
struct TSearchRec {
    std::string Name; // the entry's name without its folder (UTF-8)
    int Attr = 0; // fa... bits of the entry
    int64_t Size = 0; // bytes (0 for a folder)
    TDateTime Time = 0; // last write, local time
    int ExcludeAttr = 0; // entries with any of these bits are skipped

    TSearchRec();
    ~TSearchRec();
    TSearchRec(TSearchRec&&) noexcept;
    TSearchRec& operator=(TSearchRec&&) noexcept;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;

    std::unique_ptr<TFindState> FindHandle;
};

// Starts a search for Path ("folder\*.db", "folder\*.*"); "*" and "?" match as Windows matches them (case ignored,
// "*.*" matches every name). Attr says which of hidden, system, folder and volume entries take part; plain files
// always do. Returns 0 and the first entry, or a system error code (ERROR_FILE_NOT_FOUND 2 when nothing matches,
// ERROR_PATH_NOT_FOUND 3 when the folder is missing); the search is closed then.
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
// 0 and the next entry, or ERROR_NO_MORE_FILES (18) at the end.
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// True when Name matches the pattern Mask ("*.INI", "Leden.?b", "*.*") as Windows matches: case ignored for every
// letter, "*" any run of characters, "?" one character, and a final ".*" also matching a name without a dot.
bool MatchesMask(std::string_view Name, std::string_view Mask);
