#include "platform/winapi/DetachedProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace DetachedProcess {
namespace {

// After fork only async-signal-safe calls: the caller may have threads
// holding locks that the child would wait on for ever.
[[noreturn]] void Fail(int reportFd, Failure::Step step) {
    const Failure failure{step, errno};
    [[maybe_unused]] const ssize_t written = write(reportFd, &failure, sizeof failure);
    _exit(127);
}

// The program starts clean: default signal handling, nothing blocked, and
// none of the starter's files but the standard ones.
[[noreturn]] void ExecChild(const char* program, char* const* argv, const char* directory,
                            int reportFd) {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &defaultAction, nullptr);
    }
    sigset_t nothing;
    sigemptyset(&nothing);
    sigprocmask(SIG_SETMASK, &nothing, nullptr);
    if (*directory != '\0' && chdir(directory) != 0) {
        Fail(reportFd, Failure::Step::EnterDirectory);
    }
    if (reportFd > 3) {
        close_range(3, reportFd - 1, 0);
    }
    close_range(reportFd < 3 ? 3 : reportFd + 1, ~0U, 0);
    execve(program, argv, environ);
    Fail(reportFd, Failure::Step::Start);
}

void Reap(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<Failure> ReadReport(int reportFd) {
    Failure failure{};
    ssize_t got;
    while ((got = read(reportFd, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failure)) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Failure> Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return Failure{Failure::Step::Start, errno};
    }
    const pid_t intermediate = fork();
    if (intermediate < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return Failure{Failure::Step::Start, error};
    }
    if (intermediate == 0) {
        close(report[0]);
        // A session of its own: the terminal's signals to the starter's
        // process group do not reach the program.
        setsid();
        const pid_t child = fork();
        if (child < 0) {
            Fail(report[1], Failure::Step::Start);
        }
        if (child == 0) {
            ExecChild(program.c_str(), argv.data(), directory.c_str(), report[1]);
        }
        _exit(0);
    }
    close(report[1]);
    Reap(intermediate);
    const std::optional<Failure> failure = ReadReport(report[0]);
    close(report[0]);
    return failure;
}

}  // namespace DetachedProcess
