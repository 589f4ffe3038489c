#include "platform/winapi/PipedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace {

constexpr int kPipeBytes = 1 << 20;

struct TPipe {
    int Read = -1;
    int Write = -1;
};

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void ClosePipes(std::array<TPipe, 4>& pipes) {
    for (TPipe& pipe : pipes) {
        CloseFd(pipe.Read);
        CloseFd(pipe.Write);
    }
}

bool MakePipe(TPipe& pipe) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    pipe = {fds[0], fds[1]};
    return true;
}

// In the child after fork: async-signal-safe calls only.
[[noreturn]] void StartChild(const TPipedProcess::Options& options, char* const* argv,
                             const std::array<TPipe, 4>& pipes) {
    const TPipe& input = pipes[0];
    const TPipe& output = pipes[1];
    const TPipe& errors = pipes[2];
    const int report = pipes[3].Write;
    setpgid(0, 0);
    const int in = input.Read >= 0 ? input.Read : open("/dev/null", O_RDONLY | O_CLOEXEC);
    // dup2 clears close-on-exec on the copies, which exec keeps.
    if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(output.Write, STDOUT_FILENO) < 0 ||
        dup2(options.MergeErrors ? output.Write : errors.Write, STDERR_FILENO) < 0) {
        const DetachedProcess::Failure failure{DetachedProcess::Failure::Step::Start, errno};
        [[maybe_unused]] const ssize_t written = write(report, &failure, sizeof failure);
        _exit(127);
    }
    DetachedProcess::ExecChild(options.Program.c_str(), argv, options.Directory.c_str(), report);
}

void SetNonBlocking(int fd) {
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
}

// In the drainer after fork: reads both pipes to their end, then goes.
[[noreturn]] void Drain(int first, int second) {
    std::array<pollfd, 2> fds{{{first, POLLIN, 0}, {second, POLLIN, 0}}};
    char buffer[16384];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (pollfd& fd : fds) {
            if (fd.fd >= 0 && fd.revents != 0 && read(fd.fd, buffer, sizeof buffer) <= 0) {
                fd.fd = -1;
            }
        }
    }
    _exit(0);
}

}  // namespace

std::optional<DetachedProcess::Failure> TPipedProcess::Start(const Options& options,
                                                             TPipedProcess& process) {
    using DetachedProcess::Failure;
    std::vector<char*> argv;
    for (const std::string& argument : options.Arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    std::array<TPipe, 4> pipes;  // input, output, errors, report
    TPipe& input = pipes[0];
    TPipe& output = pipes[1];
    TPipe& errors = pipes[2];
    TPipe& report = pipes[3];
    if ((options.WithInput && !MakePipe(input)) || !MakePipe(output) ||
        (!options.MergeErrors && !MakePipe(errors)) || !MakePipe(report)) {
        const int error = errno;
        ClosePipes(pipes);
        return Failure{Failure::Step::Start, error};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        ClosePipes(pipes);
        return Failure{Failure::Step::Start, error};
    }
    if (pid == 0) {
        StartChild(options, argv.data(), pipes);
    }
    // Also here, so the group exists before anyone signals it.
    setpgid(pid, pid);
    CloseFd(input.Read);
    CloseFd(output.Write);
    CloseFd(errors.Write);
    CloseFd(report.Write);
    const std::optional<Failure> failure = DetachedProcess::ReadReport(report.Read);
    CloseFd(report.Read);
    if (failure) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ClosePipes(pipes);
        return failure;
    }
    process.FPid = pid;
    // The system call itself: glibc 2.36 declares its wrapper without C linkage.
    process.FPidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    process.FInput = std::exchange(input.Write, -1);
    process.FOutput = std::exchange(output.Read, -1);
    process.FErrors = std::exchange(errors.Read, -1);
    SetNonBlocking(process.FInput);
    SetNonBlocking(process.FOutput);
    SetNonBlocking(process.FErrors);
    // A tool that writes fast blocks less often, and its reader wakes less.
    for (const int fd : {process.FOutput, process.FErrors}) {
        if (fd >= 0) {
            fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
        }
    }
    return std::nullopt;
}

TPipedProcess::~TPipedProcess() {
    CloseInput();
    CloseOutput();
    CloseErrors();
    CloseFd(FPidFd);
}

void TPipedProcess::CloseOutput() {
    CloseFd(FOutput);
}

void TPipedProcess::CloseErrors() {
    CloseFd(FErrors);
}

void TPipedProcess::CloseInput() {
    CloseFd(FInput);
}

bool TPipedProcess::SignalGroup(int signal) const {
    return FPid > 0 && kill(-FPid, signal) == 0;
}

std::optional<int> TPipedProcess::Reap() {
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(FPid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (reaped != FPid) {
        return std::nullopt;
    }
    CloseFd(FPidFd);
    return status;
}

void TPipedProcess::HandOver() {
    if (FOutput < 0 && FErrors < 0) {
        return;
    }
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        setsid();
        if (fork() == 0) {
            const int low =
                std::min(FOutput < 0 ? FErrors : FOutput, FErrors < 0 ? FOutput : FErrors);
            const int high = std::max(FOutput, FErrors);
            if (low > 0) {
                close_range(0, low - 1, 0);
            }
            if (high > low + 1) {
                close_range(low + 1, high - 1, 0);
            }
            close_range(high + 1, ~0U, 0);
            Drain(low, high == low ? -1 : high);
        }
        _exit(0);
    }
    if (intermediate > 0) {
        while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    CloseOutput();
    CloseErrors();
}
