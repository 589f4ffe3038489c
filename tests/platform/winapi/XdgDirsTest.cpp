#include "platform/winapi/XdgDirs.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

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
    const ScopedEnv dataHome("XDG_DATA_HOME", GetParam().dataHome);
    const ScopedEnv home("HOME", GetParam().home);
    const ScopedEnv dataDirs("XDG_DATA_DIRS", GetParam().dataDirs);
    EXPECT_EQ(XdgDirs::DataDirs(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, XdgDirsTest, testing::ValuesIn(DirsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
