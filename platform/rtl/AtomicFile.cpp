#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/FileHandle.h"
#include "platform/rtl/FileKind.h"

namespace fs = std::filesystem;

namespace {

const char* InWords(int error, const std::string& reason) {
    return reason.empty() ? std::strerror(error) : reason.c_str();
}

}  // namespace

EAtomicFileError::EAtomicFileError(AtomicFile::Step step, std::string path, int error,
                                   std::string reason)
    : EOSError(SysUtils::Format("Cannot %s '%s': %s", AtomicFile::StepName(step), path.c_str(),
                                InWords(error, reason))),
      FStep(step),
      FPath(std::move(path)),
      FError(error),
      FReason(InWords(error, reason)) {}

namespace AtomicFile {

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 100;
// As many links as the kernel follows in one path.
constexpr int LinkHops = 40;
constexpr std::string_view TemporaryMark = ".~";
constexpr std::string_view TemporaryEnd = ".tmp";
constexpr std::string_view CopyEnd = ".bak";
constexpr mode_t Permissions = 07777;

[[noreturn]] void Fail(Step step, const std::string& path, int error = errno) {
    throw EAtomicFileError(step, path, error);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// As the user who runs the program, not as a lowered set of its powers.
bool Writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

[[noreturn]] void RefuseNotRegular(const std::string& target, mode_t mode) {
    throw EAtomicFileError(Step::Replace, target, S_ISDIR(mode) ? EISDIR : EINVAL,
                           FileKind::NotAFile(mode));
}

std::optional<struct stat> StatusOf(const std::string& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

// The status of the file a write replaces, nothing for a new file. Anything
// but a regular file is refused before it is opened.
std::optional<struct stat> Existing(const std::string& target) {
    const std::optional<struct stat> status = StatusOf(target);
    if (status && !S_ISREG(status->st_mode)) {
        RefuseNotRegular(target, status->st_mode);
    }
    return status;
}

std::string ReadAll(const FileHandle& file, const std::string& path) {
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

// Writes `bytes` over the start of the file, cuts it to `length` and syncs
// it. False with errno when a step fails; `written` tells how much of the
// start the write changed.
bool Overwrite(const FileHandle& file, std::string_view bytes, std::size_t length,
               std::size_t& written) {
    for (written = 0; written < bytes.size();) {
        const ssize_t done = ::pwrite(file.Get(), bytes.data() + written, bytes.size() - written,
                                      static_cast<off_t>(written));
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(done);
    }
    return ::ftruncate(file.Get(), static_cast<off_t>(length)) == 0 && ::fsync(file.Get()) == 0;
}

// Makes a rename or a removal durable; it has happened either way.
void SyncFolder(const fs::path& file) {
    const FileHandle folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) {
        ::fsync(folder.Get());
    }
}

void Remove(const std::string& file) {
    ::unlink(file.c_str());
    SyncFolder(file);
}

// The file opened to be written in place and locked against others who
// write it in place.
FileHandle OpenInPlace(const std::string& target, struct stat& status) {
    FileHandle file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        Fail(Step::Replace, target);
    }
    if (!S_ISREG(status.st_mode)) {
        RefuseNotRegular(target, status.st_mode);
    }
    while (::flock(file.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            Fail(Step::Lock, target);
        }
    }
    return file;
}

// The writer's pid in the name "<target>.~<pid>.<n><end>" of a file it made,
// or 0 when the name is not one.
pid_t WriterOf(std::string_view name, std::string_view target, std::string_view end) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(TemporaryMark) ||
        !name.ends_with(end)) {
        return 0;
    }
    const std::string_view middle =
        name.substr(target.size() + TemporaryMark.size(),
                    name.size() - target.size() - TemporaryMark.size() - end.size());
    pid_t owner = 0;
    unsigned sequence = 0;
    const char* last = middle.data() + middle.size();
    const auto [dot, ownerError] = std::from_chars(middle.data(), last, owner);
    if (ownerError != std::errc() || dot == last || *dot != '.' || dot + 1 == last) {
        return 0;
    }
    const auto [rest, sequenceError] = std::from_chars(dot + 1, last, sequence);
    return sequenceError == std::errc() && rest == last && owner > 0 ? owner : 0;
}

// A writer is gone when no process has its pid. The pid keeps the files of
// live writers on this machine at every moment, with or without a lock on the
// target; the lock a writer keeps on its file (the kernel drops it when the
// writer dies) keeps those of a writer whose pid means nothing here (another
// host sharing the folder, another pid namespace) but for the instants after
// it creates or closes a temporary file. A reused pid only delays the cleanup.
bool Gone(pid_t writer) {
    return ::kill(writer, 0) != 0 && errno == ESRCH;
}

