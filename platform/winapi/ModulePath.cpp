/*
 * Reads the program's path from Linux's /proc/self/exe link, throwing if that fails, and cuts the
 * folder from the result.
 */
#include "platform/winapi/ModulePath.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <filesystem>

namespace ModulePath {

std::string ExeName() {
    return CodePage::Utf8ToAnsi(std::filesystem::read_symlink("/proc/self/exe").string());
}

std::string ExeFolder() {
    return SysUtils::ExtractFilePath(ExeName());
}

}  // namespace ModulePath
