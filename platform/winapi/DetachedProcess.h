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
std::optional<Failure> Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory);

}  // namespace DetachedProcess
