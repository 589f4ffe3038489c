#include "platform/winapi/InstallLayout.h"

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ModulePath.h"
#include "platform/winapi/XdgDirs.h"

#include <filesystem>
#include <system_error>

namespace InstallLayout {

namespace {

// The library folder below the prefix, as the install rules place it.
constexpr const char* kLibraryDir = LS_INSTALL_LIBDIR;

// "<prefix>/" of "<prefix>/bin/"; empty when the folder is no "bin".
std::string Prefix(const std::string& programFolder) {
    constexpr std::string_view bin = "/bin/";
    if (!programFolder.ends_with(bin)) {
        return {};
    }
    return programFolder.substr(0, programFolder.size() - bin.size() + 1);
}

}  // namespace

bool IsInstalled(const std::string& programFolder) {
    const std::string prefix = Prefix(programFolder);
    std::error_code error;
    return !prefix.empty() &&
           std::filesystem::is_directory(CodePage::AnsiToUtf8(prefix + kLibraryDir), error);
}

std::string LibraryFolder(const std::string& programFolder) {
    if (!IsInstalled(programFolder)) {
        return programFolder;
    }
    return Prefix(programFolder) + kLibraryDir + "/";
}

std::string SettingsFolder(const std::string& programFolder) {
    if (!IsInstalled(programFolder)) {
        return programFolder;
    }
    return CodePage::Utf8ToAnsi(XdgDirs::ConfigFolder()) + "/";
}

std::string LibraryFolder() {
    return LibraryFolder(ModulePath::ExeFolder());
}

std::string SettingsFolder() {
    const std::string programFolder = ModulePath::ExeFolder();
    const std::string folder = SettingsFolder(programFolder);
    if (folder == programFolder) {
        return folder;
    }
    // Private like the hive beside it; a failure shows when the file is
    // written there.
    const std::filesystem::path path = CodePage::AnsiToUtf8(folder);
    std::error_code error;
    if (std::filesystem::create_directories(path, error)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
    }
    return folder;
}

}  // namespace InstallLayout
