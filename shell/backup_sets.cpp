// Backup sets: the list of files with digests, writing a set whole and checked, finding, checking, reading and
// pruning sets.
#include "shell/backup_sets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "hash/hash.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/folder_copy.h"
#include "platform/services/removable_media.h"
#include "shell/backup_files.h"
#include "shell/backup_texts.h"
#include "shell/restore_checks.h"

namespace {

// The first line of every list. ParseSetList requires lines[0] to equal it exactly, so changing it
// makes lists already written unreadable.
constexpr const char* Title = "Kasomat – záloha dat";
// The parser splits on exactly this pair and steps past it by 2. A text whose last piece lacks it
// counts as cut.
constexpr const char* Eol = "\r\n";

// Closes its handle when it leaves scope, so each throw in the copy and read loops still releases
// the files it opened.
struct THandle {
    HANDLE H = INVALID_HANDLE_VALUE;
    ~THandle()
    {
        if (H != INVALID_HANDLE_VALUE)
            CloseHandle(H);
    }
};

// An unknown name, or a class with no digest size, raises SetUnknownDigest naming Shown (the
// list's file) and the digest. Callers resolve this before any bytes are read or written.
const THashClass& DigestClass(const std::string& Name, const std::string& Shown)
{
    const THashClass* cls = FindHashClass(Name);
    if (!cls || cls->digestSize() == 0)
        throw EInOutError(Format(BackupTexts::SetUnknownDigest, Shown, Name));
    return *cls;
}

std::string Hex(THash& Hash)
{
    return Hash.DigestStr(fmtHEXL);
}

// Digests bytes already in memory. The "Kontrola" line is both made and checked with this.
std::string DigestOf(const THashClass& Cls, const std::string& Bytes)
{
    const std::shared_ptr<THash> h = Cls.create(nullptr);
    h->Init();
    h->Calc(Bytes.data(), Bytes.size());
    h->Done();
    return Hex(*h);
}

bool IsDiskFull(DWORD Code)
{
    return Code == ERROR_DISK_FULL || Code == ERROR_HANDLE_DISK_FULL;
}

// Copies Source to Target (made anew), digesting what it reads. Shown names Target in messages; Place is where
// the room ran out.
TSetFile CopyDigested(const std::string& Source, const std::string& Target, const THashClass& Cls,
                      const std::string& Shown, const std::string& Place)
{
    THandle in{CreateFileW(Utf8ToUtf16(Source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (in.H == INVALID_HANDLE_VALUE)
        throw EInOutError(Format(BackupTexts::CannotRead, Source));
    ForceDirectories(ExtractFileDir(Target));
    THandle out{CreateFileW(Utf8ToUtf16(Target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.H == INVALID_HANDLE_VALUE)
        throw EInOutError(Format(BackupTexts::SetWriteFailed, Shown, static_cast<int>(GetLastError())));
    const std::shared_ptr<THash> h = Cls.create(nullptr);
    h->Init();
    TSetFile f;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(in.H, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            throw EInOutError(Format(BackupTexts::CannotRead, Source));
        if (n == 0)
            break;
        h->Calc(buffer.data(), n);
        f.Size += n;
        DWORD written = 0;
        if (!WriteFile(out.H, buffer.data(), n, &written, nullptr) || written != n) {
            // A short write that sets no error code is treated as a full disk, so it gets the
            // disk-full message that names Place instead of an error number.
            const DWORD code = written != n && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
            if (IsDiskFull(code))
                throw EInOutError(Format(BackupTexts::SetDiskFullWhile, Place));
            throw EInOutError(Format(BackupTexts::SetWriteFailed, Shown, static_cast<int>(code)));
        }
    }
    // Flushes before the digest is finished, so an error that shows only at flush fails the copy.
    // A full disk found here also reports Place.
    if (!FlushFileBuffers(out.H)) {
        const DWORD code = GetLastError();
        if (IsDiskFull(code))
            throw EInOutError(Format(BackupTexts::SetDiskFullWhile, Place));
        throw EInOutError(Format(BackupTexts::SetWriteFailed, Shown, static_cast<int>(code)));
    }
    h->Done();
    // The digest is of the bytes read from Source, not of what reached Target. The copy itself is
    // compared later by VerifyBackupSet reading it back.
    f.Digest = Hex(*h);
    return f;
}

// Size and digest of a file as it lies on the disk now.
TSetFile DigestFile(const std::string& Path, const THashClass& Cls)
{
    THandle in{CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
    if (in.H == INVALID_HANDLE_VALUE)
        throw EInOutError(Format(BackupTexts::CannotRead, Path));
    const std::shared_ptr<THash> h = Cls.create(nullptr);
    h->Init();
    TSetFile f;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(in.H, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            throw EInOutError(Format(BackupTexts::CannotRead, Path));
        if (n == 0)
            break;
        h->Calc(buffer.data(), n);
        f.Size += n;
    }
    h->Done();
    f.Digest = Hex(*h);
    return f;
}

std::string ReadWhole(const std::string& Path)
{
    THandle in{CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (in.H == INVALID_HANDLE_VALUE)
        throw EInOutError(Format(BackupTexts::CannotRead, Path));
    std::string bytes, buffer(64 * 1024, '\0');
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(in.H, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            throw EInOutError(Format(BackupTexts::CannotRead, Path));
        if (n == 0)
            return bytes;
        bytes.append(buffer.data(), n);
        // Past 64 MiB the bytes read so far are returned. ParseSetList then rejects the cut text,
        // either as cut or, when it ends on a line end, as lacking its "Kontrola" line.
        if (bytes.size() > 64u * 1024 * 1024) // no list of a household's files is this long
            return bytes;
    }
}

// Returns false when the file cannot be created or the write fails for another reason; the caller
// then reports GetLastError. A short write or a full disk throws SetDiskFullWhile naming Place.
bool WriteThrough(const std::string& Path, const std::string& Bytes, const std::string& Place)
{
    THandle out{CreateFileW(Utf8ToUtf16(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)};
    if (out.H == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    if (!WriteFile(out.H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &n, nullptr) || n != Bytes.size() ||
        !FlushFileBuffers(out.H)) {
        if (IsDiskFull(GetLastError()) || n != Bytes.size())
            throw EInOutError(Format(BackupTexts::SetDiskFullWhile, Place));
        return false;
    }
    return true;
}

// Pads to two digits: 5 gives "05", 12 gives "12".
std::string Two(int v)
{
    return v < 10 ? "0" + IntToStr(v) : IntToStr(v);
}

// Example: 14:05:59.7 rounds to 14:06:00, so name, caption and "Vytvořeno" all show 14:06.
void Decode(TDateTime When, int& y, int& mo, int& d, int& h, int& mi, int& s)
{
    // Whole seconds: a time just below a minute's end is not shown as the minute before.
    const TDateTime rounded = std::floor(When * 86400.0 + 0.5) / 86400.0;
    int ms = 0;
    DecodeDate(rounded, y, mo, d);
    DecodeTime(rounded, h, mi, s, ms);
}

// Needs exactly Digits decimal digits starting at At. It gives false past the text's end or at any
// other character, and Value may already be partly set then.
bool ParseNumber(const std::string& Text, size_t At, size_t Digits, int& Value)
{
    if (At + Digits > Text.size())
        return false;
    Value = 0;
    for (size_t i = At; i < At + Digits; ++i) {
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        Value = Value * 10 + (Text[i] - '0');
    }
    return true;
}

// The group a set's file belongs to, for the step labels.
TSetStep StepOf(const std::string& Name)
{
    // substr with a length beyond the name returns the whole name, so short names are safe here.
    if (SameText(Name.substr(0, 5), "Data\\"))
        return TSetStep::Data;
    if (SameText(Name.substr(0, 10), "VlDb Data\\"))
        return TSetStep::VlDb;
    // Everything outside the two data folders, "Kasomat.ini" included, counts as Settings. The
    // enum's first three values index the callers' started[3].
    return TSetStep::Settings;
}

// Leaves out "." and "..", plain files and reparse points, so finding and pruning never follow a
// junction out of Place. Returns an empty list when Place cannot be listed.
std::vector<std::string> SubfolderNames(const std::string& Place)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(Utf8ToUtf16(IncludeTrailingBackslash(Place) + "*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = Utf16ToUtf8(data.cFileName);
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            names.push_back(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
}

bool EndsWith(const std::string& Text, const std::string& Tail)
{
    return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// Whole minutes since the set's time, to compare set times without the fraction's noise.
long long Minutes(TDateTime When)
{
    // Example: 14:05:59.9 counts as the minute of 14:06.
    return static_cast<long long>(std::floor(When * 1440.0 + 0.5));
}

} // namespace

std::string SetListText(const TSetList& List)
{
    // Resolved first, so an unknown digest raises before any text is built.
    const THashClass& cls = DigestClass(List.DigestName, BackupSet::ListName);
    std::string s = std::string(Title) + Eol;
    s += "Verze: " + IntToStr(List.Version) + Eol;
    s += "Digest: " + List.DigestName + Eol;
    s += "Vytvořeno: " + List.Created + Eol;
    for (const TSetFile& f : List.Files)
        s += "Soubor: " + f.Digest + "\t" + IntToStr(f.Size) + "\t" + f.Name + Eol;
    // The digest covers every byte up to and including the last "Soubor" line's CR LF. That is
    // exactly Bytes.substr(0, starts[last]) in ParseSetList.
    s += "Kontrola: " + DigestOf(cls, s) + Eol;
    return s;
}

TSetList ParseSetList(const std::string& Bytes, const std::string& Shown)
{
    auto damaged = [&](const char* Reason) { return EInOutError(Format(BackupTexts::SetListDamaged, Shown, Reason)); };
    std::vector<std::string> lines;
    std::vector<size_t> starts;
    size_t from = 0;
    // Empty Bytes gives no lines and falls to the malformed check below; text not ending in CR LF
    // raises ListCut.
    while (from < Bytes.size()) {
        const size_t end = Bytes.find(Eol, from);
        if (end == std::string::npos)
            throw damaged(BackupTexts::ListCut);
        starts.push_back(from);
        lines.push_back(Bytes.substr(from, end - from));
        from = end + 2;
    }
    // Reads "Key: value" at a given line. A missing line or any other key makes the list
    // malformed.
    auto value = [&](size_t Line, const char* Key) -> std::string {
        const std::string key = std::string(Key) + ": ";
        if (Line >= lines.size() || lines[Line].compare(0, key.size(), key) != 0)
            throw damaged(BackupTexts::ListMalformed);
        return lines[Line].substr(key.size());
    };
    // Five lines is title, Verze, Digest, Vytvořeno and Kontrola with no file lines; that case
    // passes here and ends at ListEmpty.
    if (lines.size() < 5 || lines[0] != Title)
        throw damaged(BackupTexts::ListMalformed);
    TSetList list;
    const std::string version = value(1, "Verze");
    // At most six digits, so StrToInt cannot overflow. A newer version is reported as SetNewer
    // before version 0 is rejected as malformed.
    if (version.empty() || version.size() > 6 || version.find_first_not_of("0123456789") != std::string::npos)
        throw damaged(BackupTexts::ListMalformed);
    list.Version = StrToInt(version);
    if (list.Version > 1)
        throw EInOutError(Format(BackupTexts::SetNewer, Shown, version));
    if (list.Version < 1)
        throw damaged(BackupTexts::ListMalformed);
    list.DigestName = value(2, "Digest");
    // An unknown digest is reported before the Kontrola check, since that check needs the class.
    const THashClass& cls = DigestClass(list.DigestName, Shown);
    list.Created = value(3, "Vytvořeno");

    // The last line holds the digest of all before it: checked before anything of the list is believed.
    const size_t last = lines.size() - 1;
    if (value(last, "Kontrola") != DigestOf(cls, Bytes.substr(0, starts[last])))
        throw damaged(BackupTexts::ListEdited);

    // Two hex characters per digest byte: a 20-byte digest gives 40 characters.
    const size_t hexLength = cls.digestSize() * 2;
    std::set<std::string> seen;
    for (size_t i = 4; i < last; ++i) {
        const std::string line = value(i, "Soubor");
        // tab2 is searched only when tab1 was found. Tabs after the second one stay in the name.
        const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            throw damaged(BackupTexts::ListMalformed);
        TSetFile f;
        f.Digest = line.substr(0, tab1);
        const std::string size = line.substr(tab1 + 1, tab2 - tab1 - 1);
        f.Name = line.substr(tab2 + 1);
        // Only lower-case hex is accepted, matching what Hex writes. At most 15 size digits keeps
        // StrToInt64 in range.
        if (f.Digest.size() != hexLength || f.Digest.find_first_not_of("0123456789abcdef") != std::string::npos ||
            size.empty() || size.size() > 15 || size.find_first_not_of("0123456789") != std::string::npos ||
            f.Name.empty())
            throw damaged(BackupTexts::ListMalformed);
        f.Size = StrToInt64(size);
        // Names are compared upper-cased, so "Data\a.db" and "DATA\A.DB" count as one file listed
        // twice.
        if (!seen.insert(AnsiUpperCase(f.Name)).second)
            throw damaged(BackupTexts::ListTwice);
        list.Files.push_back(std::move(f));
    }
    if (list.Files.empty())
        throw damaged(BackupTexts::ListEmpty);
    return list;
}

std::string BackupSetName(TDateTime When)
{
    int y, mo, d, h, mi, s;
    Decode(When, y, mo, d, h, mi, s);
    // Seconds are dropped: two backups in the same minute get the same base name, which
    // WriteBackupSet then numbers.
    return std::string(BackupSet::Prefix) + IntToStr(y) + "-" + Two(mo) + "-" + Two(d) + " " + Two(h) + "-" + Two(mi);
}

bool ParseBackupSetName(const std::string& Name, TDateTime& When)
{
    const std::string prefix = BackupSet::Prefix;
    // 16 is the length of "YYYY-MM-DD HH-MM" after the prefix.
    if (Name.size() < prefix.size() + 16 || !AnsiSameText(Name.substr(0, prefix.size()), prefix))
        return false;
    const size_t at = prefix.size();
    int y, mo, d, h, mi;
    if (!ParseNumber(Name, at, 4, y) || Name[at + 4] != '-' || !ParseNumber(Name, at + 5, 2, mo) ||
        Name[at + 7] != '-' || !ParseNumber(Name, at + 8, 2, d) || Name[at + 10] != ' ' ||
        !ParseNumber(Name, at + 11, 2, h) || Name[at + 13] != '-' || !ParseNumber(Name, at + 14, 2, mi))
        return false;
    const std::string rest = Name.substr(at + 16);
    if (!rest.empty()) {
        // " (2)", " (3)" ...: a second set of the same minute.
        if (rest.size() < 4 || rest.compare(0, 2, " (") != 0 || rest.back() != ')' ||
            rest.substr(2, rest.size() - 3).find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    TDateTime date = 0, time = 0;
    // Rejects impossible values such as month 13 or hour 24. Seconds are always 0.
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, 0, 0, time))
        return false;
    When = date + time;
    return true;
}

std::vector<TBackupSet> FindBackupSets(const std::string& Place)
{
    std::vector<TBackupSet> sets;
    const std::string place = ExcludeTrailingBackslash(Place);
    auto add = [&](const std::string& Folder, const std::string& Name) {
        TBackupSet s;
        if (!ParseBackupSetName(Name, s.When))
            return;
        s.Folder = Folder;
        s.Name = Name;
        s.HasList = FileExists(Folder + "\\" + BackupSet::ListName);
        s.Bytes = FolderSize(Folder);
        sets.push_back(std::move(s));
    };
    // When Place itself holds a list and its name parses, it is the only set and its subfolders
    // are not searched. Otherwise its subfolders are.
    if (FileExists(place + "\\" + BackupSet::ListName)) {
        add(place, ExtractFileName(place));
        if (!sets.empty())
            return sets;
    }
    for (const std::string& name : SubfolderNames(place))
        add(place + "\\" + name, name);
    // Newest minute first. Within one minute, longer names come first, then higher names. Example:
    // "... 14-05 (10)", "... 14-05 (9)", "... 14-05".
    std::sort(sets.begin(), sets.end(), [](const TBackupSet& a, const TBackupSet& b) {
        if (Minutes(a.When) != Minutes(b.When))
            return a.When > b.When;
        if (a.Name.size() != b.Name.size())
            return a.Name.size() > b.Name.size();
        return a.Name > b.Name;
    });
    return sets;
}

std::string BackupSetCaption(const TBackupSet& Set)
{
    int y, mo, d, h, mi, s;
    Decode(Set.When, y, mo, d, h, mi, s);
    std::string size;
    // Below 1 MiB, kB are rounded up: 1500 bytes gives "2 kB". Above it, tenths are rounded half
    // up: 1,258,291 bytes gives (12,582,910 + 524,288) / 1,048,576 = 12 tenths, shown as "1,2 MB".
    if (Set.Bytes < 1024 * 1024) {
        size = IntToStr((Set.Bytes + 1023) / 1024) + " kB";
    } else {
        const long long tenths = (Set.Bytes * 10 + 512 * 1024) / (1024 * 1024);
        size = IntToStr(tenths / 10) + "," + IntToStr(tenths % 10) + " MB";
    }
    std::string caption =
        IntToStr(d) + ". " + IntToStr(mo) + ". " + IntToStr(y) + "  " + Two(h) + ":" + Two(mi) + "    " + size;
    if (!Set.HasList)
        caption += BackupTexts::SetIncompleteMark;
    return caption;
}

std::string WriteBackupSet(const std::string& W, const std::string& Place, TDateTime When, const TSetProgress& Progress)
{
    const std::string w = IncludeTrailingBackslash(W);
    const std::string place = IncludeTrailingBackslash(Place);
    if (Place.empty() || !DirectoryExists(ExcludeTrailingBackslash(place)))
        throw EInOutError(Format(BackupTexts::PlaceMissing, ExcludeTrailingBackslash(Place)));
    // Sets among the data would be backed up with them by every later backup, each holding all before it.
    for (const char* data : {"Data\\", "VlDb Data\\", "~Obnova\\", "~Puvodni\\"})
        if (AnsiSameText(place.substr(0, std::min(place.size(), w.size() + std::strlen(data))), w + data))
            throw EInOutError(Format(BackupTexts::PlaceInData, ExcludeTrailingBackslash(place)));
    // Resolved before any folder is made, so an unknown digest leaves nothing behind.
    const THashClass& cls = DigestClass(BackupSet::DigestName, BackupSet::ListName);

    // The settings as the program last wrote them, not as the profile functions may still hold them.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Utf8ToUtf16(w + "Kasomat.ini").c_str());
    // Names come back relative to w, since each is used as w + f.
    std::vector<std::string> files = CollectRealFiles(w, "Data");
    const std::vector<std::string> vldb = CollectRealFiles(w, "VlDb Data");
    files.insert(files.end(), vldb.begin(), vldb.end());
    if (FileExists(w + "Kasomat.ini"))
        files.push_back("Kasomat.ini");
    int64_t needed = 0;
    for (const std::string& f : files)
        needed += std::max<int64_t>(FileSize(w + f), 0);
    const int64_t free = FreeBytesAt(place);
    // A negative free size means unknown and skips this check. Needed is shown rounded up to kB,
    // free rounded down.
    if (free >= 0 && needed > free)
        throw EInOutError(Format(BackupTexts::SetDiskFull, ExcludeTrailingBackslash(place),
                                 IntToStr((needed + 1023) / 1024), IntToStr(free / 1024)));

    // A name no set and no set being written has.
    const std::string base = BackupSetName(When);
    std::string name = base;
    // Tries base, then base " (2)", " (3)" and so on, skipping any name a finished set, a set
    // being written or a set being removed already has.
    for (int n = 2; DirectoryExists(place + name) || DirectoryExists(place + name + BackupSet::WorkSuffix) ||
                    DirectoryExists(place + name + BackupSet::GoneSuffix);
         ++n)
        name = base + " (" + IntToStr(n) + ")";
    const std::string final = place + name;
    const std::string work = final + BackupSet::WorkSuffix;
    if (!CreateDir(work))
        throw EInOutError(Format(BackupTexts::PlaceNotWritable, ExcludeTrailingBackslash(place)));
    try {
        TSetList list;
        int y, mo, d, h, mi, s;
        Decode(When, y, mo, d, h, mi, s);
        list.Created = IntToStr(y) + "-" + Two(mo) + "-" + Two(d) + " " + Two(h) + ":" + Two(mi) + ":" + Two(s);
        // Each group's step is reported once, when its first file starts. Files come Data, then
        // VlDb, then "Kasomat.ini", so steps arrive in that order.
        bool started[3] = {false, false, false};
        for (const std::string& f : files) {
            const TSetStep step = StepOf(f);
            if (Progress && !started[static_cast<int>(step)]) {
                started[static_cast<int>(step)] = true;
                Progress(step);
            }
            TSetFile copied =
                CopyDigested(w + f, work + "\\" + f, cls, name + "\\" + f, ExcludeTrailingBackslash(place));
            copied.Name = f;
            list.Files.push_back(std::move(copied));
        }
        CutPoint("set files written");
        if (!WriteThrough(work + "\\" + BackupSet::ListName, SetListText(list), ExcludeTrailingBackslash(place)))
            throw EInOutError(Format(BackupTexts::SetWriteFailed, name + "\\" + BackupSet::ListName,
                                     static_cast<int>(GetLastError())));
        CutPoint("set list written");
        if (Progress)
            Progress(TSetStep::Verify);
        // Read back from the disk and compared: a set that does not match is no backup.
        try {
            // Reads the list and every file back from disk. The whole list must match, file order
            // and "Vytvořeno" included. Any error here is wrapped in SetReadBackFailed.
            if (VerifyBackupSet(work) != list)
                throw EInOutError(
                    Format(BackupTexts::SetListDamaged, name + "\\" + BackupSet::ListName, BackupTexts::ListEdited));
        } catch (const EInOutError& e) {
            throw EInOutError(Format(BackupTexts::SetReadBackFailed, std::string(e.what())));
        }
        // The set takes its name only after it passed read-back, so a folder with a set's name has
        // always been checked once.
        if (!MoveFileExW(Utf8ToUtf16(work).c_str(), Utf8ToUtf16(final).c_str(), MOVEFILE_WRITE_THROUGH))
            throw EInOutError(Format(BackupTexts::SetWriteFailed, name, static_cast<int>(GetLastError())));
        CutPoint("set in place");
    } catch (...) {
        RemoveTree(work);
        throw;
    }
    return final;
}

TSetList VerifyBackupSet(const std::string& Folder)
{
    const std::string folder = IncludeTrailingBackslash(Folder);
    std::string shownSet = ExtractFileName(ExcludeTrailingBackslash(Folder));
    // The working suffix is cut off, so messages during read-back name the set as it will be
    // called.
    if (EndsWith(shownSet, BackupSet::WorkSuffix))
        shownSet.resize(shownSet.size() - std::string(BackupSet::WorkSuffix).size());
    const std::string shownList = shownSet + "\\" + BackupSet::ListName;
    if (!FileExists(folder + BackupSet::ListName))
        throw EInOutError(Format(BackupTexts::SetNoList, shownSet, std::string(BackupSet::ListName)));
    const TSetList list = ParseSetList(ReadWhole(folder + BackupSet::ListName), shownList);
    const THashClass& cls = DigestClass(list.DigestName, shownList);
    const TLinkCheck links(folder);
    for (const TSetFile& f : list.Files) {
        const std::string shown = shownSet + "\\" + f.Name;
        // Each name is checked before it is used in any path.
        if (const std::string unsafe = UnsafeBackupName(f.Name); !unsafe.empty())
            throw EInOutError(Format(BackupTexts::NameUnsafe, f.Name, unsafe));
        if (!FileExists(folder + f.Name))
            throw EInOutError(Format(BackupTexts::SetFileMissing, shown));
        if (links.IsLink(f.Name))
            throw EInOutError(Format(BackupTexts::SetFileLink, shown));
        const int64_t size = FileSize(folder + f.Name);
        // The digest is read only when the size already matches.
        if (size != f.Size || DigestFile(folder + f.Name, cls).Digest != f.Digest)
            throw EInOutError(Format(BackupTexts::SetFileDamaged, shown));
    }
    return list;
}

void ReadBackupSet(const std::string& Folder, const TSetList& List, const std::string& Target,
                   const TSetProgress& Progress)
{
    const std::string folder = IncludeTrailingBackslash(Folder);
    const std::string shownSet = ExtractFileName(ExcludeTrailingBackslash(Folder));
    // shownSet keeps any suffix the folder has, unlike VerifyBackupSet.
    const THashClass& cls = DigestClass(List.DigestName, shownSet + "\\" + BackupSet::ListName);
    bool started[3] = {false, false, false};
    for (const TSetFile& f : List.Files) {
        // Names are checked again because List comes from the caller.
        if (const std::string unsafe = UnsafeBackupName(f.Name); !unsafe.empty())
            throw EInOutError(Format(BackupTexts::NameUnsafe, f.Name, unsafe));
        const TSetStep step = StepOf(f.Name);
        if (Progress && !started[static_cast<int>(step)]) {
            started[static_cast<int>(step)] = true;
            Progress(step);
        }
        // Target must end in "\" since names are appended directly. Messages name the target path.
        const TSetFile copied =
            CopyDigested(folder + f.Name, Target + f.Name, cls, Target + f.Name, ExcludeTrailingBackslash(Target));
        // Compares the digest of the bytes read from the set, so a file changed since checking
        // still fails here.
        if (copied.Size != f.Size || copied.Digest != f.Digest)
            throw EInOutError(Format(BackupTexts::SetFileDamaged, shownSet + "\\" + f.Name));
    }
}

void PruneBackupSets(const std::string& Place, int Keep, const std::string& Kept)
{
    const std::string place = IncludeTrailingBackslash(Place);
    TDateTime keptWhen = 0;
    // When Kept's name does not parse, working folders are all left alone.
    const bool keptKnown = ParseBackupSetName(ExtractFileName(ExcludeTrailingBackslash(Kept)), keptWhen);
    // What backups cut off left: sets half removed, and sets begun before this one and never finished.
    for (const std::string& name : SubfolderNames(place)) {
        TDateTime when = 0;
        // Half-removed sets are removed whatever their time. Working folders are removed only when
        // from a minute before Kept's; one of the same minute or later is left.
        if (EndsWith(name, BackupSet::GoneSuffix) &&
            ParseBackupSetName(name.substr(0, name.size() - std::string(BackupSet::GoneSuffix).size()), when))
            RemoveTree(place + name);
        else if (EndsWith(name, BackupSet::WorkSuffix) && keptKnown &&
                 ParseBackupSetName(name.substr(0, name.size() - std::string(BackupSet::WorkSuffix).size()), when) &&
                 Minutes(when) < Minutes(keptWhen))
            RemoveTree(place + name);
    }
    const std::vector<TBackupSet> sets = FindBackupSets(place);
    // When Place is itself a set, nothing is pruned.
    if (sets.size() == 1 && AnsiSameText(sets[0].Folder, ExcludeTrailingBackslash(place)))
        return; // the place is a set itself
    int kept = 0;
    for (const TBackupSet& s : sets) {
        // Sets are newest first, and Kept counts toward Keep; Keep below 1 acts as 1. Example:
        // Keep 2 with A (Kept), B, C keeps A and B and removes C.
        if (AnsiSameText(s.Folder, ExcludeTrailingBackslash(Kept)) || kept < std::max(Keep, 1)) {
            ++kept;
            continue;
        }
        const std::string gone = s.Folder + BackupSet::GoneSuffix;
        // Renaming first means a failed rename leaves the set whole. A cut after it leaves a
        // ".~mazani" folder that the next prune removes.
        if (!MoveFileExW(Utf8ToUtf16(s.Folder).c_str(), Utf8ToUtf16(gone).c_str(), MOVEFILE_WRITE_THROUGH))
            continue; // in use: left for the next backup
        CutPoint("old set aside");
        RemoveTree(gone);
        CutPoint("old set removed");
    }
}
