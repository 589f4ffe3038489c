#include "platform/rtl/WriterLock.h"

#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

std::string WriterLock::LockPath(const std::string& path) {
    return AtomicFile::LinkTarget(path) + ".lock";
}

WriterLock::WriterLock(const std::string& path)
    : FLock(::open(LockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!FLock.IsOpen()) {
        throw EAtomicFileError(AtomicFile::Step::Create, LockPath(path), errno);
    }
    while (::flock(FLock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            throw EAtomicFileError(AtomicFile::Step::Create, LockPath(path), errno);
        }
    }
}
