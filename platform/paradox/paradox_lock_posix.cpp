// The table file lock between processes, native build: flock on a descriptor of the table file, which
// (unlike fcntl locks) survives the engine's other opens and closes of the same file.
#include "platform/paradox/paradox_lock.h"

#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

struct TPxFileLock::TImpl {
    int fd = -1;
};

TPxFileLock::TPxFileLock(const std::string& path, TKind kind)
    : impl_(std::make_unique<TImpl>()), path_(path), kind_(kind)
{
    impl_->fd = ::open(PxPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (impl_->fd < 0)
        throw EDBEngineError(PxText::CannotOpen(path));
    if (::flock(impl_->fd, (kind == TKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(impl_->fd);
        throw EDBEngineError(PxText::InUseByOtherProgram(path));
    }
}

TPxFileLock::~TPxFileLock()
{
    if (impl_->fd >= 0)
        ::close(impl_->fd);
}

void TPxFileLock::Upgrade()
{
    if (kind_ == TKind::Exclusive)
        return;
    if (::flock(impl_->fd, LOCK_EX | LOCK_NB) != 0) {
        // The conversion may have dropped the shared lock; take it back.
        ::flock(impl_->fd, LOCK_SH | LOCK_NB);
        throw EDBEngineError(PxText::InUseByOtherProgram(path_));
    }
    kind_ = TKind::Exclusive;
}
