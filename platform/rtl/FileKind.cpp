/*
 * Turns the type bits of a stat mode into a reason in words, testing kind by kind.
 */
#include "platform/rtl/FileKind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace FileKind {

std::string NotAFile(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "It is a FIFO (a named pipe), not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "It is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "It is a socket, not a file";
    }
    // A symbolic link ends here when its mode comes from lstat, which does not follow it.
    return "It is not a file";
}

}  // namespace FileKind
