#pragma once
// Caps the size of the files this process writes (RLIMIT_FSIZE), so a hive
// store fails past the cap even for root, which file permissions do not stop.

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &FPrevious);
        // Past the cap write() fails with EFBIG instead of killing the process.
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{bytes, FPrevious.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FPrevious{};
    void (*FPreviousHandler)(int) = nullptr;
};
