/*
 * Reads and replaces whole files through AtomicFile and turns its errors into open and create
 * exceptions. The disk gets the UTF-8 path, while messages keep the ANSI name the caller passed. A
 * failed write is reported against the folder or the file, depending on the step that failed.
 */
#include "platform/xml/FileBytes.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ReadOnlyFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"

namespace {

// Marked noreturn, as Read ends in a catch block that has no value to return.
[[noreturn]] void RaiseOpenError(const std::string& fileName, const EAtomicFileError& error) {
    throw EFOpenError(
        SysUtils::Format("Cannot open file \"%s\". %s", fileName.c_str(), error.Reason().c_str()));
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, const EAtomicFileError& error) {
    throw EFCreateError(SysUtils::Format("Cannot create file \"%s\". %s", fileName.c_str(),
                                         error.Reason().c_str()));
}

[[noreturn]] void RaiseFolderError(const std::string& fileName, const EAtomicFileError& error) {
    const std::string folder = SysUtils::ExtractFilePath(fileName);
    throw EFCreateError(
        SysUtils::Format("Cannot create a file in the folder \"%s\" to save \"%s\". %s",
                         folder.c_str(), fileName.c_str(), error.Reason().c_str()));
}

}  // namespace

namespace FileBytes {

std::string Read(const std::string& fileName) {
    try {
        return AtomicFile::Read(CodePage::AnsiToUtf8(fileName));
    } catch (const EAtomicFileError& error) {
        RaiseOpenError(fileName, error);
    }
}

void Replace(const std::string& fileName, std::string_view bytes) {
    const std::string path = CodePage::AnsiToUtf8(fileName);
    // Checked first because a rename needs write permission on the folder, not on the file it
    // replaces: without this test a read-only file could be overwritten with no error.
    if (ReadOnlyFile::Is(path)) {
        throw EFCreateError(ReadOnlyFile::Refusal(fileName));
    }
    try {
        // Created with the usual permissions: the umask applies.
        AtomicFile::Write(path, bytes, 0666);
    } catch (const EAtomicFileError& error) {
        // The new version is made beside the file: its folder decides.
        if (error.FailedStep() == AtomicFile::Step::Create) {
            RaiseFolderError(fileName, error);
        }
        RaiseCreateError(fileName, error);
    }
}

}  // namespace FileBytes
