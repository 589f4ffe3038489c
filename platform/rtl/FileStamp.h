#pragma once
// What tells one version of a file from another without reading it: a
// writer that replaces the file whole gives it a new inode, and a change in
// place moves its times.

#include <sys/stat.h>

#include <cstdint>
#include <string>

struct FileStamp {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;

    // Of the file at the end of the path's links; a missing file has the
    // empty stamp. `path` is a file system (UTF-8) path.
    static FileStamp Of(const std::string& path);
    // Of the file `status` describes.
    static FileStamp Of(const struct stat& status);

    bool operator==(const FileStamp&) const = default;
};
