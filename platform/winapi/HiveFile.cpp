#include "platform/winapi/HiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/FileHandle.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/RegText.h"
#include "platform/winapi/XdgDirs.h"

namespace HiveFile {

namespace {

std::string Ansi(const std::string& path) {
    return CodePage::Utf8ToAnsi(path);
}

[[noreturn]] void FailWrite(const char* what, const std::string& path, int error = errno) {
    throw EHiveWriteError(
        SysUtils::Format("Cannot %s '%s': %s", what, Ansi(path).c_str(), std::strerror(error)));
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
            FailWrite("create folder", part);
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

// Every name of the hive takes the same lock: the one beside the file its
// links end at, so writers through a link and through the file exclude each
// other. A link loop keeps the given name; reading or writing then fails.
std::string LockPath(const std::string& path) {
    try {
        return AtomicFile::LinkTarget(path) + ".lock";
    } catch (const EAtomicFileError&) {
        return path + ".lock";
    }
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
                                                  Ansi(path).c_str(),
                                                  std::strerror(error.Error())));
    }
    return RegText::Parse(text, Ansi(path));
}

void Store(const std::string& path, const std::string& text) {
    try {
        // Private like the rest of the user's configuration.
        AtomicFile::Write(path, text, 0600);
    } catch (const EAtomicFileError& error) {
        FailWrite(AtomicFile::StepName(error.FailedStep()), error.Path(), error.Error());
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

RegHive::Key Read(const std::string& path) {
    // Writers rename a complete file into place, so the lock only orders this
    // read after a change in progress; without it (no writer has run yet, or
    // the lock cannot be had) the file as it is is still a whole hive.
    FileHandle lock(::open(LockPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (lock.IsOpen()) {
        Lock(lock, LOCK_SH);
    }
    return ReadUnlocked(path);
}

void Change(const std::string& path, const std::function<bool(RegHive::Key&)>& change) {
    MakeFolders(Folder(path));
    const std::string lockPath = LockPath(path);
    FileHandle lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.IsOpen()) {
        FailWrite("create", lockPath);
    }
    if (!Lock(lock, LOCK_EX)) {
        FailWrite("lock", lockPath);
    }
    RegHive::Key hive = ReadUnlocked(path);
    if (change(hive)) {
        Store(path, RegText::Format(hive));
    }
}

}  // namespace HiveFile
