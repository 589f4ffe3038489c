#pragma once
// A program started with its standard streams on pipes, in a process group
// of its own, so that it and whatever it starts can be signalled together.
// The caller reads and writes the pipes and learns of the end through a
// pidfd, so nothing here blocks.

#include "platform/winapi/DetachedProcess.h"

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

class TPipedProcess {
public:
    struct Options {
        std::string Program;                 // a path, no search
        std::vector<std::string> Arguments;  // argv, the program's own name first
        std::string Directory;               // empty: the caller's
        // Standard error on the output pipe, in the order it was written.
        bool MergeErrors = false;
        // A pipe to its standard input; without, it reads /dev/null.
        bool WithInput = false;
    };

    // Raises nothing: a program that did not start gives its failure.
    static std::optional<DetachedProcess::Failure> Start(const Options& options,
                                                         TPipedProcess& process);

    TPipedProcess() = default;
    ~TPipedProcess();
    TPipedProcess(const TPipedProcess&) = delete;
    TPipedProcess& operator=(const TPipedProcess&) = delete;

    // Non-blocking, close-on-exec; -1 where there is none or once closed.
    int Output() const { return FOutput; }
    int Errors() const { return FErrors; }
    int Input() const { return FInput; }
    // Readable once the program has ended.
    int EndHandle() const { return FPidFd; }
    pid_t Pid() const { return FPid; }

    void CloseOutput();
    void CloseErrors();
    void CloseInput();

    // Sends `signal` to the program's process group; false once it is gone.
    bool SignalGroup(int signal) const;
    // Once EndHandle is readable: reaps the program and gives its wait
    // status (as waitpid's); nothing while it runs.
    std::optional<int> Reap();

    // Hands the open output pipes to a process of their own that reads
    // them to their end, so a program that outlives its reader is never
    // stopped by a pipe nobody reads. The pipes are closed here then.
    void HandOver();

private:
    pid_t FPid = -1;
    int FPidFd = -1;
    int FOutput = -1;
    int FErrors = -1;
    int FInput = -1;
};
