#pragma once
// What a tool starts: its program; its parameters split as a Windows command
// line, then the macros of each argument expanded, so a file name with blanks
// stays one argument, and one that expands to nothing is dropped; its
// working folder with its macros expanded. The arguments stay apart up to
// the program.

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolMacros.h"

#include <string>
#include <vector>

struct TToolLaunch {
    // The tool's file.
    std::string Program;
    std::vector<std::string> Arguments;
    // Empty: the host's own folder.
    std::string Directory;
    TMacroUse Use;

    // Raises an Exception whose message names the tool and the problem: a
    // macro that does not expand or a quote left open.
    static TToolLaunch Prepare(const TExternalTool& tool, const TEditorState& editor);

    // The parameters' arguments; raises when a quote is left open.
    static std::vector<std::string> SplitParameters(const TExternalTool& tool,
                                                    const std::string& parameters);

    // The message for a problem of that tool, as the error display shows it.
    static std::string Problem(const TExternalTool& tool, const std::string& problem);

    // What Prepare would refuse in these parameters, or in this folder,
    // whatever the editor holds: its message without the tool's name
    // ("参数中…", "起始目录中…"); empty when nothing.
    static std::string ParametersProblem(const std::string& parameters);
    static std::string WorkDirProblem(const std::string& workDir);
};
