#pragma once
// Caps the size of the files this process writes (RLIMIT_FSIZE): a store
// fails past the cap as on a full disk or an exceeded quota, even for root,
// whom file permissions do not stop.

#include <sys/resource.h>

#include <functional>

class FileSizeLimit {
public:
    // Past the cap write() fails with EFBIG instead of killing the process.
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FPrevious{};
    void (*FPreviousHandler)(int) = nullptr;
};

// Runs `write` in a child process that the kernel kills (SIGXFSZ) when it
// writes past `bytes`: a writer killed in the middle of a write. True when
// the child died so.
bool KilledPastFileSize(rlim_t bytes, const std::function<void()>& write);