// The file open and locked, when no one holds its lock.
std::optional<FileHandle> Unlocked(const fs::path& file) {
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!handle.IsOpen() || ::flock(handle.Get(), LOCK_EX | LOCK_NB) != 0) {
        return std::nullopt;
    }
    return handle;
}

// Where the copy of a file goes whose folder the user may not write: a folder
// of the user's own under $XDG_STATE_HOME (default ~/.local/state), which
// outlasts a crash as the file does, unlike $XDG_RUNTIME_DIR or a /tmp in
// memory. Empty when neither variable names a folder.
std::string PrivateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/LsIDETools";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/LsIDETools";
    }
    return {};
}

// The start of the names of the file's copies in the private folder, which
// holds the copies of every folder's files: the file's name, device and
// inode, which a write in place keeps. Empty without a private folder.
std::string PrivateBase(const std::string& target, const struct stat& status) {
    const std::string folder = PrivateFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + fs::path(target).filename().string() + "." +
           std::to_string(status.st_dev) + "." + std::to_string(status.st_ino);
}

// What a writer made for the file: a temporary file, or a copy of the file's
// content.
struct WriterFile {
    fs::path Path;
    pid_t Writer;
    bool Copy;
};

// Those named "<base>.~<pid>.<n>.tmp" or ".bak".
void AddWriterFiles(const std::string& base, std::vector<WriterFile>& files) {
    const std::string name = fs::path(base).filename().string();
    std::error_code unreadable;
    for (fs::directory_iterator entry(FolderOf(base), unreadable), end; !unreadable && entry != end;
         entry.increment(unreadable)) {
        const std::string entryName = entry->path().filename().string();
        if (const pid_t writer = WriterOf(entryName, name, TemporaryEnd)) {
            files.push_back({entry->path(), writer, false});
        } else if (const pid_t writer = WriterOf(entryName, name, CopyEnd)) {
            files.push_back({entry->path(), writer, true});
        }
    }
}

// Beside the file and, where it exists (`status`), in the private folder.
std::vector<WriterFile> WriterFiles(const std::string& target,
                                    const std::optional<struct stat>& status) {
    std::vector<WriterFile> files;
    AddWriterFiles(target, files);
    if (status) {
        if (const std::string base = PrivateBase(target, *status); !base.empty()) {
            AddWriterFiles(base, files);
        }
    }
    return files;
}

// A killed writer's copy holds the last whole content of a file that may now
// be half written: it goes back into the file before anything else happens.
// The copy of a file that is gone backs up nothing.
void PutBack(const std::string& target, const FileHandle& copy, const std::string& copyName) {
    if (::access(target.c_str(), F_OK) != 0) {
        Remove(copyName);
        return;
    }
    const std::string bytes = ReadAll(copy, copyName);
    struct stat status {};
    const FileHandle file = OpenInPlace(target, status);
    std::size_t written = 0;
    if (!Overwrite(file, bytes, bytes.size(), written)) {
        Fail(Step::Write, target);
    }
    Remove(copyName);
}

// A copy is locked from the moment it has its name, so an unlocked copy of
// this process is one a failed write had to keep.
void CleanUpAfterKilledWriters(const std::string& target,
                               const std::optional<struct stat>& status) {
    for (const WriterFile& file : WriterFiles(target, status)) {
        if (!Gone(file.Writer) && !(file.Copy && file.Writer == ::getpid())) {
            continue;
        }
        if (const auto handle = Unlocked(file.Path)) {
            if (file.Copy) {
                PutBack(target, *handle, file.Path.string());
            } else {
                ::unlink(file.Path.c_str());
            }
        }
    }
}

