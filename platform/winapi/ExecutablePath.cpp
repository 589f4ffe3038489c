/*
 * Looks a program up anew on each call, testing folder after folder in PATH order until one holds
 * a match.
 */
#include "platform/winapi/ExecutablePath.h"

#include "platform/winapi/PathList.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace ExecutablePath {

std::string Find(std::string_view name) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder :
         PathList::AbsoluteEntries(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin")) {
        std::string candidate = folder + "/";
        candidate += name;
        struct stat status;
        // Folders can pass X_OK as well, hence the file type test; stat follows links.
        if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace ExecutablePath
