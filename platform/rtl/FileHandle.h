#pragma once
// An owned POSIX file descriptor, closed when it goes out of scope.

#include <unistd.h>

#include <utility>

class FileHandle {
public:
    explicit FileHandle(int fd) : FFd(fd) {}
    ~FileHandle() {
        if (FFd >= 0) {
            ::close(FFd);
        }
    }
    FileHandle(FileHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    // close() reports write errors NFS and quotas defer to it, so after
    // writing its result counts.
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};
