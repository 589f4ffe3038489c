/*
 * Reads and writes whole files and ties the bytes to a stamp of the file's version. Read checks
 * the name, opens it, checks the open file again and reads it through ReadAll, starting over if
 * the stamp changed meanwhile. Failures on the way end in Refuse, which throws, so the code after
 * a check can count on its having passed. Write replaces the file and then takes its stamp by
 * name.
 */
#include "host/SourceFile.h"

#include "platform/rtl/FileHandle.h"
#include "platform/rtl/FileKind.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace SourceFile {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
// A file that keeps changing while it is read is read again this often.
constexpr int kReadAttempts = 3;

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
    throw EFOpenError(
        SysUtils::Format("Cannot open file \"%s\". %s", fileName.c_str(), reason.c_str()));
}

void CheckKindAndSize(const std::string& fileName, const struct stat& status) {
    const std::string notAFile = FileKind::NotAFile(status.st_mode);
    if (!notAFile.empty()) {
        Refuse(fileName, notAFile);
    }
    if (status.st_size > SizeLimit) {
        Refuse(fileName, SysUtils::Format("It is %.1f MB; files over %.0f MB are not opened",
                                          static_cast<double>(status.st_size) / kMegabyte,
                                          static_cast<double>(SizeLimit) / kMegabyte));
    }
}

// At most the size limit and one byte more, so a file that grew is seen.
std::string ReadAll(const std::string& fileName, const FileHandle& file, std::int64_t expected) {
    // The spare byte leaves room for the read that finds the end: a 10-byte file gets an 11-byte
    // buffer, takes 10 and then reads 0 without growing. It also gives an empty file a buffer that
    // is not empty.
    std::string bytes(static_cast<std::size_t>(expected) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (static_cast<std::int64_t>(used) > SizeLimit) {
                break;
            }
            // Doubling stops at SizeLimit + 1, the one size at which a full buffer ends the loop
            // above.
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, SizeLimit + 1));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Refuse(fileName, std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace

TContents Read(const std::string& fileName) {
    const std::string path = CodePage::AnsiToUtf8(fileName);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        Refuse(fileName, std::strerror(errno));
    }
    CheckKindAndSize(fileName, status);
    // Not blocking, in case the name was made a FIFO since the look.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        Refuse(fileName, std::strerror(errno));
    }
    for (int attempt = 1;; ++attempt) {
        if (::fstat(file.Get(), &status) != 0) {
            Refuse(fileName, std::strerror(errno));
        }
        // The name may lead to another file since the first check; this one looks at what was
        // really opened.
        CheckKindAndSize(fileName, status);
        // A repeated attempt would otherwise start at the end of the previous read.
        if (::lseek(file.Get(), 0, SEEK_SET) != 0) {
            Refuse(fileName, std::strerror(errno));
        }
        TContents contents{ReadAll(fileName, file, status.st_size), FileStamp::Of(status)};
        if (static_cast<std::int64_t>(contents.Bytes.size()) > SizeLimit) {
            // The file grew past the limit after fstat. The length really read replaces the old
            // size, so the check raises the usual refusal.
            status.st_size = static_cast<off_t>(contents.Bytes.size());
            CheckKindAndSize(fileName, status);
        }
        struct stat after {};
        // The contents count as one version when the stamps before and after the read agree; a
        // failed fstat counts as a change. The third attempt is returned regardless, with the
        // stamp from before its read.
        if ((::fstat(file.Get(), &after) == 0 && FileStamp::Of(after) == contents.Stamp) ||
            attempt == kReadAttempts) {
            return contents;
        }
    }
}

FileStamp Write(const std::string& fileName, std::string_view bytes) {
    FileBytes::Replace(fileName, bytes);
    return Stamp(fileName);
}

FileStamp Stamp(const std::string& fileName) {
    return FileStamp::Of(CodePage::AnsiToUtf8(fileName));
}

}  // namespace SourceFile
