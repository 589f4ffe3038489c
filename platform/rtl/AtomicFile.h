#pragma once
// Files that are only ever replaced whole: a reader sees one complete version,
// and a crash or a kill during a write leaves the old file or the new one.
// Paths are file system (UTF-8) paths.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

namespace AtomicFile {

enum class Step { Read, Create, Write, Replace, Lock };

// "read", "create", "write", "replace" or "lock".
const char* StepName(Step step);

}  // namespace AtomicFile

// What failed and the system's reason (errno), so that each caller words its
// own message. Path() is the file the step failed on: the temporary file for
// Create and Write, the replaced file for Replace.
class LS_EXPORT EAtomicFileError : public EOSError {
public:
    EAtomicFileError(AtomicFile::Step step, std::string path, int error);
    AtomicFile::Step FailedStep() const { return FStep; }
    const std::string& Path() const { return FPath; }
    int Error() const { return FError; }

private:
    AtomicFile::Step FStep;
    std::string FPath;
    int FError;
};

namespace AtomicFile {

// The file at the end of a chain of links, which a write replaces so that the
// links stay (for a dangling link, the file it names); `path` itself when it
// is no link. Throws EAtomicFileError (Step::Create, ELOOP) on a loop.
std::string LinkTarget(const std::string& path);

// The whole file. Throws EAtomicFileError (Step::Read).
std::string Read(const std::string& path);

// Writes `bytes` to a new temporary file "<name>.~<pid>.<n>.tmp" beside the
// file, syncs it and renames it over the file. When `path` is a symbolic
// link, the file it finally points to is replaced and the link stays. The
// replaced file's permissions carry over; a new file gets `newFileMode` less
// the umask. Temporary files that killed writers left beside the file are
// removed first. Throws EAtomicFileError; the file is then as it was.
void Write(const std::string& path, std::string_view bytes, mode_t newFileMode);

}  // namespace AtomicFile
