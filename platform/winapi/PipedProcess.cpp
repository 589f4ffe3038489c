/*
 * Spawns a program on up to three pipes and holds this side's ends, the pid and a pidfd. Start
 * makes the pipes, lets TSpawnSetup describe the child, then drops the child's ends. The caller
 * reads the pipes, waits on the pidfd and calls Reap for the wait status, while HandOver leaves
 * the rest of the output to a detached process that discards it. A descriptor of -1 means closed
 * throughout, so closing twice does nothing.
 */
#include "platform/winapi/PipedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

void ClosePipes(std::array<TPipe, 3>& pipes) {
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

// The child as a spawn sets it up: its streams on the pipes (standard input
// on /dev/null without one), in the folder asked for, in a process group
// of its own, every signal as the system has it, and no other descriptor.
class TSpawnSetup {
public:
    TSpawnSetup(const TPipedProcess::Options& options, const std::array<TPipe, 3>& pipes) {
        posix_spawn_file_actions_init(&FActions);
        posix_spawnattr_init(&FAttributes);
        const TPipe& input = pipes[0];
        const TPipe& output = pipes[1];
        const TPipe& errors = pipes[2];
        // Each call returns 0 or an error number, so the first failure ends the chain and sets
        // FFailed. The child runs the actions in this order: the pipes are copied to 0, 1 and 2,
        // which drops close-on-exec on the copies, before everything from 3 up is closed.
        FFailed =
            (input.Read >= 0 ? posix_spawn_file_actions_adddup2(&FActions, input.Read, STDIN_FILENO)
                             : posix_spawn_file_actions_addopen(&FActions, STDIN_FILENO,
                                                                "/dev/null", O_RDONLY, 0)) ||
            posix_spawn_file_actions_adddup2(&FActions, output.Write, STDOUT_FILENO) ||
            posix_spawn_file_actions_adddup2(
                &FActions, options.MergeErrors ? output.Write : errors.Write, STDERR_FILENO) ||
            posix_spawn_file_actions_addclosefrom_np(&FActions, STDERR_FILENO + 1) ||
            (!options.Directory.empty() &&
             posix_spawn_file_actions_addchdir_np(&FActions, options.Directory.c_str()));
        // Ignored signals and the signal mask outlive exec, so the child would otherwise inherit
        // this process's choices.
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        // Group 0 makes the child lead a group numbered by its own pid, which SignalGroup relies
        // on. The attributes take effect only through the flags set last.
        FFailed =
            FFailed || posix_spawnattr_setpgroup(&FAttributes, 0) ||
            posix_spawnattr_setsigdefault(&FAttributes, &all) ||
            posix_spawnattr_setsigmask(&FAttributes, &none) ||
            posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                                       POSIX_SPAWN_SETSIGMASK);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&FActions);
        posix_spawnattr_destroy(&FAttributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    // The child shares this process's memory until it runs the program, so
    // nothing of it is copied: a large host starts a tool as fast as a small one.
    int Spawn(const std::string& program, char* const* argv, pid_t& pid) const {
        return FFailed ? ENOMEM
                       : posix_spawn(&pid, program.c_str(), &FActions, &FAttributes, argv, environ);
    }

private:
    posix_spawn_file_actions_t FActions;
    posix_spawnattr_t FAttributes;
    bool FFailed = false;
};

// Which step a spawn failed at: the folder is entered before the program runs.
DetachedProcess::Failure SpawnFailure(const std::string& directory, int error) {
    using DetachedProcess::Failure;
    // posix_spawn returns one error number whichever step failed, so the folder is tested
    // afterwards to tell the steps apart.
    const bool folderFailed = !directory.empty() && access(directory.c_str(), X_OK) != 0;
    return Failure{folderFailed ? Failure::Step::EnterDirectory : Failure::Step::Start, error};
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
            // A hangup can arrive without POLLIN, so any event leads to a read. End of file and
            // errors both retire the entry, since poll skips negative descriptors.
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

    std::array<TPipe, 3> pipes;  // input, output, errors
    TPipe& input = pipes[0];
    TPipe& output = pipes[1];
    TPipe& errors = pipes[2];
    if ((options.WithInput && !MakePipe(input)) || !MakePipe(output) ||
        (!options.MergeErrors && !MakePipe(errors))) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ClosePipes(pipes);
        return Failure{Failure::Step::Start, error};
    }
    pid_t pid = -1;
    if (const int error = TSpawnSetup(options, pipes).Spawn(options.Program, argv.data(), pid)) {
        ClosePipes(pipes);
        return SpawnFailure(options.Directory, error);
    }
    // If this process kept a write end open, its own reads would never reach end of file.
    CloseFd(input.Read);
    CloseFd(output.Write);
    CloseFd(errors.Write);
    process.FPid = pid;
    // The system call itself: glibc 2.36 declares its wrapper without C linkage.
    process.FPidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    process.FInput = std::exchange(input.Write, -1);
    process.FOutput = std::exchange(output.Read, -1);
    process.FErrors = std::exchange(errors.Read, -1);
    // O_NONBLOCK belongs to one end of a pipe, so the program still gets ordinary blocking
    // streams.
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

// Only closes handles: a program still running is neither signalled nor reaped.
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

// A negative pid addresses the whole group. The check keeps the -1 of an unstarted object from
// turning into a signal to process 1.
bool TPipedProcess::SignalGroup(int signal) const {
    return FPid > 0 && kill(-FPid, signal) == 0;
}

// WNOHANG gives 0 while the program runs, which differs from FPid and so yields nothing. After
// success the pidfd is closed and EndHandle gives -1.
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
    // Forking twice orphans the drainer: the first child exits at once and is waited for below, so
    // the caller is left no zombie, and setsid takes the drainer out of the caller's session.
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        setsid();
        if (fork() == 0) {
            // With one pipe open, low and high are both that pipe. Descriptors 5 and 8 lead to
            // closing 0 to 4, 6 to 7 and 9 upwards, so the drainer keeps nothing else of the
            // host's open.
            const int low =
                std::min(FOutput < 0 ? FErrors : FOutput, FErrors < 0 ? FOutput : FErrors);
            const int high = std::max(FOutput, FErrors);
            // With low at 0, low - 1 would wrap to the largest number and close the pipes as well.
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
