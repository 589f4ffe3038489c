/*
 * Tests AtomicFile, which replaces a file through a temporary one beside it, or writes in place
 * where it cannot, so that readers find the old or the new content. The shared ReplacedFileTest
 * suite runs through AtomicFileSaver; the other tests cover leftovers of ended writers, file
 * modes, special files, killed writers, full disks and error reports. The program defines its own
 * fchmod, which records modes in ModesSeen while a ModesBeforeSet lives. Umask, environment and
 * file size limits belong to the process, so scoped objects put them back.
 */
#include "platform/rtl/AtomicFile.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/rtl/FileHandle.h"
#include "support/FilePermissionsChild.h"
#include "support/FileSizeLimit.h"
#include "support/KilledWriters.h"
#include "support/ReplacedFileTests.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

namespace {

// The modes files had when AtomicFile set their mode, while a ModesBeforeSet
// lives.
std::vector<mode_t>* ModesSeen = nullptr;

}  // namespace

// This program's fchmod comes before the C library's for the libraries it
// loads too: it notes the mode a file was created with, then sets the new one.
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    struct stat status {};
    // The null test comes first because fchmod is also called when no test is watching. The mode
    // has to be read before the system call below changes it.
    if (ModesSeen != nullptr && ::fstat(fd, &status) == 0) {
        // The mask drops the file type bits and keeps the permission bits with set-uid, set-gid
        // and sticky.
        ModesSeen->push_back(status.st_mode & 07777);
    }
    // Goes straight to the kernel, as a call to fchmod by name would come back to this function
    // without end. syscall gives -1 and sets errno on failure, just as callers of fchmod expect.
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

// Outside the anonymous namespace, so that test names show the saver plainly.
struct AtomicFileSaver {
    using Error = EAtomicFileError;
    static inline const std::vector<std::string> Companions;
    // The marker is the whole content, so what Load returns can be compared with it directly.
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
    // The child leaves by _exit, so it runs no exit handlers and does not flush the test output
    // buffers it shares by copy. Waiting for it matters too: until then it remains as a zombie
    // whose pid still counts as existing.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Who the pid in a leftover's name belongs to. Init is pid 1, a live process other than this one.
enum class Owner { Ended, ThisProcess, Init };

struct LeftoverCase {
    const char* Name;
    const char* Entry;  // beside "tools.cfg"; %d is the owner's pid
    Owner Of;
    // Whether a write to "tools.cfg" has to delete the entry.
    bool Removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.Name;
}

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {
protected:
    // Called from the test body and not while the cases are listed, so the child is forked and
    // ended just before its pid is used, which leaves little time for the number to be given out
    // again.
    static pid_t Pid(Owner owner) {
        switch (owner) {
            case Owner::Ended:
                return EndedProcess();
            case Owner::ThisProcess:
                return ::getpid();
            case Owner::Init:
                return 1;
        }
        // Not reached for the three owners; it gives the compiler a value after the switch.
        return 0;
    }

    TemporaryFolder Folder;
};

TEST_P(LeftoverTest, AWriteRemovesTheTemporaryFilesOfEndedWritersOnly) {
    // Puts the pid into the name: for Init, "tools.cfg.~%d.0.tmp" becomes "tools.cfg.~1.0.tmp".
    const fs::path entry =
        Folder.Path() / SysUtils::Format(GetParam().Entry, static_cast<int>(Pid(GetParam().Of)));
    TemporaryFolder::Put(entry, "partial");
    AtomicFile::Write(Folder.File("tools.cfg"), "new", 0666);
    // The entry is there beforehand in each case, so whether it still exists shows what the write
    // did with it.
    EXPECT_EQ(fs::exists(entry), !GetParam().Removed);
    EXPECT_EQ(TemporaryFolder::Contents(Folder.Path() / "tools.cfg"), "new");
}

// A leftover is removed only if its name is exactly the target's name, ".~", a pid in digits, a
// dot, a sequence number in digits and ".tmp", and if that process has ended. 4294967295 is the
// largest 32-bit number. The names that miss the form by one detail must stay, since they may be
// someone's own files or belong to another target such as "tools.cfg.bak".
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
    // An ended pid, which alone would have the file removed, so that only the lock can save it.
    const fs::path entry =
        folder.Path() / ("tools.cfg.~" + std::to_string(EndedProcess()) + ".0.tmp");
    TemporaryFolder::Put(entry, "partial");
    const FileHandle held(::open(entry.c_str(), O_RDONLY | O_CLOEXEC));
    // A flock lock belongs to the open file and not to the process. It therefore conflicts with
    // the lock of another open of the same file, even from this process, and the test needs no
    // second one.
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);

    AtomicFile::Write(folder.File("tools.cfg"), "new", 0666);
    EXPECT_TRUE(fs::exists(entry));
}

