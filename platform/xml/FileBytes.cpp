#include "platform/xml/FileBytes.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/rtl/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 100;

[[noreturn]] void RaiseOpenError(const std::string& fileName, int error) {
    throw EFOpenError(
        SysUtils::Format("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(error)));
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, int error) {
    throw EFCreateError(
        SysUtils::Format("Cannot create file \"%s\". %s", fileName.c_str(), std::strerror(error)));
}

bool WriteAll(int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside the target, created with the usual permissions (the
// umask applies), or the target's own when it exists.
FileHandle CreateTemporary(const std::string& fileName, const std::string& target,
                           std::string& temporaryName) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        temporaryName =
            target + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        FileHandle file(
            ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.IsOpen()) {
            struct stat existing {};
            if (::stat(target.c_str(), &existing) == 0) {
                ::fchmod(file.Get(), existing.st_mode & 07777);
            }
            return file;
        }
        if (errno != EEXIST) {
            RaiseCreateError(fileName, errno);
        }
    }
    RaiseCreateError(fileName, EEXIST);
}

// A link is followed, so that the file it names is replaced and the link stays.
std::string FinalTarget(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

namespace FileBytes {

std::string Read(const std::string& fileName) {
    FileHandle file(::open(CodePage::AnsiToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        RaiseOpenError(fileName, errno);
    }
    struct stat status {};
    const std::size_t expected =
        ::fstat(file.Get(), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    // One byte more than expected, so that the end is seen without growing.
    std::string bytes(expected + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() + ReadChunk);
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseOpenError(fileName, errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

void Replace(const std::string& fileName, std::string_view bytes) {
    const std::string target = FinalTarget(CodePage::AnsiToUtf8(fileName));
    std::string temporaryName;
    FileHandle file = CreateTemporary(fileName, target, temporaryName);
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 || !file.Close() ||
        ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.c_str());
        RaiseCreateError(fileName, error);
    }
}

}  // namespace FileBytes
