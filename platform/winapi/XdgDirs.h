#pragma once
// The XDG base folders where installed applications and icon themes live.

#include <string>
#include <vector>

namespace XdgDirs {

// $XDG_DATA_HOME (default ~/.local/share), then each folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share), most important
// first; relative entries are ignored, as the base directory rules say.
std::vector<std::string> DataDirs();

}  // namespace XdgDirs
