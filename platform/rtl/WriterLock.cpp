/*
 * Takes an exclusive flock on the lock file as a WriterLock is built and keeps the open handle in
 * FLock for the object's lifetime.
 */
#include "platform/rtl/WriterLock.h"

#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace {

FileHandle OpenLockFile(const std::string& lockPath) {
    FileHandle lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.IsOpen()) {
        throw EAtomicFileError(AtomicFile::Step::Create, lockPath, errno);
    }
    // A signal can end the wait with EINTR, which is no failure, so the lock is asked for again.
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            throw EAtomicFileError(AtomicFile::Step::Lock, lockPath, errno);
        }
    }
    return lock;
}

}  // namespace

std::string WriterLock::LockPath(const std::string& path) {
    try {
        return AtomicFile::LinkTarget(path) + ".lock";
    } catch (const EAtomicFileError&) {
        return path + ".lock";
    }
}

WriterLock::WriterLock(const std::string& path) : FLock(OpenLockFile(LockPath(path))) {}