// While a writer's copy of the file is there, the file may be half written
// and the copy is whole.
FileHandle OpenCopyOf(const std::string& path) {
    std::string target;
    try {
        target = LinkTarget(path);
    } catch (const EAtomicFileError&) {
        return FileHandle(-1);
    }
    for (const WriterFile& file : WriterFiles(target, StatusOf(target))) {
        if (file.Copy) {
            FileHandle copy(::open(file.Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            if (copy.IsOpen()) {
                return copy;
            }
        }
    }
    return FileHandle(-1);
}

// A new, locked file "<base>.~<pid>.<n>.tmp".
FileHandle CreateTemporary(const std::string& base, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 1;; ++attempt) {
        name = base + std::string(TemporaryMark) + std::to_string(::getpid()) + "." +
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

// Gives a new file the owner, group and mode of `of`: 0, or the errno of the
// step that failed. The owner goes first, as a change of owner clears the
// set-user-ID bit.
int TakeIdentity(const FileHandle& file, const struct stat& of) {
    if (::fchown(file.Get(), of.st_uid, of.st_gid) != 0 ||
        ::fchmod(file.Get(), of.st_mode & Permissions) != 0) {
        return errno;
    }
    return 0;
}

// PrivateBase, its folder made where it is missing: only its user may enter it.
std::string MadePrivateBase(const std::string& target, const struct stat& status) {
    const std::string base = PrivateBase(target, status);
    if (base.empty()) {
        Fail(Step::Create, "~/.local/state/LsIDETools", ENOENT);
    }
    const fs::path folder = FolderOf(base);
    std::error_code existing;
    fs::create_directories(folder.parent_path(), existing);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail(Step::Create, folder.string());
    }
    return base;
}

// The content a file had before it is written in place, synced under the name
// "<name>.~<pid>.<n>.bak" before the file changes, and locked while its
// writer lives. Beside the file with the file's owner, group and mode where
// the folder allows (only the writer may read a copy that cannot have the
// file's owner), else in the user's private folder after PrivateBase.
struct Copy {
    FileHandle Handle;
    std::string Name;
};

Copy MakeCopy(const std::string& target, const struct stat& status, std::string_view bytes) {
    const bool beside = Writable(FolderOf(target));
    std::string temporary;
    FileHandle file =
        beside ? CreateTemporary(target, status.st_mode & Permissions, temporary)
               : CreateTemporary(MadePrivateBase(target, status), S_IRUSR | S_IWUSR, temporary);
    try {
        if (beside && TakeIdentity(file, status) != 0) {
            ::fchmod(file.Get(), status.st_mode & S_IRWXU);
        }
        std::size_t written = 0;
        if (!Overwrite(file, bytes, bytes.size(), written)) {
            Fail(Step::Write, temporary);
        }
        std::string name = temporary.substr(0, temporary.size() - TemporaryEnd.size());
        name += CopyEnd;
        if (::rename(temporary.c_str(), name.c_str()) != 0) {
            Fail(Step::Create, name);
        }
        SyncFolder(name);
        return {std::move(file), std::move(name)};
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

// A rename would break the file: its other hard links would keep the old
// content, or its folder may not be written while the file may.
bool MustWriteInPlace(const std::string& target, const struct stat& status) {
    return status.st_nlink > 1 || (!Writable(FolderOf(target)) && Writable(target));
}

void WriteInPlace(const std::string& target, std::string_view bytes) {
    struct stat status {};
    FileHandle file = OpenInPlace(target, status);
    const std::string old = ReadAll(file, target);
    const Copy copy = MakeCopy(target, status, old);
    std::size_t written = 0;
    if (!Overwrite(file, bytes, bytes.size(), written)) {
        const int error = errno;
        // Only the start that was written has changed. Should putting it
        // back fail too, the copy keeps the old content.
        std::size_t restored = 0;
        if (Overwrite(file, std::string_view(old).substr(0, written), old.size(), restored)) {
            Remove(copy.Name);
        }
        Fail(Step::Write, target, error);
    }
    if (!file.Close()) {
        Fail(Step::Write, target);
    }
    Remove(copy.Name);
}

// False, with nothing changed, when the new file cannot have the owner and
// group of the one it replaces.
bool ReplaceByRename(const std::string& target, std::string_view bytes,
                     const std::optional<struct stat>& existing, mode_t newFileMode) {
    std::string temporary;
    // Never wider than the file, not even before its mode is set.
    FileHandle file = CreateTemporary(
        target, existing ? existing->st_mode & Permissions : newFileMode, temporary);
    try {
        if (existing) {
            const int error = TakeIdentity(file, *existing);
            if (error == EPERM) {
                ::unlink(temporary.c_str());
                return false;
            }
            if (error != 0) {
                Fail(Step::Create, temporary, error);
            }
        }
        std::size_t written = 0;
        if (!Overwrite(file, bytes, bytes.size(), written) || !file.Close()) {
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
    return true;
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
    FileHandle copy = OpenCopyOf(path);
    // Without waiting for a FIFO's writer.
    const FileHandle file =
        copy.IsOpen() ? std::move(copy)
                      : FileHandle(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        Fail(Step::Read, path);
    }
    return ReadAll(file, path);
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
    const std::optional<struct stat> existing = Existing(target);
    CleanUpAfterKilledWriters(target, existing);
    if ((existing && MustWriteInPlace(target, *existing)) ||
        !ReplaceByRename(target, bytes, existing, newFileMode)) {
        WriteInPlace(target, bytes);
    }
}

}  // namespace AtomicFile
