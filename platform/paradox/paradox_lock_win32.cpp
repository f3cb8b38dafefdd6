// The table file lock between processes, Windows build: LockFileEx on one byte far past any table's end,
// so the lock keeps other processes from the table without blocking reads of its data.
#include "platform/paradox/paradox_lock.h"

#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/winapi.h"

namespace {

// Past the largest table the format can describe (65 535 blocks of 32 KB).
constexpr DWORD LockOffsetLow = 0xFFFFFF00u;

bool Lock(HANDLE h, TPxFileLock::TKind kind)
{
    OVERLAPPED o{};
    o.Offset = LockOffsetLow;
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (kind == TPxFileLock::TKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(h, flags, 0, 1, 0, &o) != 0;
}

void Unlock(HANDLE h)
{
    OVERLAPPED o{};
    o.Offset = LockOffsetLow;
    UnlockFileEx(h, 0, 1, 0, &o);
}

} // namespace

struct TPxFileLock::TImpl {
    HANDLE h = INVALID_HANDLE_VALUE;
};

TPxFileLock::TPxFileLock(const std::string& path, TKind kind)
    : impl_(std::make_unique<TImpl>()), path_(path), kind_(kind)
{
    impl_->h = CreateFileW(PxPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (impl_->h == INVALID_HANDLE_VALUE)
        throw EDBEngineError(PxText::CannotOpen(path));
    if (!Lock(impl_->h, kind)) {
        CloseHandle(impl_->h);
        throw EDBEngineError(PxText::InUseByOtherProgram(path));
    }
}

TPxFileLock::~TPxFileLock()
{
    if (impl_->h != INVALID_HANDLE_VALUE) {
        Unlock(impl_->h);
        CloseHandle(impl_->h);
    }
}

void TPxFileLock::Upgrade()
{
    if (kind_ == TKind::Exclusive)
        return;
    Unlock(impl_->h);
    if (!Lock(impl_->h, TKind::Exclusive)) {
        Lock(impl_->h, TKind::Shared);
        throw EDBEngineError(PxText::InUseByOtherProgram(path_));
    }
    kind_ = TKind::Exclusive;
}
