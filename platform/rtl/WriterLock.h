#pragma once
// The lock that writers of one file take while they read it, change it and
// replace it: "<file>.lock" beside the file its links end at, so that every
// name of the file takes the same lock. Paths are file system (UTF-8) paths.

#include "platform/rtl/FileHandle.h"

#include <string>

class WriterLock {
public:
    // Waits for the lock. Throws EAtomicFileError on the lock file: Step::Create
    // when it cannot be made, Step::Lock when it cannot be locked.
    explicit WriterLock(const std::string& path);
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // The lock file of `path`; for a link loop, beside the given name (the
    // read or write of the file then fails on its own).
    static std::string LockPath(const std::string& path);

private:
    FileHandle FLock;
};
