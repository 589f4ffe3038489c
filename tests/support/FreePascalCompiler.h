#pragma once
// Free Pascal in Delphi mode, run as the tests need it: one source compiled
// into a folder of the test's. fpc must be on PATH (scripts/install-deps
// installs it): without it a compile fails and says so, tests never skip.

#include <string>
#include <vector>

namespace FreePascalCompiler {

struct Outcome {
    bool Ran = false;
    bool Compiled = false;
    // What fpc wrote, or why it could not run.
    std::string Messages;
};

// `fpc -Mdelphi <options> -FU<output> -FE<output> <source>`.
Outcome Compile(const std::string& source, const std::string& outputFolder,
                const std::vector<std::string>& options);

}  // namespace FreePascalCompiler
