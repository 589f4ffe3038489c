#include "platform/winapi/ShellApi.h"

#include "platform/rtl/CommandLine.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/DetachedProcess.h"
#include "platform/winapi/ExecutablePath.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>
#include <variant>

namespace {

constexpr HINSTANCE Started = SE_ERR_LAST + 1;

bool IsOpen(const char* operation) {
    if (operation == nullptr) {
        return true;
    }
    const std::string_view verb(operation);
    constexpr std::string_view open = "open";
    if (verb.empty()) {
        return true;
    }
    if (verb.size() != open.size()) {
        return false;
    }
    for (std::size_t i = 0; i < verb.size(); ++i) {
        if ((verb[i] | 0x20) != open[i]) {
            return false;
        }
    }
    return true;
}

HINSTANCE ErrorResult(DetachedProcess::Failure failure) {
    switch (failure.error) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return failure.step == DetachedProcess::Failure::Step::EnterDirectory ? SE_ERR_PNF
                                                                                  : SE_ERR_FNF;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return SE_ERR_ACCESSDENIED;
        case ENOEXEC:
        case ELIBBAD:
            return ERROR_BAD_FORMAT;
        default:
            // Windows' "out of memory or resources".
            return 0;
    }
}

// How a file starts: itself when it is a program, else through the opener.
struct TStart {
    std::string Program;
    // Absolute, UTF-8: a name starting with "-" never reads as an option,
    // neither to the opener nor to a script's interpreter, which gets the path.
    std::string Path;
    bool Opened = false;
};

// The opener would drop arguments without a word: only a program takes them.
// GLib's opener takes the path as it is; xdg-open, a shell script, passes it
// through echo, which reads its backslashes as escapes.
std::variant<HINSTANCE, TStart> Resolve(const char* file, bool withArguments) {
    if (file == nullptr || *file == '\0') {
        return SE_ERR_FNF;
    }
    std::error_code error;
    std::string path = std::filesystem::absolute(CodePage::AnsiToUtf8(file), error).string();
    if (error) {
        return SE_ERR_PNF;
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return ErrorResult({DetachedProcess::Failure::Step::Start, errno});
    }
    if (S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0) {
        return TStart{path, path, false};
    }
    std::string opener = withArguments ? std::string() : ExecutablePath::Find("gio");
    if (opener.empty()) {
        return SE_ERR_NOASSOC;
    }
    return TStart{std::move(opener), std::move(path), true};
}

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCmd) {
    return ShellExecuteArgv(hwnd, operation, file,
                            CommandLine::Split(parameters != nullptr ? parameters : "").Arguments,
                            directory, showCmd);
}

HINSTANCE ShellExecuteArgv(HWND, const char* operation, const char* file,
                           const std::vector<std::string>& arguments, const char* directory, int) {
    if (!IsOpen(operation)) {
        return SE_ERR_NOASSOC;
    }
    const auto resolved = Resolve(file, !arguments.empty());
    if (const HINSTANCE* error = std::get_if<HINSTANCE>(&resolved)) {
        return *error;
    }
    const TStart& start = std::get<TStart>(resolved);
    std::vector<std::string> argv;
    if (start.Opened) {
        argv = {"gio", "open", start.Path};
    } else {
        argv.push_back(start.Path);
        for (const std::string& argument : arguments) {
            argv.push_back(CodePage::AnsiToUtf8(argument));
        }
    }
    const std::string workingDirectory =
        directory != nullptr ? CodePage::AnsiToUtf8(directory) : std::string();
    const auto failure = DetachedProcess::Start(start.Program, argv, workingDirectory);
    return failure ? ErrorResult(*failure) : Started;
}

HINSTANCE ShellExecuteCheck(const char* file, bool withArguments) {
    const auto resolved = Resolve(file, withArguments);
    const HINSTANCE* error = std::get_if<HINSTANCE>(&resolved);
    return error ? *error : Started;
}
