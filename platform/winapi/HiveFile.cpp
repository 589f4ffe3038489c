#include "platform/winapi/HiveFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/winapi/CodePage.h"
#include "platform/rtl/FileHandle.h"
#include "platform/winapi/RegText.h"

namespace HiveFile {

namespace {

std::string Ansi(const std::string& path) {
    return CodePage::Utf8ToAnsi(path);
}

[[noreturn]] void FailWrite(const char* what, const std::string& path) {
    throw EHiveWriteError(
        SysUtils::Format("Cannot %s '%s': %s", what, Ansi(path).c_str(), std::strerror(errno)));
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

[[noreturn]] void FailRead(const std::string& path) {
    throw ERegistryException(SysUtils::Format("Cannot read registry file '%s': %s",
                                              Ansi(path).c_str(), std::strerror(errno)));
}

RegHive::Key ReadUnlocked(const std::string& path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        FailRead(path);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return RegText::Parse(text, Ansi(path));
        } else if (errno != EINTR) {
            FailRead(path);
        }
    }
}

void WriteAll(const FileHandle& file, const std::string& text, const std::string& path) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(file.Get(), text.data() + done, text.size() - done);
        if (put < 0 && errno != EINTR) {
            FailWrite("write", path);
        }
        done += put > 0 ? static_cast<std::size_t>(put) : 0;
    }
}

// Only one writer holds the lock, so a fixed temporary name is safe, and what
// a killed writer left behind is simply overwritten by the next one.
void Store(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        FailWrite("create", temporary);
    }
    try {
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0) {
            ::fchmod(file.Get(), old.st_mode & 07777);
        }
        WriteAll(file, text, temporary);
        if (::fsync(file.Get()) != 0 || !file.Close()) {
            FailWrite("write", temporary);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            FailWrite("replace", path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Makes the rename itself durable; the new hive is in place either way.
    FileHandle folder(::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) {
        ::fsync(folder.Get());
    }
}

}  // namespace

std::string DefaultPath() {
    const char* registry = std::getenv("LS_REGISTRY");
    if (registry != nullptr && *registry != '\0') {
        return registry;
    }
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : "";
        }
        config = std::string(home) + "/.config";
    }
    return config + "/LsIDETools/HKCU.reg";
}

RegHive::Key Read(const std::string& path) {
    // Writers rename a complete file into place, so the lock only orders this
    // read after a change in progress; without it (no writer has run yet, or
    // the lock cannot be had) the file as it is is still a whole hive.
    FileHandle lock(::open((path + ".lock").c_str(), O_RDONLY | O_CLOEXEC));
    if (lock.IsOpen()) {
        Lock(lock, LOCK_SH);
    }
    return ReadUnlocked(path);
}

void Change(const std::string& path, const std::function<bool(RegHive::Key&)>& change) {
    MakeFolders(Folder(path));
    const std::string lockPath = path + ".lock";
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
