// TFloppyDrive and the free-space questions of the copy helpers.
#include "platform/services/removable_media.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/service_errors.h"

namespace {

// Keeps the system's "insert a disk" box down while a drive is asked.
class TQuietErrors {
public:
    // SetErrorMode returns the previous mode, which the destructor restores, so the quiet mode
    // lasts only for this object's scope.
    TQuietErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~TQuietErrors() { SetErrorMode(previous_); }

private:
    UINT previous_;
};

// Compares case-insensitively with both paths ending in "\": "a:\x" is on root "A:\", but
// "C:\Temp2" is not on "C:\Temp" because "C:\TEMP2\" does not start with "C:\TEMP\".
bool SamePrefix(const std::string& path, const std::string& root)
{
    const std::string a = AnsiUpperCase(IncludeTrailingBackslash(path));
    const std::string b = AnsiUpperCase(IncludeTrailingBackslash(root));
    return a.compare(0, b.size(), b) == 0;
}

} // namespace

std::string DriveName(const std::string& Root)
{
    // "A:\backup" gives "A:"; a path with no drive letter keeps everything except its trailing
    // "\".
    if (Root.size() >= 2 && Root[1] == ':')
        return Root.substr(0, 2);
    return ExcludeTrailingBackslash(Root);
}

TRemovableMedia& TRemovableMedia::System()
{
    // Created on first use and kept for the whole process.
    static TFloppyDrive drive;
    return drive;
}

std::string TFloppyDrive::Name()
{
    return DriveName(root_);
}

std::string VolumeName(const std::string& Path)
{
    TRemovableMedia& media = RemovableMedia();
    // Asks the installed medium, so a fake's folder is named "A:" in messages.
    return SamePrefix(Path, media.Root()) ? media.Name() : DriveName(Path);
}

void TFloppyDrive::CheckDisk()
{
    TQuietErrors quiet;
    ULARGE_INTEGER free;
    // The free-space query only probes whether the disk is readable; its numbers are discarded.
    if (!GetDiskFreeSpaceExW(Utf8ToUtf16(root_).c_str(), &free, nullptr, nullptr))
        throw EInOutError(Format(ServiceTexts::NoDisk, DriveName(root_)));
}

int64_t TFloppyDrive::FreeBytes()
{
    TQuietErrors quiet;
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExW(Utf8ToUtf16(root_).c_str(), &free, nullptr, nullptr))
        throw EInOutError(Format(ServiceTexts::NoDisk, DriveName(root_)));
    return static_cast<int64_t>(free.QuadPart);
}

int64_t VolumeFreeBytes(const std::string& Folder)
{
    TQuietErrors quiet;
    ULARGE_INTEGER free;
    // Returns -1 instead of raising, so callers decide what an unknown size means.
    if (!GetDiskFreeSpaceExW(Utf8ToUtf16(IncludeTrailingBackslash(Folder)).c_str(), &free, nullptr, nullptr))
        return -1;
    return static_cast<int64_t>(free.QuadPart);
}

int64_t FreeBytesAt(const std::string& Path)
{
    TRemovableMedia& media = RemovableMedia();
    // Paths on the medium go to the service, so a fake can report a full disk or no disk for them.
    if (SamePrefix(Path, media.Root()))
        return media.FreeBytes();
    return VolumeFreeBytes(Path);
}
