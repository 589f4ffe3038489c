/*
 * Turns a tool's parameters and folder into a launch, or into a message saying why it cannot
 * start. Expanded does the work for both: Prepare runs it with the real editor state and puts the
 * tool's name before a problem, while the two checks run it with an empty state and return the
 * bare problem.
 */
#include "addin/outtools/ToolLaunch.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"

#include <utility>

namespace {

// The steps below raise the problem alone; the tool's name is added by
// whoever reports it.

std::vector<std::string> Split(const std::string& parameters) {
    CommandLine::TArguments split = CommandLine::Split(parameters);
    if (split.OpenQuote) {
        throw Exception("参数中有一个引号没有配对");
    }
    return std::move(split.Arguments);
}

// Puts the field's name before a macro's error, so the user knows whether the parameters or the
// folder are wrong.
std::string ExpandIn(const char* part, const std::string& text, const TEditorState& editor,
                     TMacroUse& use) {
    try {
        return ToolMacros::Expand(text, editor, use);
    } catch (const Exception& error) {
        throw Exception(std::string(part) + "中" + error.Message());
    }
}

TToolLaunch Expanded(const std::string& parameters, const std::string& workDir,
                     const TEditorState& editor) {
    TToolLaunch launch;
    // Splitting comes before expansion, so a file name with spaces that a macro brings in stays
    // one argument, and a quote in it cannot unbalance the rest.
    for (const std::string& argument : Split(parameters)) {
        // "$SAVE" alone, or "$EDNAME" with no file open, is no argument;
        // a written "" is one.
        std::string expanded = ExpandIn("参数", argument, editor, launch.Use);
        if (!expanded.empty() || argument.empty()) {
            launch.Arguments.push_back(std::move(expanded));
        }
    }
    // The same Use is passed for the folder as for the arguments, so one record serves the whole
    // launch.
    launch.Directory = ExpandIn("起始目录", workDir, editor, launch.Use);
    return launch;
}

// Only an Exception is reworded; whatever else the step throws passes through unchanged, and so
// does its result.
template <class Step>
auto AsProblemOf(const TExternalTool& tool, Step step) {
    try {
        return step();
    } catch (const Exception& error) {
        throw Exception(TToolLaunch::Problem(tool, error.Message()));
    }
}

// The macros fail by their text alone: no editor is needed to find a problem.
std::string ProblemOf(const std::string& parameters, const std::string& workDir) {
    // Goes through the same steps as a real launch and discards the result; an empty string means
    // that nothing was raised.
    try {
        Expanded(parameters, workDir, TEditorState{});
        return {};
    } catch (const Exception& error) {
        return error.Message();
    }
}

}  // namespace

std::string TToolLaunch::Problem(const TExternalTool& tool, const std::string& problem) {
    return "外壳工具“" + tool.Name + "”没有启动：" + problem;
}

std::vector<std::string> TToolLaunch::SplitParameters(const TExternalTool& tool,
                                                      const std::string& parameters) {
    return AsProblemOf(tool, [&] { return Split(parameters); });
}

TToolLaunch TToolLaunch::Prepare(const TExternalTool& tool, const TEditorState& editor) {
    TToolLaunch launch =
        AsProblemOf(tool, [&] { return Expanded(tool.Parameters, tool.WorkDir, editor); });
    launch.Program = tool.Path;
    return launch;
}

std::string TToolLaunch::ParametersProblem(const std::string& parameters) {
    return ProblemOf(parameters, "");
}

std::string TToolLaunch::WorkDirProblem(const std::string& workDir) {
    return ProblemOf("", workDir);
}
