/*
 * Builds the XDG folder paths from the environment anew at each call, treating an unset variable
 * like an empty one. The data folders form a list in order of precedence, while the settings path
 * grows from the home folder through the configuration folder. Only the settings path falls back
 * to the user's account when HOME is empty.
 */
#include "platform/winapi/XdgDirs.h"

#include "platform/winapi/PathList.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string HomeFolder() {
    if (const std::string_view home = Variable("HOME"); !home.empty()) {
        return std::string(home);
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr ? user->pw_dir : "";
}

}  // namespace

namespace XdgDirs {

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    // A relative value is invalid and counts as unset.
    const std::string_view home = Variable("XDG_DATA_HOME");
    // Without HOME no user folder is added, since the suffix alone would name /.local/share at the
    // root.
    if (!home.empty() && home.front() == '/') {
        dirs.emplace_back(home);
    } else if (!Variable("HOME").empty()) {
        dirs.push_back(std::string(Variable("HOME")) + "/.local/share");
    }
    const std::string_view shared = Variable("XDG_DATA_DIRS");
    for (std::string& dir :
         PathList::AbsoluteEntries(shared.empty() ? "/usr/local/share:/usr/share" : shared)) {
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

std::string ConfigHome() {
    const std::string_view config = Variable("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/') {
        return std::string(config);
    }
    return HomeFolder() + "/.config";
}

std::string ConfigFolder() {
    return ConfigHome() + "/LsIDETools";
}

}  // namespace XdgDirs
