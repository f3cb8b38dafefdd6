// The floppy drive the backup writes to and the restore reads from. The program asks RemovableMedia() for the
// drive's root instead of writing "A:\" itself, so tests redirect it to a folder and raise its faults.
#pragma once

#include "platform/services/service_slot.h"

#include <cstdint>
#include <string>

class TRemovableMedia {
public:
    virtual ~TRemovableMedia() = default;
    // The drive's root with its trailing "\" ("A:\").
    virtual std::string Root() = 0;
    // Raises EInOutError with a Czech message when no readable disk is in the drive.
    virtual void CheckDisk() = 0;
    // Free bytes on the disk (CheckDisk first).
    virtual int64_t FreeBytes() = 0;
    // How messages name the drive ("A:").
    virtual std::string Name() = 0;

    static TRemovableMedia& System();
};

inline TRemovableMedia& RemovableMedia()
{
    return TServiceSlot<TRemovableMedia>::Current();
}
using TScopedRemovableMedia = TScopedService<TRemovableMedia>;

// A real drive (A: unless told otherwise). The system's "drive not ready" box is kept down while it is asked.
class TFloppyDrive : public TRemovableMedia {
public:
    explicit TFloppyDrive(std::string Root = "A:\\") : root_(std::move(Root)) {}
    std::string Root() override { return root_; }
    void CheckDisk() override;
    int64_t FreeBytes() override;
    std::string Name() override;

private:
    std::string root_;
};

// Free bytes on the volume that holds Path (an existing folder): the removable medium answers for paths on it,
// the system for the others. -1 when the system cannot tell.
int64_t FreeBytesAt(const std::string& Path);
// "A:" for "A:\...", a folder without its trailing "\" otherwise.
std::string DriveName(const std::string& Root);
// How messages name the disk that holds Path: the removable medium's name for paths on it, else DriveName.
std::string VolumeName(const std::string& Path);
// Free bytes the system reports for the volume of an existing folder, or -1.
int64_t VolumeFreeBytes(const std::string& Folder);
