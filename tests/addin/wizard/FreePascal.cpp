/*
 * Writes the program to a file in a temporary folder, runs the compiler on it there and turns the
 * outcome into one string.
 */
#include "FreePascal.h"

#include "support/FreePascalCompiler.h"
#include "support/TemporaryFolder.h"

namespace FreePascal {

std::string CompileErrors(const std::string& program) {
    TemporaryFolder folder;
    const std::string source = folder.File("Project1.dpr");
    TemporaryFolder::Put(source, program);
    // -Cn: compiled is enough, nothing is linked.
    const FreePascalCompiler::Outcome outcome =
        FreePascalCompiler::Compile(source, folder.Path().string(), {"-Cn", "-Fu" LS_PASCAL_UNITS});
    if (outcome.Compiled) {
        return {};
    }
    // Callers read an empty string as success, so a failure without messages still has to return
    // some text.
    return outcome.Messages.empty() ? "fpc failed" : outcome.Messages;
}

}  // namespace FreePascal
