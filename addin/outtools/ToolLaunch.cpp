#include "addin/outtools/ToolLaunch.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"

std::string TToolLaunch::Problem(const TExternalTool& tool, const std::string& problem) {
    return "外壳工具“" + tool.Name + "”没有启动：" + problem;
}

void TToolLaunch::CheckQuotes(const TExternalTool& tool, const std::string& parameters) {
    if (CommandLine::Split(parameters).OpenQuote) {
        throw Exception(Problem(tool, "参数中有一个引号没有配对"));
    }
}

TToolLaunch TToolLaunch::Prepare(const TExternalTool& tool, const TEditorState& editor) {
    CheckQuotes(tool, tool.Parameters);
    const CommandLine::TArguments split = CommandLine::Split(tool.Parameters);
    TToolLaunch launch;
    const char* part = "参数";
    try {
        for (const std::string& argument : split.Arguments) {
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
