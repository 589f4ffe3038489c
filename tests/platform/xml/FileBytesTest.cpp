/*
 * Checks reading and replacing whole files through FileBytes. Replace must end in one of two
 * states: the new content in place with the old permissions, or an exception with the old file
 * untouched and no temporary left beside it. Tests therefore look at the content, the error text
 * and the number of entries in the folder. ToolsFileSaver plugs the same functions into a shared
 * typed suite, and FileErrorTest supplies a small fixed tree for the failing targets of both Read
 * and Replace.
 */
#include "platform/xml/FileBytes.h"

#include "platform/rtl/SysUtils.h"
#include "support/FileSizeLimit.h"
#include "support/RaisedMessage.h"
#include "support/ReplacedFileTests.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <ostream>

// Outside the anonymous namespace, so that test names show the saver plainly.
struct ToolsFileSaver {
    using Error = EFCreateError;
    static inline const std::vector<std::string> Companions;
    // The marker is the whole content of the file, so Load gives back exactly what Save was given.
    static void Save(const std::string& path, const std::string& marker) {
        FileBytes::Replace(path, marker);
    }
    static std::string Load(const std::string& path) { return FileBytes::Read(path); }
    // The file may be writable; its folder is named, where the new version
    // could not be made.
    static testing::Matcher<std::string> CreateFailure(const std::string& path, int error) {
        // Keeps the closing slash: "/tmp/x/a.cfg" gives "/tmp/x/". Without a slash rfind returns
        // npos, and npos + 1 wraps to 0, so the folder is empty.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        return testing::Eq("Cannot create a file in the folder \"" + folder + "\" to save \"" +
                           path + "\". " + std::strerror(error));
    }
};

// Runs the shared replacement tests with ToolsFileSaver as their type.
INSTANTIATE_TYPED_TEST_SUITE_P(FileBytes, ReplacedFileTest, ToolsFileSaver);

namespace {

// Counts direct entries, hidden ones included, but not what lies in subfolders. A temporary file
// left by a save would raise the number.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

TEST(FileBytesTest, ReplaceCreatesAndRewritesWholeFiles) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    // The literal has 19 characters, so a length of 20 takes in its closing null as well. The
    // content thus has a null byte in the middle and one at the end, and both must survive; the
    // length has to be given, since a plain literal would stop after "first".
    FileBytes::Replace(file, std::string("first\0long content\n", 20));
    EXPECT_EQ(std::string("first\0long content\n", 20), FileBytes::Read(file));
    FileBytes::Replace(file, "second");
    // Read back without FileBytes::Read, so that an error shared by Read and Replace cannot hide.
    EXPECT_EQ("second", TemporaryFolder::Contents(file));
    // Empty content leaves an empty file; it neither fails nor removes the file.
    FileBytes::Replace(file, "");
    EXPECT_EQ("", FileBytes::Read(file));
    EXPECT_EQ(1u, EntriesIn(folder.Path()));
}

TEST(FileBytesTest, ReplaceKeepsTheFilesPermissions) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    TemporaryFolder::Put(file, "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so
    // permissions that were really kept can be told from fresh defaults.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    FileBytes::Replace(file, "new");
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read,
              std::filesystem::status(file).permissions());
}

TEST(FileBytesTest, ReplaceThroughALinkRewritesTheLinkedFile) {
    TemporaryFolder folder;
    TemporaryFolder::Put(folder.Path() / "real.cfg", "old");
    // The relative target is resolved from the link's own folder, not from the working directory.
    // Putting a new file at the link's path would turn the link into a plain file and leave
    // real.cfg old, which the checks below would show.
    std::filesystem::create_symlink("real.cfg", folder.Path() / "OutToolsCfg.cfg");
    FileBytes::Replace(folder.File("OutToolsCfg.cfg"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "OutToolsCfg.cfg"));
    EXPECT_EQ("new", TemporaryFolder::Contents(folder.Path() / "real.cfg"));
    EXPECT_EQ(2u, EntriesIn(folder.Path()));
}

TEST(FileBytesTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    TemporaryFolder::Put(file, "old configuration");
    EXPECT_EQ("Cannot create file \"" + file + "\". " + std::strerror(EFBIG),
              RaisedMessage<EFCreateError>([&] {
                  // 1000 bytes do not fit under a limit of 64, so the write fails part way with
                  // EFBIG. The limit is local to the lambda and ends when the exception leaves it,
                  // before the file is examined.
                  const FileSizeLimit limit(64);
                  FileBytes::Replace(file, std::string(1000, 'x'));
              }));
    EXPECT_EQ("old configuration", TemporaryFolder::Contents(file));
    EXPECT_EQ(1u, EntriesIn(folder.Path()));
}

