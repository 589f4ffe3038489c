#pragma once
// Cases every file written through AtomicFile::Write passes, run for each
// writer through a saver type that has
//   static void Save(const std::string& path, const std::string& marker);
//   static std::string Load(const std::string& path);  // the marker saved
//   using Error = ...;  // what a failed save throws
//   // The message when the temporary file cannot be created:
//   static testing::Matcher<std::string> CreateFailure(const std::string& path, int error);
//   // Suffixes of the files a save keeps beside the file (a lock):
//   static inline const std::vector<std::string> Companions;
// Instantiate with INSTANTIATE_TYPED_TEST_SUITE_P(Name, ReplacedFileTest, Saver).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/RaisedMessage.h"
#include "support/ReadOnlyFolder.h"
#include "support/TemporaryFolder.h"

// The message of a save whose temporary file beside `path` could not be
// created, as the writers that name the temporary file word it.
inline testing::Matcher<std::string> TemporaryCreateFailure(const std::string& path, int error) {
    return testing::AllOf(testing::StartsWith("Cannot create '" + path + ".~"),
                          testing::EndsWith(".tmp': " + std::string(std::strerror(error))));
}

template <typename Saver>
class ReplacedFileTest : public testing::Test {
protected:
    // A folder's entries after saves to `saved` that left nothing behind,
    // beside the files `others`.
    static std::set<std::string> SavedOnly(std::initializer_list<std::string> saved,
                                           std::initializer_list<std::string> others = {}) {
        std::set<std::string> names(others);
        for (const std::string& name : saved) {
            names.insert(name);
            for (const std::string& companion : Saver::Companions) {
                names.insert(name + companion);
            }
        }
        return names;
    }
    std::set<std::string> Entries(const std::string& folder = ".") const {
        return TemporaryFolder::EntryNames(Folder.Path() / folder);
    }

    TemporaryFolder Folder;
};

TYPED_TEST_SUITE_P(ReplacedFileTest);

TYPED_TEST_P(ReplacedFileTest, ThroughLinksTheLinkedFileIsReplacedAndTheLinksStay) {
    const std::filesystem::path& folder = this->Folder.Path();
    std::filesystem::create_directory(folder / "real");
    TypeParam::Save(this->Folder.File("real/file.cfg"), "old");
    std::filesystem::create_symlink("real/link.cfg", folder / "link.cfg");
    std::filesystem::create_symlink("file.cfg", folder / "real" / "link.cfg");

    TypeParam::Save(this->Folder.File("link.cfg"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "real" / "link.cfg"));
    EXPECT_EQ(TypeParam::Load(this->Folder.File("real/file.cfg")), "new");
    // What goes with the file goes with the file the links end at.
    EXPECT_EQ(this->Entries(), (std::set<std::string>{"link.cfg", "real"}));
    EXPECT_EQ(this->Entries("real"), this->SavedOnly({"file.cfg"}, {"link.cfg"}));
}

TYPED_TEST_P(ReplacedFileTest, ThroughADanglingLinkTheNamedFileIsCreated) {
    std::filesystem::create_symlink("file.cfg", this->Folder.Path() / "link.cfg");
    TypeParam::Save(this->Folder.File("link.cfg"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(this->Folder.Path() / "link.cfg"));
    EXPECT_EQ(TypeParam::Load(this->Folder.File("file.cfg")), "new");
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}, {"link.cfg"}));
}

TYPED_TEST_P(ReplacedFileTest, InAReadOnlyFolderTheSaveFailsAndChangesNothing) {
    const std::string file = this->Folder.File("file.cfg");
    TypeParam::Save(file, "old");
    {
        const ReadOnlyFolder readOnly(this->Folder.Path());
        EXPECT_THAT(RaisedMessage<typename TypeParam::Error>([&] { TypeParam::Save(file, "new"); }),
                    TypeParam::CreateFailure(file, EACCES));
    }
    EXPECT_EQ(TypeParam::Load(file), "old");
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}));
}

TYPED_TEST_P(ReplacedFileTest, TheNextSaveRemovesTheTemporaryFileOfAKilledWriter) {
    const std::string file = this->Folder.File("file.cfg");
    TypeParam::Save(file, "old");
    ASSERT_TRUE(KilledPastFileSize(1024, [&] { TypeParam::Save(file, std::string(65536, 'x')); }));
    ASSERT_NE(this->Entries(), this->SavedOnly({"file.cfg"}));
    EXPECT_EQ(TypeParam::Load(file), "old");

    TypeParam::Save(file, "new");
    EXPECT_EQ(TypeParam::Load(file), "new");
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}));
}

REGISTER_TYPED_TEST_SUITE_P(ReplacedFileTest, ThroughLinksTheLinkedFileIsReplacedAndTheLinksStay,
                            ThroughADanglingLinkTheNamedFileIsCreated,
                            InAReadOnlyFolderTheSaveFailsAndChangesNothing,
                            TheNextSaveRemovesTheTemporaryFileOfAKilledWriter);
