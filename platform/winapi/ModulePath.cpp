#include "platform/winapi/ModulePath.h"

#include "platform/winapi/CodePage.h"

#include <filesystem>

namespace ModulePath {

std::string ExeName() {
    return CodePage::Utf8ToAnsi(std::filesystem::read_symlink("/proc/self/exe").string());
}

std::string ExeFolder() {
    const std::string name = ExeName();
    return name.substr(0, name.rfind('/') + 1);
}

}  // namespace ModulePath
