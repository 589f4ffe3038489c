#pragma once
// Starts a program that outlives its starter and never becomes its zombie:
// an intermediate process starts it and ends at once, so the program is
// adopted by init, and only the intermediate is waited for.

#include <optional>
#include <string>
#include <vector>

namespace DetachedProcess {

struct Failure {
    enum class Step { EnterDirectory, Start };
    Step step;
    int error;  // errno
};

// Runs `program` (a path, no search) with `arguments` as its argv, the first
// being its own name, in `directory` (empty: the caller's). Returns once the
// program runs, or how starting it failed.
// For starters that set up the child's standard streams themselves, in the
// child after fork: resets signals, enters `directory`, closes every file
// above the standard ones but `reportFd` (close-on-exec), and runs the
// program. A failure is written to `reportFd` as a Failure.
[[noreturn]] void ExecChild(const char* program, char* const* argv, const char* directory,
                            int reportFd);

// Empty when the program started: a report pipe that closed unwritten.
std::optional<Failure> ReadReport(int reportFd);

std::optional<Failure> Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory);

}  // namespace DetachedProcess
