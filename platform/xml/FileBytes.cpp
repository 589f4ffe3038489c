#include "platform/xml/FileBytes.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"

#include <cstring>

namespace {

[[noreturn]] void RaiseOpenError(const std::string& fileName, int error) {
    throw EFOpenError(
        SysUtils::Format("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(error)));
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, int error) {
    throw EFCreateError(
        SysUtils::Format("Cannot create file \"%s\". %s", fileName.c_str(), std::strerror(error)));
}

}  // namespace

namespace FileBytes {

std::string Read(const std::string& fileName) {
    try {
        return AtomicFile::Read(CodePage::AnsiToUtf8(fileName));
    } catch (const EAtomicFileError& error) {
        RaiseOpenError(fileName, error.Error());
    }
}

void Replace(const std::string& fileName, std::string_view bytes) {
    try {
        // Created with the usual permissions: the umask applies.
        AtomicFile::Write(CodePage::AnsiToUtf8(fileName), bytes, 0666);
    } catch (const EAtomicFileError& error) {
        RaiseCreateError(fileName, error.Error());
    }
}

}  // namespace FileBytes
