#pragma once
// Where the programs find their parts and keep the user's files. A build
// keeps everything in one folder: the programs, the add-in libraries and the
// tools file beside them. An installed tree spreads them over a prefix:
// <prefix>/bin for the programs and <prefix>/lib/lsidetools for the
// libraries, and the user's files go to the user's configuration folder,
// because the programs' folder is not the user's to write. A program counts
// as installed when its folder is a "bin" with that library folder beside it.
// Paths are ANSI, folders end in "/".

#include <string>

namespace InstallLayout {

// Of a program in `programFolder` (with its trailing "/").
bool IsInstalled(const std::string& programFolder);
std::string LibraryFolder(const std::string& programFolder);
std::string SettingsFolder(const std::string& programFolder);

// Of the running program. SettingsFolder creates the user's configuration
// folder when it is missing, so the first save finds it.
std::string LibraryFolder();
std::string SettingsFolder();

}  // namespace InstallLayout
