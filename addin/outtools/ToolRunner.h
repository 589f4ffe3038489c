#pragma once
// Starts an external tool the way its user configured it, from its menu
// entry, its hotkey or the manager alike.

#include <functional>
#include <optional>
#include <string>

class TToolEditor;
class TToolRuns;
struct TExternalTool;

namespace ToolRunner {

// Asks the user for the parameters of a tool whose macros want them shown
// first: given the tool's name and its expanded parameters as one command
// line (ANSI), gives them as the user left them; nothing when cancelled.
using TPrompt = std::function<std::optional<std::string>(const std::string& toolName,
                                                         const std::string& parameters)>;

// A tool without parameters and folder starts as it always did: the shell
// opens its file, and its answer is not examined. Otherwise the macros are
// expanded against `editor` (null: no file is open), the files they name are
// saved first, the program and the folder are checked, the parameters are
// shown through `prompt` where they ask for it, and the program gets them as
// its arguments in its folder. Raises an Exception naming the tool and the
// problem, and then nothing starts: a macro that does not expand, a folder
// that is not there, a file the system does not start with arguments.
//
// With `runs`, a tool whose output is not ignored is started through them:
// its output is read, and a program that cannot start (missing, a folder,
// not executable) raises too, also without parameters; each problem is also
// written to the Messages view. A tool without parameters whose file is no
// program (a document, a folder) is still opened by the shell. Without
// `runs`, or with its output ignored, how the program fares once started is
// not examined.
void Start(const TExternalTool& tool, TToolEditor* editor, const TPrompt& prompt,
           TToolRuns* runs = nullptr);

}  // namespace ToolRunner
