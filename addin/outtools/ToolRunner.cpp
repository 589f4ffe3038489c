#include "addin/outtools/ToolRunner.h"

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/LsFrmToolParameters.h"
#include "addin/outtools/ToolLaunch.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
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

}  // namespace

namespace ToolRunner {

void Start(const TExternalTool& tool, TToolEditor* editor, HWND owner) {
    if (tool.Parameters.empty() && tool.WorkDir.empty()) {
        ShellExecuteA(owner, "OPEN", tool.Path.c_str(), "", "", SW_SHOWNORMAL);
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
    std::string parameters = CommandLine::Join(launch.Arguments);
    if (launch.Use.Prompt) {
        TFrmToolParameters dialog(tool.Name, parameters, owner);
        if (Forms::ShowModal(dialog) != IDOK) {
            return;
        }
        parameters = dialog.Parameters();
        TToolLaunch::SplitParameters(tool, parameters);
    }
    if (!launch.Directory.empty() && !IsFolder(launch.Directory)) {
        throw Exception(
            TToolLaunch::Problem(tool, "起始目录“" + launch.Directory + "”不存在或不是文件夹"));
    }
    const HINSTANCE started = ShellExecuteA(owner, "OPEN", tool.Path.c_str(), parameters.c_str(),
                                            launch.Directory.c_str(), SW_SHOWNORMAL);
    if (started <= SE_ERR_LAST) {
        throw Exception(TToolLaunch::Problem(tool, WhyNotStarted(tool.Path, started)));
    }
}

}  // namespace ToolRunner
