#pragma once
// A file without write permission is its user's protection against changes:
// writers that replace whole files refuse it, also when they run as root,
// whom the permission bits do not stop. Paths are file system (UTF-8) paths.

#include <string>

namespace ReadOnlyFile {

// The file exists (links followed) and no one may write it, or the user may
// not.
bool Is(const std::string& path);

// Why a write was refused: "Cannot create file "<name>". The file is
// read-only", `name` as the caller shows it.
std::string Refusal(const std::string& name);

}  // namespace ReadOnlyFile
