#pragma once
// Files that are no files to read or write whole: a folder, a FIFO that would
// block, a device that reads without end or takes the bytes, a socket.

#include <sys/types.h>

#include <string>

namespace FileKind {

// Why a file of this kind is no file, in words for the user ("It is a FIFO
// (a named pipe), not a file"; a folder's is the system's "Is a directory");
// empty for a regular file.
std::string NotAFile(mode_t mode);

}  // namespace FileKind
