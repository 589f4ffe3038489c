/*
 * Judges a file by its mode bits first, then by access(), and words the refusal.
 */
#include "platform/rtl/ReadOnlyFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ReadOnlyFile {

bool Is(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    // Only EACCES counts; a read-only file system fails with EROFS and gives false here.
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

std::string Refusal(const std::string& name) {
    return "Cannot create file \"" + name + "\". The file is read-only";
}

}  // namespace ReadOnlyFile
