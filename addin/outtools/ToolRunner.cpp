#include "addin/outtools/ToolRunner.h"

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolLaunch.h"
#include "addin/outtools/ToolRuns.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ShellApi.h"

#include <filesystem>

namespace {

TEditorState StateOf(TToolEditor* editor) {
    return editor ? editor->State() : TEditorState{};
}

// False when the user declined to save.
bool SaveFirst(const TMacroUse& use, TToolEditor* editor) {
    if (!editor || (!use.Save && !use.SaveAll)) {
        return true;
    }
    return use.SaveAll ? editor->SaveAll() : editor->SaveActive();
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(CodePage::AnsiToUtf8(path), error);
}

// Why the system did not start the tool's file.
std::string WhyNotStarted(const std::string& path, HINSTANCE error) {
    const std::string file = "“" + path + "”";
    switch (error) {
        case SE_ERR_NOASSOC:
            return file + "不是程序，只有程序才能接收参数";
        case SE_ERR_FNF:
            return file + "不存在";
        default:
            return file + SysUtils::Format("无法启动（错误 %d）", static_cast<int>(error));
    }
}

void ThrowUnlessStarted(const TExternalTool& tool, const TToolLaunch& launch, HINSTANCE answer) {
    if (answer <= SE_ERR_LAST) {
        throw Exception(TToolLaunch::Problem(tool, WhyNotStarted(launch.Program, answer)));
    }
}

// Before the user is asked anything: a prompt that leads nowhere is a
// question wasted. A tool that prompts takes parameters; one whose output is
// read must be a program.
void Check(const TExternalTool& tool, const TToolLaunch& launch, bool captured) {
    if (!launch.Directory.empty() && !IsFolder(launch.Directory)) {
        throw Exception(
            TToolLaunch::Problem(tool, "起始目录“" + launch.Directory + "”不存在或不是文件夹"));
    }
    if (captured) {
        if (const std::string problem = TToolRuns::ProgramProblem(launch.Program);
            !problem.empty()) {
            throw Exception(TToolLaunch::Problem(tool, problem));
        }
        return;
    }
    ThrowUnlessStarted(
        tool, launch,
        ShellExecuteCheck(launch.Program.c_str(), !launch.Arguments.empty() || launch.Use.Prompt));
}

// False when the user cancelled. What the user leaves is split as a command
// line and nothing in it is expanded again.
bool AskParameters(const TExternalTool& tool, TToolLaunch& launch,
                   const ToolRunner::TPrompt& prompt) {
    if (!prompt) {
        throw Exception("No prompt for the parameters of \"" + tool.Name + "\"");
    }
    const std::optional<std::string> parameters =
        prompt(tool.Name, CommandLine::Join(launch.Arguments));
    if (!parameters) {
        return false;
    }
    launch.Arguments = TToolLaunch::SplitParameters(tool, *parameters);
    return true;
}

// A file that is no program, started without parameters: the shell opens it.
bool OpenedByTheShell(const TExternalTool& tool) {
    return tool.Parameters.empty() && tool.WorkDir.empty() &&
           ShellExecuteCheck(tool.Path.c_str(), true) == SE_ERR_NOASSOC;
}

void StartTool(const TExternalTool& tool, TToolEditor* editor, const ToolRunner::TPrompt& prompt,
               TToolRuns* runs) {
    if (tool.Parameters.empty() && tool.WorkDir.empty() && !runs) {
        ShellExecuteArgv(nullptr, "OPEN", tool.Path.c_str(), {}, "", SW_SHOWNORMAL);
        return;
    }
    TToolLaunch launch = TToolLaunch::Prepare(tool, StateOf(editor));
    if (launch.Use.Save || launch.Use.SaveAll) {
        if (!SaveFirst(launch.Use, editor)) {
            return;
        }
        // A file saved under a new name is the one the macros mean now.
        launch = TToolLaunch::Prepare(tool, StateOf(editor));
    }
    Check(tool, launch, runs != nullptr);
    if (launch.Use.Prompt && !AskParameters(tool, launch, prompt)) {
        return;
    }
    if (runs) {
        const bool needsText =
            tool.ReadsSelection() || tool.OutputKind() == TExternalTool::TOutput::Replace;
        runs->Start(tool, launch, needsText && editor ? editor->Target() : nullptr);
        return;
    }
    ThrowUnlessStarted(tool, launch,
                       ShellExecuteArgv(nullptr, "OPEN", launch.Program.c_str(), launch.Arguments,
                                        launch.Directory.c_str(), SW_SHOWNORMAL));
}

}  // namespace

namespace ToolRunner {

void Start(const TExternalTool& tool, TToolEditor* editor, const TPrompt& prompt, TToolRuns* runs) {
    if (!runs || tool.OutputKind() == TExternalTool::TOutput::Ignore || OpenedByTheShell(tool)) {
        StartTool(tool, editor, prompt, nullptr);
        return;
    }
    try {
        StartTool(tool, editor, prompt, runs);
    } catch (const Exception& error) {
        runs->Report(tool.Name, error.Message());
        throw;
    }
}

}  // namespace ToolRunner
