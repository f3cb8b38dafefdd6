// TZKVFileCollector: a recursive, sorted file search that does not follow links.
#include "controls/zkv/file_collector.h"

#include "platform/controls/application.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"

IMPLEMENT_CLASS(TZKVFileCollector)

namespace {

constexpr DWORD VolumeLabel = 0x8; // the old volume-label attribute: never a file

// Names in a folder matching Pattern, filtered by Accept(attributes, name).
template <class F>
void Find(const std::string& Folder, const std::string& Pattern, TStringList& Out, F Accept)
{
    WIN32_FIND_DATAW data;
    // Folder always ends in a backslash, so the pattern is appended directly. When nothing
    // matches, the handle is invalid and Out stays unchanged.
    HANDLE h = FindFirstFileW(Utf8ToUtf16(Folder + Pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf16ToUtf8(data.cFileName);
        if (Accept(data.dwFileAttributes, name))
            Out.Add(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
}

// The folder's identity, so that a folder reached twice (through a link Windows does not mark) is seen.
bool FolderId(const std::string& Folder, std::pair<unsigned long, unsigned long long>& Id)
{
    // Access 0 with backup semantics opens a folder just to read its information. The volume
    // serial plus the 64-bit file index identify it, whatever path reached it.
    HANDLE h = CreateFileW(Utf8ToUtf16(Folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return false;
    Id = {info.dwVolumeSerialNumber, (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

} // namespace

TZKVFileCollector::TZKVFileCollector(TComponent* AOwner)
    : TZKVExecComponent(AOwner), located_(std::make_unique<TStringList>())
{}

TZKVFileCollector::~TZKVFileCollector() = default;

void TZKVFileCollector::Publish(TPublisher<TZKVFileCollector>& p)
{
    p.Event("OnFileFound", &TZKVFileCollector::OnFileFound, &TZKVFileCollector::SetOnFileFound);
    p.Event("OnDirectoryFound", &TZKVFileCollector::OnDirectoryFound, &TZKVFileCollector::SetOnDirectoryFound);
    p.Strings("LocatedObjects", &TZKVFileCollector::LocatedObjects);
    p.String("InitialDirectory", &TZKVFileCollector::InitialDirectory, &TZKVFileCollector::SetInitialDirectory);
    p.String("FileMask", &TZKVFileCollector::FileMask, &TZKVFileCollector::SetFileMask);
}

bool TZKVFileCollector::Execute()
{
    // Trailing separators are cut and one backslash is added. So "C:\data//" and "C:\data" both
    // become "C:\data\", and a root "C:\" stays "C:\".
    std::string folder = initialDirectory_;
    if (folder.empty())
        folder = WorkingFolder(); // the current folder: the program never leaves it
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    folder += '\\';
    located_->Clear();
    visited_.clear();
    // The result reflects only files in the starting folder. Matches in subfolders go into
    // LocatedObjects but do not change it. visited_ is emptied again so that no folder identities
    // remain after the search.
    const bool found = Collect(folder);
    visited_.clear();
    return found;
}

bool TZKVFileCollector::Collect(const std::string& Folder)
{
    std::pair<unsigned long, unsigned long long> id;
    // A folder seen before ends this branch. A folder whose identity cannot be read is not tracked
    // and is searched anyway.
    if (FolderId(Folder, id) && !visited_.insert(id).second)
        return false;
    // Pending messages are handled once per folder so the interface keeps responding during a long
    // search. OnDirectoryFound receives no path.
    Application()->ProcessMessages();
    onDirectoryFound_(this);

    TStringList folders;
    // Subfolders are listed with "*.*" whatever the mask is. Reparse points are skipped, so links
    // are not followed.
    Find(Folder, "*.*", folders, [](DWORD a, const std::string& n) {
        return (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT) && n != "." && n != "..";
    });
    folders.Sort();
    TStringList files;
    Find(Folder, fileMask_, files,
         [](DWORD a, const std::string&) { return !(a & (FILE_ATTRIBUTE_DIRECTORY | VolumeLabel)); });
    files.Sort();

    // All matching files of a folder are reported, sorted, before any subfolder is entered.
    // Subfolders are then searched depth-first in sorted order.
    for (int i = 0; i < files.Count(); ++i) {
        const std::string path = Folder + files[i];
        located_->Add(path);
        onFileFound_(this, path);
    }
    for (int i = 0; i < folders.Count(); ++i)
        Collect(Folder + folders[i] + "\\");
    return files.Count() > 0;
}
