#pragma once
// Where the running program lives: the IDE's own folder holds the external
// tools configuration, the installer's folder holds the add-in libraries.

#include <string>

namespace ModulePath {

// Full ANSI path of the running executable.
std::string ExeName();
// Its folder, with the trailing "/".
std::string ExeFolder();

}  // namespace ModulePath
