/*
 * Lowers the process's file size limit for a scope, or in a forked child that is meant to die of
 * it.
 */
#include "support/FileSizeLimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &FPrevious);
    FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes. With the hard limit kept, the destructor may raise it again
    // without privileges.
    const rlimit cap{bytes, FPrevious.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &cap);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FPrevious);
    std::signal(SIGXFSZ, FPreviousHandler);
}

bool KilledPastFileSize(rlim_t bytes, const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        // No core file: the signal's default action would write one.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit cap{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        // An ignored signal stays ignored across fork, and the child would then survive the write.
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            write();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}
