#include "platform/winapi/HiveFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReplacedFileTests.h"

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
