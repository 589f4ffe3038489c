#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/rtl/FileHandle.h"

namespace fs = std::filesystem;

EAtomicFileError::EAtomicFileError(AtomicFile::Step step, std::string path, int error)
    : EOSError(SysUtils::Format("Cannot %s '%s': %s", AtomicFile::StepName(step), path.c_str(),
                                std::strerror(error))),
      FStep(step),
      FPath(std::move(path)),
      FError(error) {}

namespace AtomicFile {

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 100;
// As many links as the kernel follows in one path.
constexpr int LinkHops = 40;
constexpr std::string_view TemporaryMark = ".~";
constexpr std::string_view TemporaryEnd = ".tmp";

[[noreturn]] void Fail(Step step, const std::string& path, int error = errno) {
    throw EAtomicFileError(step, path, error);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The writer's pid in a temporary file name of `target`, or 0 when the name is
// not one.
pid_t TemporaryOwner(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(TemporaryMark) ||
        !name.ends_with(TemporaryEnd)) {
        return 0;
    }
    const std::string_view middle =
        name.substr(target.size() + TemporaryMark.size(),
                    name.size() - target.size() - TemporaryMark.size() - TemporaryEnd.size());
    pid_t owner = 0;
    unsigned sequence = 0;
    const char* end = middle.data() + middle.size();
    const auto [dot, ownerError] = std::from_chars(middle.data(), end, owner);
    if (ownerError != std::errc() || dot == end || *dot != '.' || dot + 1 == end) {
        return 0;
    }
    const auto [rest, sequenceError] = std::from_chars(dot + 1, end, sequence);
    return sequenceError == std::errc() && rest == end && owner > 0 ? owner : 0;
}

// A temporary file is left over from a killed writer when no process has the
// pid in its name and no one holds the lock its writer takes on it while
// filling it (the kernel drops the lock when the writer dies). The pid keeps
// the files of live writers on this machine at every moment, with or without
// a lock on the target; the lock keeps those of a writer whose pid means
// nothing here (another host sharing the folder, another pid namespace) but
// for the instants after it creates or closes the file. A reused pid only
// delays the removal.
void RemoveIfLeftOver(const fs::path& file, pid_t owner) {
    if (::kill(owner, 0) == 0 || errno != ESRCH) {
        return;
    }
    const FileHandle handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (handle.IsOpen() && ::flock(handle.Get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlink(file.c_str());
    }
}

void RemoveLeftovers(const fs::path& target) {
    const std::string name = target.filename().string();
    std::error_code unreadable;
    for (fs::directory_iterator entry(FolderOf(target), unreadable), end;
         !unreadable && entry != end; entry.increment(unreadable)) {
        const pid_t owner = TemporaryOwner(entry->path().filename().string(), name);
        if (owner != 0) {
            RemoveIfLeftOver(entry->path(), owner);
        }
    }
}

// A new, locked temporary file beside `target`.
FileHandle CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 1;; ++attempt) {
        name = target + std::string(TemporaryMark) + std::to_string(::getpid()) + "." +
               std::to_string(counter++) + std::string(TemporaryEnd);
        FileHandle file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.IsOpen()) {
            ::flock(file.Get(), LOCK_EX);
            return file;
        }
        if (errno != EEXIST || attempt == TemporaryNameAttempts) {
            Fail(Step::Create, name);
        }
    }
}

void WriteAll(const FileHandle& file, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(Step::Write, name);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; the new file is in place either way.
void SyncFolder(const fs::path& file) {
    const FileHandle folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) {
        ::fsync(folder.Get());
    }
}

}  // namespace

const char* StepName(Step step) {
    switch (step) {
        case Step::Read:
            return "read";
        case Step::Create:
            return "create";
        case Step::Write:
            return "write";
        case Step::Lock:
            return "lock";
        case Step::Replace:
            return "replace";
    }
    return "";
}

std::string Read(const std::string& path) {
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        Fail(Step::Read, path);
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
            Fail(Step::Read, path);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

std::string LinkTarget(const std::string& name) {
    fs::path path = name;
    for (int hop = 0; hop < LinkHops; ++hop) {
        std::error_code notALink;
        const fs::path link = fs::read_symlink(path, notALink);
        if (notALink) {
            return path.string();
        }
        path = path.parent_path() / link;
    }
    Fail(Step::Create, path.string(), ELOOP);
}

void Write(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    const std::string target = LinkTarget(path);
    RemoveLeftovers(target);
    std::string temporary;
    FileHandle file = CreateTemporary(target, newFileMode, temporary);
    try {
        struct stat existing {};
        if (::stat(target.c_str(), &existing) == 0) {
            ::fchmod(file.Get(), existing.st_mode & 07777);
        }
        WriteAll(file, bytes, temporary);
        if (::fsync(file.Get()) != 0 || !file.Close()) {
            Fail(Step::Write, temporary);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            Fail(Step::Replace, target);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(target);
}

}  // namespace AtomicFile
