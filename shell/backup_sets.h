// Backup sets: each backup to a folder is a new dated folder ("Kasomat-záloha 2026-12-13 14-05") holding "Data\",
// "VlDb Data\", "Kasomat.ini" and a list of its files ("Kasomat-záloha.txt") with each file's size and digest and
// a digest of the list itself. A set is written under a working name, read back and compared with its list, and
// only then takes its name; the oldest sets beyond a number are removed after that. A restore checks a set against
// its list before anything of it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TDateTime = double;

namespace BackupSet {
inline constexpr const char* Prefix = "Kasomat-záloha ";
inline constexpr const char* ListName = "Kasomat-záloha.txt";
// The digest of new sets, by its name in the hash library's registry; the list names it, so a later program can
// use another one and still read older sets.
inline constexpr const char* DigestName = "Ripe Message Digest 160";
inline constexpr const char* WorkSuffix = ".~kopie"; // a set being written
inline constexpr const char* GoneSuffix = ".~mazani"; // an old set being removed
inline constexpr int DefaultKeep = 10;
} // namespace BackupSet

// One file of a set: its name relative to the set ("Data\Leden.db"), size and digest (lower-case hexadecimal).
struct TSetFile {
    std::string Name;
    int64_t Size = 0;
    std::string Digest;
    bool operator==(const TSetFile&) const = default;
};

struct TSetList {
    int Version = 1;
    std::string DigestName = BackupSet::DigestName;
    std::string Created; // "2026-12-13 14:05:33"
    std::vector<TSetFile> Files;
    bool operator==(const TSetList&) const = default;
};

// The list's text: a title, "Verze", "Digest", "Vytvořeno", one "Soubor" line per file (digest, size and name
// separated by tabs), and last "Kontrola" with the digest of every byte before that line. CR LF line ends, UTF-8.
std::string SetListText(const TSetList& List);
// Reads a list's text; raises EInOutError naming Shown (the list's file) with the reason when it is damaged,
// edited, or written by a newer program or with a digest this one does not know.
TSetList ParseSetList(const std::string& Bytes, const std::string& Shown);

// "Kasomat-záloha 2026-12-13 14-05".
std::string BackupSetName(TDateTime When);
// The time of a set's folder name (also with a number " (2)" added); false for any other name.
bool ParseBackupSetName(const std::string& Name, TDateTime& When);

// A set found in a place.
struct TBackupSet {
    std::string Folder; // full path, without "\"
    std::string Name; // the folder's name
    TDateTime When = 0;
    int64_t Bytes = 0; // of all its files
    bool HasList = false;
};
// The sets in Place, newest first; Place itself when it is a set. Folders being written or removed are not sets.
std::vector<TBackupSet> FindBackupSets(const std::string& Place);
// "13.12.2026 14:05    1,2 MB" for a list of sets.
std::string BackupSetCaption(const TBackupSet& Set);

// The steps of writing and reading a set, for the windows' step labels.
enum class TSetStep { Data, VlDb, Settings, Verify };
using TSetProgress = std::function<void(TSetStep)>;

// Writes a new set of the working folder W into the existing folder Place, named after When (with " (2)" ...
// added when that name is taken): "Data\" and "VlDb Data\" without links, and "Kasomat.ini", then the list;
// then reads it all back against the list. Returns the set's folder. Raises EInOutError with a Czech message
// (the place missing or not writable, a full disk, a copy that differs, naming the file); nothing of the new set
// is left then, and older sets are never touched.
std::string WriteBackupSet(const std::string& W, const std::string& Place, TDateTime When,
                           const TSetProgress& Progress = {});

// Checks the set in Folder against its list: the list is there and whole, every name in it stays inside the set
// (see UnsafeBackupName), and every file is there, no link, and of its size and digest. Raises EInOutError naming
// the file (as the set's name + "\" + the file's) when not. Returns the list.
TSetList VerifyBackupSet(const std::string& Folder);

// Copies the files of the checked set Folder (with List, its list) into Target (with its "\"), each checked
// against the list again as it arrives. Raises EInOutError naming the file.
void ReadBackupSet(const std::string& Folder, const TSetList& List, const std::string& Target,
                   const TSetProgress& Progress = {});

// Removes the oldest sets of Place beyond the newest Keep (Kept, the set just written, is never removed), and
// what earlier backups cut off left there: each is first renamed out of the sets' names, so a cut leaves no
// half-removed set that looks like one.
void PruneBackupSets(const std::string& Place, int Keep, const std::string& Kept);