// A folder "folder" holding "inside", and a file "plain", both holding "kept".
// A file without write permission stays, for root too.
TEST(FileBytesTest, AReadOnlyFileIsNotReplaced) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    TemporaryFolder::Put(file, "old");
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                          std::filesystem::perms::others_read;
    std::filesystem::permissions(file, readOnly);
    // Root may write whatever the permission bits say, so a refused open cannot be relied on; the
    // bits themselves have to be looked at. This is also why the reason is a fixed text and not
    // one from strerror.
    EXPECT_EQ("Cannot create file \"" + file + "\". The file is read-only",
              RaisedMessage<EFCreateError>([&] { FileBytes::Replace(file, "new"); }));
    EXPECT_EQ("old", TemporaryFolder::Contents(file));
    EXPECT_EQ(readOnly, std::filesystem::status(file).permissions());
    EXPECT_EQ(1u, EntriesIn(folder.Path()));
}

struct FileErrorCase {
    std::string Name;
    // Relative to the fixture's temporary folder; the constructor turns it into a full path.
    std::string Target;
    int Error;
    // Where the new version could not even be made, the folder is named.
    bool InFolder;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const FileErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

class FileErrorTest : public testing::TestWithParam<FileErrorCase> {
protected:
    // Folder must be declared before Target, whose initialiser uses it. The tree is the same for
    // all cases: Target may name something in it, something missing, or a path below a plain file.
    FileErrorTest() : Target(Folder.File(GetParam().Target)) {
        std::filesystem::create_directory(Folder.Path() / "folder");
        TemporaryFolder::Put(Folder.Path() / "folder" / "inside", "kept");
        TemporaryFolder::Put(Folder.Path() / "plain", "kept");
    }

    std::string Reason(const char* start) const {
        // The parentheses build a std::string first; start + "\"" would try to add two pointers
        // and not compile.
        return start + ("\"" + Target + "\". ") + std::strerror(GetParam().Error);
    }
    std::string CreateReason() const {
        if (!GetParam().InFolder) {
            return Reason("Cannot create file ");
        }
        // For the target "missing/x.cfg" the message names the folder up to and including
        // "missing/", then the full path.
        const std::string folder = Target.substr(0, Target.rfind('/') + 1);
        return "Cannot create a file in the folder \"" + folder + "\" to save \"" + Target +
               "\". " + std::strerror(GetParam().Error);
    }

    void ExpectNothingChanged() const {
        EXPECT_EQ("kept", TemporaryFolder::Contents(Folder.Path() / "folder" / "inside"));
        EXPECT_EQ("kept", TemporaryFolder::Contents(Folder.Path() / "plain"));
        // The two entries are "folder" and "plain". A target that was created after all, or a
        // temporary, would make three.
        EXPECT_EQ(2u, EntriesIn(Folder.Path()));
        EXPECT_EQ(1u, EntriesIn(Folder.Path() / "folder"));
    }

    TemporaryFolder Folder;
    std::string Target;
};

using UnwritableTest = FileErrorTest;

// UnwritableTest and UnreadableTest are two names for one fixture class, which gives each suite
// its own list of cases.
TEST_P(UnwritableTest, ReplaceRaisesTheSystemsReasonAndChangesNothing) {
    EXPECT_EQ(CreateReason(),
              RaisedMessage<EFCreateError>([&] { FileBytes::Replace(Target, "new"); }));
    ExpectNothingChanged();
}

// Opening a folder for writing gives EISDIR, a parent that does not exist ENOENT, and a parent
// that is a plain file ENOTDIR. In the last two no new file can be made at all, hence InFolder.
INSTANTIATE_TEST_SUITE_P(Targets, UnwritableTest,
                         testing::Values(FileErrorCase{"AFolder", "folder", EISDIR, false},
                                         FileErrorCase{"InAMissingFolder", "missing/x.cfg", ENOENT,
                                                       true},
                                         FileErrorCase{"BelowAFile", "plain/x.cfg", ENOTDIR, true}),
                         [](const auto& info) { return info.param.Name; });

class SpecialFileTest : public testing::TestWithParam<SpecialFile> {};

// EINVAL's words would not say what is wrong with the file.
TEST_P(SpecialFileTest, ReplaceSaysWhatTheFileIs) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "OutToolsCfg.cfg";
    // The handle is kept to the end of the test, so whatever it holds stays open while Replace
    // looks at the file.
    const FileHandle open = GetParam().Make(path);
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "only root may make a device";
    }
    EXPECT_EQ("Cannot create file \"" + path.string() + "\". " + GetParam().Reason,
              RaisedMessage<EFCreateError>([&] { FileBytes::Replace(path.string(), "new"); }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileTest, testing::ValuesIn(SpecialFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

using UnreadableTest = FileErrorTest;

TEST_P(UnreadableTest, ReadRaisesTheSystemsReason) {
    EXPECT_EQ(Reason("Cannot open file "),
              RaisedMessage<EFOpenError>([&] { FileBytes::Read(Target); }));
    // A failed read must not create the missing file either.
    ExpectNothingChanged();
}

// InFolder is left out and therefore false; Reason does not look at it.
INSTANTIATE_TEST_SUITE_P(Targets, UnreadableTest,
                         testing::Values(FileErrorCase{"Missing", "missing.cfg", ENOENT},
                                         FileErrorCase{"AFolder", "folder", EISDIR}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
