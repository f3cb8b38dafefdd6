// The file helpers on Linux (the native build): Windows paths are turned into POSIX ones ("\" -> "/").
#include "platform/rtl/file_utils.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The Windows error codes FindFirst and FindNext return.
constexpr int ErrorFileNotFound = 2, ErrorPathNotFound = 3, ErrorNoMoreFiles = 18;

// Each backslash becomes a slash and nothing else changes, so "data\Leden.db" turns into
// "data/Leden.db". Every system call in this file gets its path through here.
std::string Posix(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool Stat(const std::string& path, struct stat& st)
{
    return ::stat(Posix(path).c_str(), &st) == 0;
}

} // namespace

// Resetting TSearchRec::FindHandle destroys this state and so closes dir. folder is put in front
// of each entry name for stat and access, while mask is matched against the bare name.
struct TFindState {
    DIR* dir = nullptr;
    std::string folder; // with a trailing "/"
    std::string mask;
    ~TFindState()
    {
        if (dir)
            closedir(dir);
    }
};

// Defaulted here, where TFindState is complete, because the unique_ptr member needs the complete
// type to destroy it.
TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

bool FileExists(const std::string& FileName)
{
    struct stat st;
    return Stat(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Directory)
{
    struct stat st;
    return Stat(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& Directory)
{
    return ::mkdir(Posix(Directory).c_str(), 0777) == 0;
}

bool RemoveDir(const std::string& Directory)
{
    return ::rmdir(Posix(Directory).c_str()) == 0;
}

// Recurses towards the top. "a\b\c\" loses its trailing separator, its parent "a\b" leads to "a",
// whose parent is empty, and the folders are then made from "a" down. A folder that exists after
// CreateDir has failed still counts as made.
bool ForceDirectories(const std::string& Directory)
{
    if (Directory.empty())
        throw EInOutError("Složka není zadána.");
    const std::string dir = ExcludeTrailingBackslash(Directory);
    if (DirectoryExists(dir))
        return true;
    const std::string parent = ExtractFileDir(dir);
    if (parent == dir || parent.empty())
        return CreateDir(dir) || DirectoryExists(dir);
    return ForceDirectories(parent) && (CreateDir(dir) || DirectoryExists(dir));
}

bool DeleteFile(const std::string& FileName)
{
    return FileExists(FileName) && ::unlink(Posix(FileName).c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName)
{
    // Windows refuses to replace an existing target; so does this.
    struct stat st;
    if (Stat(NewName, st))
        return false;
    return std::rename(Posix(OldName).c_str(), Posix(NewName).c_str()) == 0;
}

int64_t FileSize(const std::string& FileName)
{
    struct stat st;
    if (!Stat(FileName, st) || S_ISDIR(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

namespace {

int Next(TSearchRec& F)
{
    TFindState& s = *F.FindHandle;
    // MatchesMask ignores case, so "*.DB" also finds "leden.db". An entry that stat cannot reach
    // is skipped rather than reported.
    while (dirent* e = readdir(s.dir)) {
        const std::string name = e->d_name;
        if (!MatchesMask(name, s.mask))
            continue;
        struct stat st;
        if (::stat((s.folder + name).c_str(), &st) != 0)
            continue;
        int attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
        // Names starting with a dot are hidden, apart from "." and "..". faReadOnly means this
        // process cannot write the entry.
        if (name.size() > 1 && name[0] == '.' && name != "..")
            attr |= faHidden;
        if (access((s.folder + name).c_str(), W_OK) != 0)
            attr |= faReadOnly;
        if (attr & F.ExcludeAttr)
            continue;
        F.Name = name;
        F.Attr = attr;
        F.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
        // Days from 30.12.1899 to 1.1.1970 are 25569; local time.
        struct tm local;
        localtime_r(&st.st_mtime, &local);
        // tm_gmtoff shifts UTC seconds to local ones. For example, st_mtime 0 at an offset of 3600
        // gives 25569 + 3600 / 86400 = 25569.0417, which is 1.1.1970 01:00.
        F.Time = 25569.0 + static_cast<double>(st.st_mtime + local.tm_gmtoff) / 86400.0;
        return 0;
    }
    return ErrorNoMoreFiles;
}

} // namespace

int FindFirst(const std::string& Path, int Attr, TSearchRec& F)
{
    FindClose(F);
    // Only the hidden, system, volume and folder bits can exclude. Attr = faAnyFile gives 0, while
    // Attr = 0 gives 0x1E and leaves plain files only.
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    const std::string path = Posix(Path);
    const size_t slash = path.rfind('/');
    auto state = std::make_unique<TFindState>();
    state->folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    state->mask = slash == std::string::npos ? path : path.substr(slash + 1);
    state->dir = opendir(state->folder.c_str());
    if (!state->dir)
        return ErrorPathNotFound;
    F.FindHandle = std::move(state);
    const int result = Next(F);
    if (result != 0) {
        FindClose(F);
        return ErrorFileNotFound;
    }
    return 0;
}

int FindNext(TSearchRec& F)
{
    if (!F.FindHandle)
        return ErrorNoMoreFiles;
    return Next(F);
}

void FindClose(TSearchRec& F)
{
    F.FindHandle.reset();
}
