/*
 * Checks how the XDG base folders are worked out from the environment. Parameterised tests set the
 * variables through ScopedEnv, call DataDirs or ConfigFolder, and compare the result with the
 * case's expected paths. Relative values are ignored in both, but a missing HOME is treated
 * differently: the data list simply loses its home entry, while the config folder falls back to
 * the user's account.
 */
#include "platform/winapi/XdgDirs.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// nullptr: the variable is unset.
struct DirsCase {
    const char* name;
    const char* dataHome;
    const char* home;
    const char* dataDirs;
    std::vector<std::string> expected;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const DirsCase& c, std::ostream* os) {
    *os << c.name;
}

// In "rel:/a::b/c:/b" the entries are "rel", "/a", "", "b/c" and "/b"; the relative ones and the
// empty one go, which leaves "/a" and "/b" in their order. The home folder comes first, ahead of
// the XDG_DATA_DIRS entries.
const DirsCase DirsCases[] = {
    {"Defaults",
     nullptr,
     "/home/u",
     nullptr,
     {"/home/u/.local/share", "/usr/local/share", "/usr/share"}},
    {"EmptyMeansDefault",
     "",
     "/home/u",
     "",
     {"/home/u/.local/share", "/usr/local/share", "/usr/share"}},
    {"Set", "/data/home", "/home/u", "/a:/b", {"/data/home", "/a", "/b"}},
    {"RelativeEntriesDropped",
     "/data/home",
     "/home/u",
     "rel:/a::b/c:/b",
     {"/data/home", "/a", "/b"}},
    {"RelativeHomeCountsAsUnset", "data", "/home/u", "/a", {"/home/u/.local/share", "/a"}},
    {"NoHomeAtAll", nullptr, nullptr, "/a", {"/a"}},
};

class XdgDirsTest : public testing::TestWithParam<DirsCase> {};

TEST_P(XdgDirsTest, ListsDataFoldersMostImportantFirst) {
    // The three variables are set or unset in each case, so the values of the machine running the
    // test do not reach the result. The objects are named to keep them alive until DataDirs has
    // returned.
    const ScopedEnv dataHome("XDG_DATA_HOME", GetParam().dataHome);
    const ScopedEnv home("HOME", GetParam().home);
    const ScopedEnv dataDirs("XDG_DATA_DIRS", GetParam().dataDirs);
    EXPECT_EQ(XdgDirs::DataDirs(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, XdgDirsTest, testing::ValuesIn(DirsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConfigCase {
    const char* name;
    const char* configHome;
    const char* home;
    std::string expected;  // "~" for the home folder of the user's account
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.name;
}

class XdgConfigFolderTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(XdgConfigFolderTest, IsTheSettingsFolderInTheConfigHome) {
    const ScopedEnv configHome("XDG_CONFIG_HOME", GetParam().configHome);
    const ScopedEnv home("HOME", GetParam().home);
    std::string expected = GetParam().expected;
    // With an account folder of "/home/u", "~/.config/LsIDETools" becomes
    // "/home/u/.config/LsIDETools". The folder comes from the account database, because HOME is
    // unset in the case that uses "~".
    if (expected.starts_with("~")) {
        expected.replace(0, 1, ::getpwuid(::getuid())->pw_dir);
    }
    EXPECT_EQ(XdgDirs::ConfigFolder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, XdgConfigFolderTest,
    testing::Values(ConfigCase{"Set", "/xdg", "/home/u", "/xdg/LsIDETools"},
                    ConfigCase{"Default", nullptr, "/home/u", "/home/u/.config/LsIDETools"},
                    ConfigCase{"RelativeCountsAsUnset", "xdg", "/home/u",
                               "/home/u/.config/LsIDETools"},
                    ConfigCase{"NoHomeVariable", nullptr, nullptr, "~/.config/LsIDETools"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
