#pragma once
// The lock that writers of one file take while they read it, change it and
// replace it: "<file>.lock" beside the file its links end at, so that every
// name of the file takes the same lock. Paths are file system (UTF-8) paths.

#include "platform/rtl/FileHandle.h"

#include <string>

class WriterLock {
public:
    // Waits for the lock. Throws EAtomicFileError (Step::Create) on the lock
    // file when it cannot be made or locked.
    explicit WriterLock(const std::string& path);
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // The lock file of `path`.
    static std::string LockPath(const std::string& path);

private:
    FileHandle FLock;
};
