#pragma once
// Whole-file reads and writes for the configuration document. File names are
// ANSI (GBK) and reach the file system as UTF-8.

#include <string>
#include <string_view>

namespace FileBytes {

// Raises EFOpenError with the system's reason when the file cannot be read.
std::string Read(const std::string& fileName);

// Writes bytes to a temporary file beside fileName, flushes it to disk and
// renames it over fileName: afterwards the file is the old one or the new one,
// never a half-written mix. A link stays and its file gets the bytes. Raises
// EFCreateError with the system's reason.
void Replace(const std::string& fileName, std::string_view bytes);

}  // namespace FileBytes
