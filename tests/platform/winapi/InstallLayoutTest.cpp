/*
 * Lays out small folder trees and asks where libraries and settings live for a program in them. A
 * tree counts as installed when the program sits in a bin folder that has the folder
 * lib/lsidetools beside it; libraries then come from there and settings from the user's config
 * folder. Otherwise both stay in the program's own folder.
 */
#include "platform/winapi/InstallLayout.h"

#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Paths relative to a temporary root; "~" stands for $XDG_CONFIG_HOME.
struct LayoutCase {
    const char* Name;
    std::vector<std::string> Folders;
    std::vector<std::string> Files;
    // Ends in a slash, as do the folders expected back. The results are compared as plain strings,
    // so a lost slash fails the case.
    std::string ProgramFolder;
    bool Installed;
    std::string LibraryFolder;
    std::string SettingsFolder;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

class InstallLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(InstallLayoutTest, TellsAnInstalledTreeFromABuildByTheFoldersBesideTheProgram) {
    const TemporaryFolder root;
    const std::string at = root.Path().string() + "/";
    // Fixed, so that the settings paths expected do not depend on who runs the tests.
    const ScopedEnv configHome("XDG_CONFIG_HOME", "/home/u/config");
    // Folders come before files: LibraryFolderIsAFile puts the file lsidetools into usr/lib, which
    // has to exist by then.
    for (const std::string& folder : GetParam().Folders) {
        std::filesystem::create_directories(at + folder);
    }
    for (const std::string& file : GetParam().Files) {
        TemporaryFolder::Put(at + file, "ELF");
    }
    // Turns ~/LsIDETools/ into /home/u/config/LsIDETools/, while build/bin/ gets the temporary
    // root in front.
    const auto expanded = [&](const std::string& path) {
        return path.starts_with("~") ? "/home/u/config" + path.substr(1) : at + path;
    };
    const std::string program = at + GetParam().ProgramFolder;

    EXPECT_EQ(InstallLayout::IsInstalled(program), GetParam().Installed);
    EXPECT_EQ(InstallLayout::LibraryFolder(program), expanded(GetParam().LibraryFolder));
    EXPECT_EQ(InstallLayout::SettingsFolder(program), expanded(GetParam().SettingsFolder));
}

// The last three rows each miss one condition: the folder in lib has another name, lsidetools is a
// file, or the program lies in tools instead of bin. UnpackedAnywhere shows that the prefix need
// not be usr.
INSTANTIATE_TEST_SUITE_P(
    Trees, InstallLayoutTest,
    testing::Values(
        LayoutCase{"Build", {"build/bin"}, {}, "build/bin/", false, "build/bin/", "build/bin/"},
        LayoutCase{"Installed",
                   {"usr/bin", "usr/lib/lsidetools"},
                   {},
                   "usr/bin/",
                   true,
                   "usr/lib/lsidetools/",
                   "~/LsIDETools/"},
        LayoutCase{"UnpackedAnywhere",
                   {"x/opt/ls/bin", "x/opt/ls/lib/lsidetools"},
                   {},
                   "x/opt/ls/bin/",
                   true,
                   "x/opt/ls/lib/lsidetools/",
                   "~/LsIDETools/"},
        LayoutCase{"BinWithoutTheLibraries",
                   {"usr/bin", "usr/lib/other"},
                   {},
                   "usr/bin/",
                   false,
                   "usr/bin/",
                   "usr/bin/"},
        LayoutCase{"LibraryFolderIsAFile",
                   {"usr/bin", "usr/lib"},
                   {"usr/lib/lsidetools"},
                   "usr/bin/",
                   false,
                   "usr/bin/",
                   "usr/bin/"},
        LayoutCase{"ProgramNotInABin",
                   {"opt/tools", "opt/lib/lsidetools"},
                   {},
                   "opt/tools/",
                   false,
                   "opt/tools/",
                   "opt/tools/"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.Name; });

}  // namespace
