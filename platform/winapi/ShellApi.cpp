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

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char* parameters,
                        const char* directory, int) {
    if (!IsOpen(operation)) {
        return SE_ERR_NOASSOC;
    }
    if (file == nullptr || *file == '\0') {
        return SE_ERR_FNF;
    }
    // Absolute, so that a name starting with "-" never reads as an option,
    // neither to the opener nor to a script's interpreter, which gets the path.
    std::error_code error;
    const std::string path = std::filesystem::absolute(CodePage::AnsiToUtf8(file), error).string();
    if (error) {
        return SE_ERR_PNF;
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return ErrorResult({DetachedProcess::Failure::Step::Start, errno});
    }
    const std::string workingDirectory =
        directory != nullptr ? CodePage::AnsiToUtf8(directory) : std::string();

    const std::vector<std::string> given =
        CommandLine::Split(parameters != nullptr ? parameters : "").Arguments;
    std::string program;
    std::vector<std::string> arguments;
    if (S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0) {
        program = path;
        arguments.push_back(path);
        for (const std::string& argument : given) {
            arguments.push_back(CodePage::AnsiToUtf8(argument));
        }
    } else if (!given.empty()) {
        // The opener would drop them without a word: only a program takes
        // parameters.
        return SE_ERR_NOASSOC;
    } else {
        // GLib's opener takes the path as it is; xdg-open, a shell script,
        // passes it through echo, which reads its backslashes as escapes.
        program = ExecutablePath::Find("gio");
        if (program.empty()) {
            return SE_ERR_NOASSOC;
        }
        arguments = {"gio", "open", path};
    }
    const auto failure = DetachedProcess::Start(program, arguments, workingDirectory);
    return failure ? ErrorResult(*failure) : Started;
}
