// What counts as a file its user protects against writes. The tests run as
// root too, whom the permission bits do not stop: the mode bits decide.

#include "platform/rtl/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <ostream>

#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

struct ModeCase {
    const char* Name;
    mode_t Mode;
    bool ReadOnly;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReadOnlyFileTest : public testing::TestWithParam<ModeCase> {
protected:
    ReadOnlyFileTest() {
        TemporaryFolder::Put(File, "kept");
        fs::permissions(File, fs::perms(GetParam().Mode));
    }

    TemporaryFolder Folder;
    const std::string File = Folder.File("HKCU.reg");
};

TEST_P(ReadOnlyFileTest, TheModeBitsDecide) {
    EXPECT_EQ(ReadOnlyFile::Is(File), GetParam().ReadOnly);
}

// A link is as writable as the file it ends at.
TEST_P(ReadOnlyFileTest, ALinkCountsAsItsFile) {
    const std::string link = Folder.File("link");
    fs::create_symlink(File, link);
    EXPECT_EQ(ReadOnlyFile::Is(link), GetParam().ReadOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReadOnlyFileTest,
    testing::Values(ModeCase{"ReadableByAll", 0444, true}, ModeCase{"OwnerReadOnly", 0400, true},
                    ModeCase{"ExecutableWithoutWrite", 0555, true},
                    ModeCase{"NoPermissionAtAll", 0, true}, ModeCase{"OwnerWrites", 0644, false},
                    ModeCase{"OwnerWritesOnly", 0200, false}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.Name; });

// A file that is not there yet protects nothing, nor does a dangling link.
TEST(ReadOnlyFileMissingTest, IsNotReadOnly) {
    TemporaryFolder folder;
    EXPECT_FALSE(ReadOnlyFile::Is(folder.File("missing")));
    fs::create_symlink(folder.File("missing"), folder.File("dangling"));
    EXPECT_FALSE(ReadOnlyFile::Is(folder.File("dangling")));
}

}  // namespace