TEST(AtomicFileTest, ANewFileGetsTheGivenModeAndAReplacedOneKeepsItsOwn) {
    TemporaryFolder folder;
    const std::string file = folder.File("hive.reg");
    AtomicFile::Write(file, "first", 0600);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    // Differs from the mode passed to both writes, so the last check can tell a kept mode from one
    // set anew.
    fs::permissions(file, fs::perms(0644));
    AtomicFile::Write(file, "second", 0600);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}

// Collects the modes seen by this program's fchmod during its lifetime. Only one may live at a
// time, because the constructor overwrites the global pointer and the destructor clears it.
// Copying is ruled out because that pointer leads to the member of this very object.
class ModesBeforeSet {
public:
    ModesBeforeSet() { ModesSeen = &FModes; }
    ~ModesBeforeSet() { ModesSeen = nullptr; }
    ModesBeforeSet(const ModesBeforeSet&) = delete;
    ModesBeforeSet& operator=(const ModesBeforeSet&) = delete;
    const std::vector<mode_t>& Modes() const { return FModes; }

private:
    std::vector<mode_t> FModes;
};

// Sets the umask until the end of the scope. The umask is one value for the whole process, so an
// early return from a test must restore it as well, or files made by later tests would get other
// modes.
class ScopedUmask {
public:
    // umask returns the mask it replaces, so one call both sets the new one and remembers the old.
    explicit ScopedUmask(mode_t mask) : FPrevious(::umask(mask)) {}
    ~ScopedUmask() { ::umask(FPrevious); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t FPrevious;
};

struct ModeCase {
    const char* Name;
    mode_t Umask;
    // The mode of the file being replaced, which the new file must end with.
    mode_t FileMode;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.Name;
}

class TemporaryModeTest : public testing::TestWithParam<ModeCase> {};

// Were the temporary file made with the usual 0666 and narrowed afterwards,
// others could open it in between.
TEST_P(TemporaryModeTest, TheTemporaryFileIsNeverWiderThanTheFile) {
    TemporaryFolder folder;
    const std::string file = folder.File("tools.cfg");
    TemporaryFolder::Put(file, "old");
    // chmod is not subject to the umask, so the file gets exactly this mode.
    fs::permissions(file, fs::perms(GetParam().FileMode));
    // Declared after the old file is in place, so that the mask and the recording cover little
    // more than the write under test.
    const ScopedUmask umask(GetParam().Umask);
    const ModesBeforeSet seen;

    AtomicFile::Write(file, "new", 0666);
    // Without a recorded call the loop would check nothing and the test would pass for no reason.
    // This also shows that AtomicFile really reached the fchmod above.
    ASSERT_FALSE(seen.Modes().empty());
    for (const mode_t created : seen.Modes()) {
        // Leaves the bits the temporary file had beyond the file's own mode. Created as 0600 for a
        // 0640 file this is 0; created as 0644 it would be 04, readable by others.
        EXPECT_EQ(created & ~GetParam().FileMode, 0u) << std::oct << created;
    }
    // For 0664 under umask 077 a newly created file has at most 0600, so the final mode can be
    // right only if it is set explicitly afterwards.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(GetParam().FileMode));
}

// 0604 is the odd one: others may read but the group may not, so a mode narrowed only from the
// right would still be too wide.
INSTANTIATE_TEST_SUITE_P(Modes, TemporaryModeTest,
                         testing::Values(ModeCase{"PrivateWithoutUmask", 0, 0600},
                                         ModeCase{"GroupReadOnlyWithoutUmask", 0, 0640},
                                         ModeCase{"OthersWithoutGroup", 0, 0604},
                                         ModeCase{"SharedUnderAStrictUmask", 077, 0664}),
                         [](const auto& info) { return std::string(info.param.Name); });

class SpecialFileTest : public testing::TestWithParam<SpecialFile> {};

TEST_P(SpecialFileTest, IsRefusedAndLeftAsItWas) {
    TemporaryFolder folder;
    const fs::path path = folder.Path() / "tools.cfg";
    const FileHandle open = GetParam().Make(path);
    // Where the kind of file could not be made there is nothing to refuse, and a write would
    // simply create a plain file.
    if (!fs::exists(path)) {
        GTEST_SKIP() << "only root may make a device";
    }
    try {
        AtomicFile::Write(path, "new", 0666);
        ADD_FAILURE() << "nothing thrown";
    } catch (const EAtomicFileError& error) {
        // Refusing a special file counts as a failure of the replace step on the target, with
        // EINVAL and a reason of its own for each kind.
        EXPECT_EQ(error.FailedStep(), Step::Replace);
        EXPECT_EQ(error.Path(), path.string());
        EXPECT_EQ(error.Error(), EINVAL);
        EXPECT_EQ(error.Reason(), GetParam().Reason);
    }
    EXPECT_EQ(fs::status(path).type(), GetParam().Type);
    // Only the file itself may be left, so the refusal leaves no temporary file behind.
    EXPECT_EQ(TemporaryFolder::EntryNames(folder.Path()), std::set<std::string>{"tools.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileTest, testing::ValuesIn(SpecialFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// A folder the user may not write keeps no copy: it goes to the user's state
// folder, private to the user, named after the file and its inode. After a
// kill the file reads as it was, a namesake elsewhere does not, and the
// user's next save puts the copy back and removes it.
TEST(AtomicFileTest, AKilledWriterInAFolderTheUserMayNotWriteLeavesAPrivateCopyThatIsPutBack) {
    TemporaryFolder folder;
    const std::string file = folder.File("tools.cfg");
    AtomicFile::Write(file, "old", 0644);
    TemporaryFolder elsewhere;
    const std::string namesake = elsewhere.File("tools.cfg");
    // Has the same name in another folder, to show that the copy is matched by more than the file
    // name.
    AtomicFile::Write(namesake, "namesake", 0644);
    const TemporaryFolder state;
    // Sends the copies to a folder of this test instead of the real state folder of whoever runs
    // it.
    const ScopedEnv stateHome("XDG_STATE_HOME", state.Path().c_str());
    FilePermissionsChild::Give(folder.Path());
    FilePermissionsChild::Give(state.Path());
    const fs::path copies = state.Path() / "LsIDETools";
    {
        // Covers both child runs, the killed write and the later repair, so neither can fall back
        // on a temporary file beside the target.
        const ReadOnlyFolder readOnly(folder.Path());
        EXPECT_TRUE(FilePermissionsChild::Run([&] {
            // The 4096 new bytes pass the limit of 1024, so the writer dies in the middle of the
            // file, whereas the copy of "old" takes 3 bytes and is complete by then.
            if (!KilledPastFileSize(
                    1024, [&] { AtomicFile::Write(file, std::string(4096, 'x'), 0644); })) {
                // If the writer lived, the checks below would say nothing about recovery.
                throw std::runtime_error("the writer was not killed");
            }
        }));
        EXPECT_EQ(TemporaryFolder::EntryNames(folder.Path()), std::set<std::string>{"tools.cfg"});
        const auto names = TemporaryFolder::EntryNames(copies);
        // Has to stop the test on failure, as the following lines dereference begin(), which an
        // empty set does not allow.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_THAT(*names.begin(),
                    testing::MatchesRegex(R"(tools\.cfg\.[0-9]+\.[0-9]+\.~[0-9]+\.[0-9]+\.bak)"));
        EXPECT_EQ(TemporaryFolder::Contents(copies / *names.begin()), "old");
        EXPECT_EQ(fs::status(copies / *names.begin()).permissions(), fs::perms(0600));
        EXPECT_EQ(fs::status(copies).permissions(), fs::perms(0700));
        // Reads the bytes on disk without AtomicFile. They must be damaged, or the next check
        // could succeed without using the copy.
        ASSERT_NE(TemporaryFolder::Contents(file), "old");
        // Read only looks to the copy and repairs nothing; the copy goes away with the write
        // below.
        EXPECT_EQ(AtomicFile::Read(file), "old");
        EXPECT_EQ(AtomicFile::Read(namesake), "namesake");

        EXPECT_TRUE(FilePermissionsChild::Run([&] { AtomicFile::Write(file, "new", 0644); }));
    }
    EXPECT_EQ(TemporaryFolder::Contents(file), "new");
    EXPECT_EQ(TemporaryFolder::EntryNames(copies), std::set<std::string>{});
}

// Lines that all name one version, so that a mix of two shows; odd versions
// are twice as long, so that a full disk can stop a write after the copy.
std::string Versioned(int version) {
    // Version 0 gives 1000 lines of "0", 2000 bytes with the line ends, and version 1 gives 2000
    // lines, 4000 bytes.
    std::string text;
    for (int line = 0; line < (version % 2 == 0 ? 1000 : 2000); ++line) {
        text += std::to_string(version) + "\n";
    }
    return text;
}

// A file with a second name, so that every save writes it in place.
class InPlaceWriterTest : public testing::Test {
protected:
    // The first write makes the file, and only then does it get its second name. Replacing the
    // file by a rename would from there on leave "other.cfg" with the old content, which is why
    // saves have to write in place.
    InPlaceWriterTest() {
        AtomicFile::Write(Path, Versioned(0), 0666);
        fs::create_hard_link(Path, Folder.Path() / "other.cfg");
    }
    // Still two names after all the saves: a rename over Path would have brought the count down to
    // 1.
    ~InPlaceWriterTest() override { EXPECT_EQ(fs::hard_link_count(Path), 2u); }

    TemporaryFolder Folder;
    // Must stay below Folder, since members are initialised in the order of declaration and this
    // one asks Folder for the path.
    std::string Path = Folder.File("tools.cfg");
    // The first function saves a version, the second loads one and tells which it is. Both capture
    // this, so they are valid only as long as the fixture.
    VersionedFile File{[this](int version) { AtomicFile::Write(Path, Versioned(version), 0666); },
                       [this] {
                           const std::string text = AtomicFile::Read(Path);
                           // Takes the number from the first line, as stoi stops at the line end.
                           // Building the whole text of that version again and comparing it finds
                           // any line from another version and any missing end; an empty file
                           // makes stoi throw.
                           const int version = std::stoi(text);
                           EXPECT_EQ(text, Versioned(version));
                           return version;
                       }};
};

TEST_F(InPlaceWriterTest, WritersKilledAtRandomMomentsLeaveTheOldOrTheNewContent) {
    CheckSavesSurviveKills(File, 300);
}

TEST_F(InPlaceWriterTest, WritersStoppedByAFullDiskLeaveTheOldOrTheNewContent) {
    // The last argument is 4000, the bytes of 2000 lines of "1".
    CheckSavesSurviveFullDisk(File, 100, static_cast<long>(Versioned(1).size()));
}

TEST(AtomicFileTest, ReadTakesTheWholeFileWhateverItsSizeSays) {
    TemporaryFolder folder;
    // Long enough that a single small read would return only a part of it.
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
    // The step the error has to name, together with errno and the file it happened on.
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
    // A link that leads to itself, so following it ends in ELOOP.
    fs::create_symlink("loop", folder.Path() / "loop");
    // Taken after everything has been set up, so that any extra or missing name afterwards is the
    // doing of the write.
    const auto before = TemporaryFolder::EntryNames(folder.Path());
    const std::string target = folder.File(GetParam().Target);
    try {
        // Lives inside the try block, so the limit is lifted before the handler or the checks
        // after it run. It is optional because only one case wants it.
        std::optional<FileSizeLimit> cap;
        if (GetParam().Capped) {
            // "new contents" has 12 bytes and fails at a limit of 4. The old content "kept" was
            // written before the limit applied.
            cap.emplace(4);
        }
        AtomicFile::Write(target, "new contents", 0666);
        ADD_FAILURE() << "nothing thrown";
    } catch (const EAtomicFileError& error) {
        EXPECT_EQ(error.FailedStep(), GetParam().FailedStep);
        EXPECT_EQ(error.Error(), GetParam().Error);
        if (GetParam().OnTemporary) {
            // The rest of a temporary file's name holds the pid and a sequence number, so only the
            // beginning can be compared.
            EXPECT_THAT(error.Path(), testing::StartsWith(target + ".~"));
        } else {
            EXPECT_EQ(error.Path(), target);
        }
    }
    EXPECT_EQ(TemporaryFolder::EntryNames(folder.Path()), before);
    // In the capped case "plain" is the target itself, and the failed write must not have touched
    // its content.
    EXPECT_EQ(TemporaryFolder::Contents(folder.Path() / "plain"), "kept");
}

// A missing or unusable parent folder shows when the temporary file is created. The link loop
// fails earlier, on the target, before there is a place for a temporary file. A folder as target
// is noticed only at the replace step.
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
