#pragma once
// The files the editor opens and saves. Only regular files open: a device,
// a FIFO or a socket is refused before it is opened (a FIFO would block),
// and so is a file too large to edit. File names are ANSI (GBK).

#include "platform/rtl/FileStamp.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SourceFile {

// Larger files are refused with their size.
constexpr std::int64_t SizeLimit = std::int64_t{256} * 1024 * 1024;

struct TContents {
    std::string Bytes;
    // The version of the file the bytes are.
    FileStamp Stamp;
};

// Raises EFOpenError naming the file and the reason.
TContents Read(const std::string& fileName);

// Replaces the file whole (FileBytes::Replace) and returns the stamp of
// what it wrote. Raises EFCreateError.
FileStamp Write(const std::string& fileName, std::string_view bytes);

// The file's present version; the empty stamp when it is gone.
FileStamp Stamp(const std::string& fileName);

}  // namespace SourceFile
