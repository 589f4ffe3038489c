#pragma once
// The XDG base folders: where installed applications and icon themes live,
// and where the user's settings go.

#include <string>
#include <vector>

namespace XdgDirs {

// $XDG_DATA_HOME (default ~/.local/share), then each folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share), most important
// first; relative entries are ignored, as the base directory rules say.
std::vector<std::string> DataDirs();

// $XDG_CONFIG_HOME (default ~/.config; a relative value counts as unset),
// with the home folder from $HOME, else from the user's account.
std::string ConfigHome();
// The folder of the user's LsIDETools settings in it, without a trailing "/".
std::string ConfigFolder();

}  // namespace XdgDirs
