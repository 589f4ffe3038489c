#include "addin/outtools/ToolLaunch.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"

#include <utility>

std::string TToolLaunch::Problem(const TExternalTool& tool, const std::string& problem) {
    return "外壳工具“" + tool.Name + "”没有启动：" + problem;
}

std::vector<std::string> TToolLaunch::SplitParameters(const TExternalTool& tool,
                                                      const std::string& parameters) {
    CommandLine::TArguments split = CommandLine::Split(parameters);
    if (split.OpenQuote) {
        throw Exception(Problem(tool, "参数中有一个引号没有配对"));
    }
    return std::move(split.Arguments);
}

TToolLaunch TToolLaunch::Prepare(const TExternalTool& tool, const TEditorState& editor) {
    const std::vector<std::string> arguments = SplitParameters(tool, tool.Parameters);
    TToolLaunch launch;
    const char* part = "参数";
    try {
        for (const std::string& argument : arguments) {
            // "$SAVE" alone, or "$EDNAME" with no file open, is no argument;
            // a written "" is one.
            std::string expanded = ToolMacros::Expand(argument, editor, launch.Use);
            if (!expanded.empty() || argument.empty()) {
                launch.Arguments.push_back(std::move(expanded));
            }
        }
        part = "起始目录";
        launch.Directory = ToolMacros::Expand(tool.WorkDir, editor, launch.Use);
    } catch (const Exception& error) {
        throw Exception(Problem(tool, std::string(part) + "中" + error.Message()));
    }
    return launch;
}
