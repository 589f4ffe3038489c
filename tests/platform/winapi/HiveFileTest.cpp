/*
 * Tests how the registry hive file is saved, read and cached, and how its default path is chosen.
 * HiveSaver fits HiveFile to the shared typed suite for replaced files, and the tests below reuse
 * its Save and Load. SettledHive supplies a file whose modification time is under control, so that
 * a shared parse can be told from a new one. The path tests set environment variables and touch no
 * hive.
 */
#include "platform/winapi/HiveFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/winapi/RegText.h"
#include "support/RaisedMessage.h"
#include "support/ReplacedFileTests.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

// The marker is the data of one value; each save replaces the whole hive.
struct HiveSaver {
    using Error = EHiveWriteError;
    static inline const std::vector<std::string> Companions{".lock"};
    static void Save(const std::string& path, const std::string& marker) {
        HiveFile::Change(path, [&](RegHive::Key& hive) {
            // Emptied first, so nothing the file held before carries over into the new content.
            hive = {};
            hive.Create({"Software"});
            hive.Find({"Software"})->SetString("Marker", marker);
            // True asks Change to write; a callback that returns false leaves the file alone.
            return true;
        });
    }
    static std::string Load(const std::string& path) {
        // Held in a local because key and value point into the parsed hive. A missing key or value
        // reads as an empty marker.
        const auto hive = HiveFile::Read(path);
        const RegHive::Key* key = hive->Find({"Software"});
        const RegHive::Value* value = key != nullptr ? key->FindValue("Marker") : nullptr;
        return value != nullptr ? value->Data : "";
    }
    // The hive names the temporary file it could not create.
    static testing::Matcher<std::string> CreateFailure(const std::string& path, int error) {
        return TemporaryCreateFailure(path, error);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(HiveFile, ReplacedFileTest, HiveSaver);

namespace {

// A hive last written a while ago, as one is at a start; each write of it
// is dated a few seconds after the one before.
class SettledHive {
public:
    // Starts out with the marker "one", dated about 55 seconds back.
    SettledHive() { Replace("one"); }
    const std::string& Path() const { return FPath; }
    // Another writer's way: a new file renamed over the old one.
    void Replace(const std::string& marker) const {
        HiveSaver::Save(FPath, marker);
        Backdate();
    }
    // An editor's way: the same file rewritten, at the same size.
    void RewriteInPlace(const std::string& marker) const {
        RegHive::Key hive;
        hive.Create({"Software"});
        hive.Find({"Software"})->SetString("Marker", marker);
        // The markers in use are all three letters long, so the size of the file does not betray
        // the change.
        TemporaryFolder::Put(FPath, RegText::Format(hive));
        Backdate();
    }

private:
    // Sets the modification time back from the moment of writing. The distance shrinks by five
    // with each call, to 55, 50, then 45 seconds, so a later write stays later than the one before
    // it although the test makes them within moments.
    void Backdate() const {
        struct stat status {};
        ASSERT_EQ(::stat(FPath.c_str(), &status), 0);
        FSecondsAgo -= 5;
        // The access time is handed back unchanged; the new modification time has whole seconds.
        const timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec - FSecondsAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, FPath.c_str(), times, 0), 0);
    }

    // Mutable because the writing methods are const and the tests hold the hive as const.
    mutable time_t FSecondsAgo = 60;

    // Must stay ahead of FPath, whose initialiser calls File on it.
    TemporaryFolder FFolder;
    std::string FPath = FFolder.File("HKCU.reg");
};

// Root's changes too; a change that changes nothing writes nothing and
// passes.
TEST(HiveFileTest, AHiveWithoutWritePermissionIsNeverRewritten) {
    const SettledHive hive;
    const std::string before = TemporaryFolder::Contents(hive.Path());
    const auto readOnly = std::filesystem::perms(0444);
    std::filesystem::permissions(hive.Path(), readOnly);

    // Root may write to a 0444 file, and renaming a new file over an old one needs rights on the
    // folder alone, so the refusal has to come from a look at the mode bits.
    EXPECT_EQ(RaisedMessage<EHiveReadOnlyError>([&] { HiveSaver::Save(hive.Path(), "two"); }),
              "Cannot create file \"" + hive.Path() + "\". The file is read-only");
    EXPECT_NO_THROW(HiveFile::Change(hive.Path(), [](RegHive::Key&) { return false; }));
    EXPECT_EQ(TemporaryFolder::Contents(hive.Path()), before);
    EXPECT_EQ(std::filesystem::status(hive.Path()).permissions(), readOnly);
    EXPECT_EQ(HiveSaver::Load(hive.Path()), "one");
}

TEST(HiveFileTest, ReadsOfAnUnchangedHiveShareOneParse) {
    const SettledHive hive;
    const auto first = HiveFile::Read(hive.Path());
    // Compares the returned handles, not the keys behind them: the second read has to give back
    // the object of the first.
    EXPECT_EQ(HiveFile::Read(hive.Path()), first);
    EXPECT_EQ(HiveSaver::Load(hive.Path()), "one");
}

TEST(HiveFileTest, AChangedHiveIsParsedAgain) {
    const SettledHive hive;
    // The result is dropped; this read is here to leave a parse behind that the change must
    // outdate.
    HiveFile::Read(hive.Path());
    hive.Replace("two");
    EXPECT_EQ(HiveSaver::Load(hive.Path()), "two");
    hive.RewriteInPlace("six");
    EXPECT_EQ(HiveSaver::Load(hive.Path()), "six");
}

struct Environment {
    const char* Name;
    // In these fields a null pointer stands for an unset variable and an empty string for one set
    // to nothing; the rows expect both to be passed over.
    const char* Registry;
    const char* ConfigHome;
    const char* Home;
    const char* Path;
};

class HiveFileDefaultPathTest : public testing::TestWithParam<Environment> {};

TEST_P(HiveFileDefaultPathTest, FollowsTheEnvironment) {
    const ScopedEnv registry("LS_REGISTRY", GetParam().Registry);
    const ScopedEnv configHome("XDG_CONFIG_HOME", GetParam().ConfigHome);
    const ScopedEnv home("HOME", GetParam().Home);
    EXPECT_EQ(HiveFile::DefaultPath(), GetParam().Path);
}

// LS_REGISTRY gives the path of the file itself, the other two just a base: /xdg leads to
// /xdg/LsIDETools/HKCU.reg, while /home/u gets .config in between.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiveFileDefaultPathTest,
    testing::Values(
        Environment{"RegistryVariableWins", "/tmp/t.reg", "/xdg", "/home/u", "/tmp/t.reg"},
        Environment{"EmptyRegistryVariableIsUnset", "", "/xdg", "/home/u",
                    "/xdg/LsIDETools/HKCU.reg"},
        Environment{"ConfigHome", nullptr, "/xdg", "/home/u", "/xdg/LsIDETools/HKCU.reg"},
        Environment{"HomeWithoutConfigHome", nullptr, nullptr, "/home/u",
                    "/home/u/.config/LsIDETools/HKCU.reg"},
        // The XDG rules ignore a relative or empty config home.
        Environment{"RelativeConfigHomeIgnored", nullptr, "relative", "/home/u",
                    "/home/u/.config/LsIDETools/HKCU.reg"},
        Environment{"EmptyConfigHomeIgnored", nullptr, "", "/home/u",
                    "/home/u/.config/LsIDETools/HKCU.reg"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
