/*
 * Builds a comparable stamp from what stat reports, folding each time into one 64-bit count of
 * nanoseconds.
 */
#include "platform/rtl/FileStamp.h"

#include <sys/stat.h>

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp FileStamp::Of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Whatever makes stat fail, a folder that may not be searched included, gives the same
        // stamp as a missing file.
        return {};
    }
    return Of(status);
}

FileStamp FileStamp::Of(const struct stat& status) {
    return {true,
            static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            Nanoseconds(status.st_mtim),
            Nanoseconds(status.st_ctim)};
}
