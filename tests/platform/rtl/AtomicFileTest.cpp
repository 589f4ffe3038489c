#include "platform/rtl/AtomicFile.h"

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/rtl/FileHandle.h"
#include "support/FileSizeLimit.h"
#include "support/ReplacedFileTests.h"
#include "support/TemporaryFolder.h"

// Outside the anonymous namespace, so that test names show the saver plainly.
struct AtomicFileSaver {
    using Error = EAtomicFileError;
    static inline const std::vector<std::string> Companions;
    static void Save(const std::string& path, const std::string& marker) {
        AtomicFile::Write(path, marker, 0666);
    }
    static std::string Load(const std::string& path) { return AtomicFile::Read(path); }
    static testing::Matcher<std::string> CreateFailure(const std::string& path, int error) {
        return TemporaryCreateFailure(path, error);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(AtomicFile, ReplacedFileTest, AtomicFileSaver);

namespace {

namespace fs = std::filesystem;
using AtomicFile::Step;

// A pid that no process has: a child that has ended and been waited for.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

enum class Owner { Ended, ThisProcess, Init };

struct LeftoverCase {
    const char* Name;
    const char* Entry;  // beside "tools.cfg"; %d is the owner's pid
    Owner Of;
    bool Removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.Name;
}

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {
protected:
    static pid_t Pid(Owner owner) {
        switch (owner) {
            case Owner::Ended:
                return EndedProcess();
            case Owner::ThisProcess:
                return ::getpid();
            case Owner::Init:
                return 1;
        }
        return 0;
    }

    TemporaryFolder Folder;
};

TEST_P(LeftoverTest, AWriteRemovesTheTemporaryFilesOfEndedWritersOnly) {
    const fs::path entry =
        Folder.Path() / SysUtils::Format(GetParam().Entry, static_cast<int>(Pid(GetParam().Of)));
    TemporaryFolder::Put(entry, "partial");
    AtomicFile::Write(Folder.File("tools.cfg"), "new", 0666);
    EXPECT_EQ(fs::exists(entry), !GetParam().Removed);
    EXPECT_EQ(TemporaryFolder::Contents(Folder.Path() / "tools.cfg"), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LeftoverTest,
    testing::Values(
        LeftoverCase{"OfAnEndedWriter", "tools.cfg.~%d.0.tmp", Owner::Ended, true},
        LeftoverCase{"WithALongSequence", "tools.cfg.~%d.4294967295.tmp", Owner::Ended, true},
        LeftoverCase{"OfThisProcess", "tools.cfg.~%d.7.tmp", Owner::ThisProcess, false},
        LeftoverCase{"OfAnotherLiveProcess", "tools.cfg.~%d.0.tmp", Owner::Init, false},
        LeftoverCase{"OfALongerName", "tools.cfg.bak.~%d.0.tmp", Owner::Ended, false},
        LeftoverCase{"OfANameEndingAlike", "my.tools.cfg.~%d.0.tmp", Owner::Ended, false},
        LeftoverCase{"WithoutSequence", "tools.cfg.~%d.tmp", Owner::Ended, false},
        LeftoverCase{"WithAnEmptySequence", "tools.cfg.~%d..tmp", Owner::Ended, false},
        LeftoverCase{"WithAnotherEnding", "tools.cfg.~%d.0.tmp.bak", Owner::Ended, false},
        LeftoverCase{"WithASign", "tools.cfg.~+%d.0.tmp", Owner::Ended, false},
        LeftoverCase{"WithLetters", "tools.cfg.~%dx.0.tmp", Owner::Ended, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A writer on another host or in another pid namespace: its pid means nothing
// here, but it holds the lock on its temporary file.
TEST(AtomicFileTest, ATemporaryFileWhoseLockIsHeldIsKept) {
    TemporaryFolder folder;
    const fs::path entry =
        folder.Path() / ("tools.cfg.~" + std::to_string(EndedProcess()) + ".0.tmp");
    TemporaryFolder::Put(entry, "partial");
    const FileHandle held(::open(entry.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);

    AtomicFile::Write(folder.File("tools.cfg"), "new", 0666);
    EXPECT_TRUE(fs::exists(entry));
}

TEST(AtomicFileTest, ANewFileGetsTheGivenModeAndAReplacedOneKeepsItsOwn) {
    TemporaryFolder folder;
    const std::string file = folder.File("hive.reg");
    AtomicFile::Write(file, "first", 0600);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    fs::permissions(file, fs::perms(0644));
    AtomicFile::Write(file, "second", 0600);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}

TEST(AtomicFileTest, ReadTakesTheWholeFileWhateverItsSizeSays) {
    TemporaryFolder folder;
    const std::string large(200000, 'x');
    AtomicFile::Write(folder.File("large"), large, 0666);
    EXPECT_EQ(AtomicFile::Read(folder.File("large")), large);
    // The kernel gives its files' size as 0.
    EXPECT_THAT(AtomicFile::Read("/proc/self/status"), testing::StartsWith("Name:"));
}

// A folder "folder" and a file "plain" beside the target.
struct FailureCase {
    const char* Name;
    const char* Target;
    bool Capped;  // writes may not make a file longer than 4 bytes
    Step FailedStep;
    int Error;
    bool OnTemporary;  // the step failed on the temporary file, else on the target
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class WriteFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailureTest, ReportsTheStepAndItsFileAndLeavesNothingBehind) {
    TemporaryFolder folder;
    fs::create_directory(folder.Path() / "folder");
    TemporaryFolder::Put(folder.Path() / "plain", "kept");
    fs::create_symlink("loop", folder.Path() / "loop");
    const auto before = TemporaryFolder::EntryNames(folder.Path());
    const std::string target = folder.File(GetParam().Target);
    try {
        std::optional<FileSizeLimit> cap;
        if (GetParam().Capped) {
            cap.emplace(4);
        }
        AtomicFile::Write(target, "new contents", 0666);
        ADD_FAILURE() << "nothing thrown";
    } catch (const EAtomicFileError& error) {
        EXPECT_EQ(error.FailedStep(), GetParam().FailedStep);
        EXPECT_EQ(error.Error(), GetParam().Error);
        if (GetParam().OnTemporary) {
            EXPECT_THAT(error.Path(), testing::StartsWith(target + ".~"));
        } else {
            EXPECT_EQ(error.Path(), target);
        }
    }
    EXPECT_EQ(TemporaryFolder::EntryNames(folder.Path()), before);
    EXPECT_EQ(TemporaryFolder::Contents(folder.Path() / "plain"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteFailureTest,
    testing::Values(FailureCase{"InAMissingFolder", "missing/x.cfg", false, Step::Create, ENOENT,
                                true},
                    FailureCase{"BelowAFile", "plain/x.cfg", false, Step::Create, ENOTDIR, true},
                    FailureCase{"ThroughALinkLoop", "loop", false, Step::Create, ELOOP, false},
                    FailureCase{"PastTheFileSizeLimit", "plain", true, Step::Write, EFBIG, true},
                    FailureCase{"OverAFolder", "folder", false, Step::Replace, EISDIR, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AtomicFileTest, ReadReportsTheSystemsReason) {
    TemporaryFolder folder;
    const struct {
        std::string Path;
        int Error;
    } cases[] = {{folder.File("missing"), ENOENT}, {folder.Path().string(), EISDIR}};
    for (const auto& c : cases) {
        try {
            AtomicFile::Read(c.Path);
            ADD_FAILURE() << c.Path << ": nothing thrown";
        } catch (const EAtomicFileError& error) {
            EXPECT_EQ(error.FailedStep(), Step::Read) << c.Path;
            EXPECT_EQ(error.Path(), c.Path);
            EXPECT_EQ(error.Error(), c.Error) << c.Path;
        }
    }
}

}  // namespace
