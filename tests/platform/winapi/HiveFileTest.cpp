#include "platform/winapi/HiveFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReplacedFileTests.h"
#include "support/ScopedEnv.h"

// The marker is the data of one value; each save replaces the whole hive.
struct HiveSaver {
    using Error = EHiveWriteError;
    static inline const std::vector<std::string> Companions{".lock"};
    static void Save(const std::string& path, const std::string& marker) {
        HiveFile::Change(path, [&](RegHive::Key& hive) {
            hive = {};
            hive.Create({"Software"});
            hive.Find({"Software"})->SetString("Marker", marker);
            return true;
        });
    }
    static std::string Load(const std::string& path) {
        const RegHive::Key hive = HiveFile::Read(path);
        const RegHive::Key* key = hive.Find({"Software"});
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

struct Environment {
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

INSTANTIATE_TEST_SUITE_P(
    Cases, HiveFileDefaultPathTest,
    testing::Values(Environment{"/tmp/t.reg", "/xdg", "/home/u", "/tmp/t.reg"},
                    Environment{"", "/xdg", "/home/u", "/xdg/LsIDETools/HKCU.reg"},
                    Environment{nullptr, "/xdg", "/home/u", "/xdg/LsIDETools/HKCU.reg"},
                    Environment{nullptr, nullptr, "/home/u", "/home/u/.config/LsIDETools/HKCU.reg"},
                    // The XDG rules ignore a relative or empty config home.
                    Environment{nullptr, "relative", "/home/u",
                                "/home/u/.config/LsIDETools/HKCU.reg"},
                    Environment{nullptr, "", "/home/u", "/home/u/.config/LsIDETools/HKCU.reg"}));

}  // namespace
