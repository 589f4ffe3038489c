#include "platform/winapi/HiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/FileHandle.h"
#include "platform/rtl/FileStamp.h"
#include "platform/rtl/ReadOnlyFile.h"
#include "platform/rtl/WriterLock.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/RegText.h"
#include "platform/winapi/XdgDirs.h"

namespace HiveFile {

namespace {

std::string Ansi(const std::string& path) {
    return CodePage::Utf8ToAnsi(path);
}

[[noreturn]] void FailWrite(const char* what, const std::string& path, const char* reason) {
    throw EHiveWriteError(SysUtils::Format("Cannot %s '%s': %s", what, Ansi(path).c_str(), reason));
}

[[noreturn]] void FailWrite(const EAtomicFileError& error) {
    FailWrite(AtomicFile::StepName(error.FailedStep()), error.Path(), error.Reason().c_str());
}

// Its user keeps the hive as it is, also from root.
void RefuseReadOnly(const std::string& path) {
    if (ReadOnlyFile::Is(path)) {
        throw EHiveReadOnlyError(ReadOnlyFile::Refusal(Ansi(path)));
    }
}

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void MakeFolders(const std::string& folder) {
    for (auto slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // Private like the rest of the user's configuration.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            FailWrite("create folder", part, std::strerror(errno));
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}

bool Lock(const FileHandle& lock, int operation) {
    while (::flock(lock.Get(), operation) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// File times tick coarsely (by milliseconds, by seconds on some file
// systems): a file changed again within one tick, and at the same size,
// could keep its identity, its inode reused by a rename. A file whose times
// are this far behind the clock has had its last tick; only then is its
// identity trusted, as git trusts an index entry.
constexpr time_t SettledSeconds = 2;

bool Settled(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.ModifiedNs / 1000000000 + SettledSeconds < now.tv_sec;
}

struct CachedHive {
    FileStamp Identity;
    std::shared_ptr<const RegHive::Key> Hive;
};

std::mutex CacheMutex;
std::optional<CachedHive> Cache;

std::shared_ptr<const RegHive::Key> Cached(const FileStamp& identity) {
    const std::lock_guard<std::mutex> guard(CacheMutex);
    return Cache && Cache->Identity == identity ? Cache->Hive : nullptr;
}

void Keep(const FileStamp& identity, std::shared_ptr<const RegHive::Key> hive) {
    const std::lock_guard<std::mutex> guard(CacheMutex);
    Cache = CachedHive{identity, std::move(hive)};
}

RegHive::Key ReadUnlocked(const std::string& path) {
    std::string text;
    try {
        text = AtomicFile::Read(path);
    } catch (const EAtomicFileError& error) {
        if (error.Error() == ENOENT || error.Error() == ENOTDIR) {
            return {};
        }
        throw ERegistryException(SysUtils::Format("Cannot read registry file '%s': %s",
                                                  Ansi(path).c_str(), error.Reason().c_str()));
    }
    return RegText::Parse(text, Ansi(path));
}

void Store(const std::string& path, const std::string& text) {
    try {
        // Private like the rest of the user's configuration.
        AtomicFile::Write(path, text, 0600);
    } catch (const EAtomicFileError& error) {
        FailWrite(error);
    }
}

}  // namespace

std::string DefaultPath() {
    const char* registry = std::getenv("LS_REGISTRY");
    if (registry != nullptr && *registry != '\0') {
        return registry;
    }
    return XdgDirs::ConfigFolder() + "/HKCU.reg";
}

std::shared_ptr<const RegHive::Key> Read(const std::string& path) {
    // Writers rename a complete file into place, so the lock only orders this
    // read after a change in progress; without it (no writer has run yet, or
    // the lock cannot be had) the file as it is is still a whole hive.
    FileHandle lock(::open(WriterLock::LockPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (lock.IsOpen()) {
        Lock(lock, LOCK_SH);
    }
    const FileStamp before = FileStamp::Of(path);
    if (before.Exists) {
        if (auto hive = Cached(before)) {
            return hive;
        }
    }
    auto hive = std::make_shared<const RegHive::Key>(ReadUnlocked(path));
    // A hand edit or an unlocking writer may replace the file while it is read.
    if (before.Exists && Settled(before) && FileStamp::Of(path) == before) {
        Keep(before, hive);
    }
    return hive;
}

void Change(const std::string& path, const std::function<bool(RegHive::Key&)>& change) {
    MakeFolders(Folder(path));
    std::optional<WriterLock> lock;
    try {
        lock.emplace(path);
    } catch (const EAtomicFileError& error) {
        // Its folder may be as protected as the hive; the hive's refusal says why.
        RefuseReadOnly(path);
        FailWrite(error);
    }
    RegHive::Key hive = ReadUnlocked(path);
    if (change(hive)) {
        RefuseReadOnly(path);
        Store(path, RegText::Format(hive));
    }
}

}  // namespace HiveFile
