#pragma once
// Files that are only ever written whole: a crash or a kill during a write
// leaves the old content or the new one, never only a mix of both, and the
// file stays the same file. Paths are file system (UTF-8) paths.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

namespace AtomicFile {

enum class Step { Read, Create, Write, Replace, Lock };

// "read", "create", "write", "replace" or "lock".
const char* StepName(Step step);

}  // namespace AtomicFile

// What failed and why, so that each caller words its own message. Path() is the file the step
// failed on: the temporary file or the copy for Create and Write (for Create, also the private
// folder of copies), the file itself for Replace and, when it is written in place, for Write and
// Lock.
class LS_EXPORT EAtomicFileError : public EOSError {
public:
    // `reason` empty: the system's text for `error`.
    EAtomicFileError(AtomicFile::Step step, std::string path, int error, std::string reason = {});
    AtomicFile::Step FailedStep() const { return FStep; }
    const std::string& Path() const { return FPath; }
    // The system's reason (errno).
    int Error() const { return FError; }
    // The reason in words: the system's, or what the file is where it is no
    // regular file (FileKind::NotAFile), which EINVAL does not say.
    const std::string& Reason() const { return FReason; }

private:
    AtomicFile::Step FStep;
    std::string FPath;
    int FError;
    std::string FReason;
};

namespace AtomicFile {

// The file at the end of a chain of links, which a write replaces so that the
// links stay (for a dangling link, the file it names); `path` itself when it
// is no link. Throws EAtomicFileError (Step::Create, ELOOP) on a loop.
std::string LinkTarget(const std::string& path);

// The whole file. While there is a copy that a writer made before writing
// the file in place, the copy is read: the file may be half written. A
// FIFO without a writer reads as empty instead of waiting. Throws
// EAtomicFileError (Step::Read).
std::string Read(const std::string& path);

// Makes `bytes` the content of the file and keeps what makes it that file:
// its owner, group and mode, its hard links and the symbolic links to it
// (when `path` is a link, the file it finally points to is written; for a
// dangling link, the file it names). A new file gets `newFileMode` less the
// umask. Only a regular file is replaced: anything else (a folder, a FIFO, a
// device, a socket) is refused with Step::Replace (EISDIR for a folder, else
// EINVAL with Reason() saying what it is) before it is opened.
//
// The bytes go to a new temporary file "<name>.~<pid>.<n>.tmp" beside the
// file, created with the file's mode (less the umask, so never wider), given
// its owner, group and exact mode, synced and renamed over the file. Where a
// rename would break the file, it is written in place instead: when it has
// more than one hard link, when its folder may not be written but the file
// may, or when the temporary file cannot have the file's owner (a user who
// may write another's file). Then a synced copy of the old content comes
// first: "<name>.~<pid>.<n>.bak" beside the file, with its owner, group and
// mode, where the folder may be written, else
// "<name>.<device>.<inode>.~<pid>.<n>.bak", mode 0600, in the user's
// $XDG_STATE_HOME/LsIDETools (default ~/.local/state). The file is
// overwritten, cut to length and synced, and the copy removed; meanwhile
// Read gives the copy (a private copy only to its user). A writer killed on
// the way leaves the copy.
//
// What killed writers left, beside the file or in the user's private folder,
// is dealt with first: temporary files are removed, and a copy is put back
// into the file, then removed.
// Throws EAtomicFileError; the file is then as it was, or, when even putting
// the old content back failed, that content is in the copy.
void Write(const std::string& path, std::string_view bytes, mode_t newFileMode);

}  // namespace AtomicFile
