#pragma once
// Configurations of external tools as the add-in writes them, with GBK
// names, paths and shortcut texts, for the benchmarks of this folder.

#include <string>

namespace ConfigFiles {

// The bytes of a configuration holding toolCount tools.
std::string Text(int toolCount);

// A file with that text, written once per run into a temporary folder; the
// path is ASCII, so it serves as an ANSI file name too.
const std::string& Path(int toolCount);

}  // namespace ConfigFiles
