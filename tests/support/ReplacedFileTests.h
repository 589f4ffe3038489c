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

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/FileHandle.h"
#include "platform/rtl/SysUtils.h"
#include "support/FilePermissionsChild.h"
#include "support/FileSizeLimit.h"
#include "support/RaisedMessage.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

// The message of a save whose temporary file beside `path` could not be
// created, as the writers that name the temporary file word it.
inline testing::Matcher<std::string> TemporaryCreateFailure(const std::string& path, int error) {
    return testing::AllOf(testing::StartsWith("Cannot create '" + path + ".~"),
                          testing::EndsWith(".tmp': " + std::string(std::strerror(error))));
}

// Something a save must refuse to replace, made at a path, and the reason the
// refusal gives. Make returns what must stay open meanwhile: a FIFO keeps a
// reader, so that a writer opening it by mistake gets through and shows
// instead of waiting for ever.
struct SpecialFile {
    const char* Name;
    std::filesystem::file_type Type;
    const char* Reason;
    std::function<FileHandle(const std::filesystem::path&)> Make;
};

inline void PrintTo(const SpecialFile& file, std::ostream* os) {
    *os << file.Name;
}

inline const SpecialFile SpecialFiles[] = {
    {"Fifo", std::filesystem::file_type::fifo, "It is a FIFO (a named pipe), not a file",
     [](const std::filesystem::path& path) {
         ::mkfifo(path.c_str(), 0666);
         return FileHandle(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
     }},
    {"Socket", std::filesystem::file_type::socket, "It is a socket, not a file",
     [](const std::filesystem::path& path) {
         FileHandle socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         path.string().copy(address.sun_path, sizeof address.sun_path - 1);
         ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
         return socket;
     }},
    // One like /dev/null, which only root may make.
    {"Device", std::filesystem::file_type::character, "It is a device, not a file",
     [](const std::filesystem::path& path) {
         ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3));
         return FileHandle(-1);
     }},
};

template <typename Saver>
class ReplacedFileTest : public testing::Test {
protected:
    // A folder's entries after saves to `saved` that left nothing behind,
    // beside the files `others`.
    static std::set<std::string> SavedOnly(const std::set<std::string>& saved,
                                           const std::set<std::string>& others = {}) {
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
    // The entries beside the saved file "file.cfg" and its second name
    // "other.cfg": the copies of its old content that writers left.
    std::vector<std::string> Copies() const {
        const std::set<std::string> expected = SavedOnly({"file.cfg"}, {"other.cfg"});
        std::vector<std::string> copies;
        std::ranges::set_difference(Entries(), expected, std::back_inserter(copies));
        return copies;
    }
    // "file.cfg" saved with `marker`, and its second name "other.cfg".
    std::string HardLinked(const std::string& marker) const {
        const std::string file = Folder.File("file.cfg");
        Saver::Save(file, marker);
        std::filesystem::create_hard_link(file, Folder.Path() / "other.cfg");
        return file;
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

// A failed create changes nothing. Only root meets it here: root's access()
// still finds the folder writable, so the save takes the rename, whose
// temporary file the lowered capability then refuses; a user's writable file
// in a folder they may not write is saved in place instead (below).
TYPED_TEST_P(ReplacedFileTest, InAReadOnlyFolderTheSaveFailsAndChangesNothing) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a user's writable file in a read-only folder is saved in place";
    }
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

TYPED_TEST_P(ReplacedFileTest, ASaveByRootKeepsTheOwnerGroupAndModeOfAnotherUsersFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const std::string file = this->Folder.File("file.cfg");
    // The set-user-ID bit goes when the owner changes, unless the mode is
    // set after the owner.
    for (const mode_t mode : {0640, 0604, 04750}) {
        SCOPED_TRACE(SysUtils::Format("mode %o", mode));
        TypeParam::Save(file, "old");
        ASSERT_EQ(::chown(file.c_str(), FilePermissionsChild::OtherUser,
                          FilePermissionsChild::OtherGroup),
                  0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        TypeParam::Save(file, "new");
        EXPECT_EQ(TypeParam::Load(file), "new");
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, FilePermissionsChild::OtherUser);
        EXPECT_EQ(status.st_gid, FilePermissionsChild::OtherGroup);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}));
    }
}

// Another user's file that the user may write, through its group: a new file
// of the user's could not carry the owner.
TYPED_TEST_P(ReplacedFileTest, AUserWhoMayWriteAnotherUsersFileSavesItInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const std::string file = this->Folder.File("file.cfg");
    TypeParam::Save(file, "old and longer");
    FilePermissionsChild::Give(this->Folder.Path());
    ASSERT_EQ(::chown(file.c_str(), 0, FilePermissionsChild::OtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    EXPECT_TRUE(FilePermissionsChild::Run([&] { TypeParam::Save(file, "new"); }));
    EXPECT_EQ(TypeParam::Load(file), "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, FilePermissionsChild::OtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}));
}

// The folder takes no temporary file, but the file takes the new content.
TYPED_TEST_P(ReplacedFileTest, AUserWhoMayNotWriteTheFolderSavesTheirFileInPlace) {
    const std::string file = this->Folder.File("file.cfg");
    TypeParam::Save(file, "old and longer");
    const TemporaryFolder state;
    const ScopedEnv stateHome("XDG_STATE_HOME", state.Path().c_str());
    FilePermissionsChild::Give(this->Folder.Path());
    FilePermissionsChild::Give(state.Path());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    {
        const ReadOnlyFolder readOnly(this->Folder.Path());
        EXPECT_TRUE(FilePermissionsChild::Run([&] { TypeParam::Save(file, "new"); }));
    }
    EXPECT_EQ(TypeParam::Load(file), "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}));
    // The copy of the old content went to the user's own folder, and went.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(state.Path())) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
}

TYPED_TEST_P(ReplacedFileTest, AHardLinkedFileIsWrittenInPlaceForEveryName) {
    const std::string file = this->HardLinked("old and longer");
    TypeParam::Save(file, "new");
    EXPECT_EQ(TypeParam::Load(this->Folder.File("other.cfg")), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(file), 2u);
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}, {"other.cfg"}));
}

TYPED_TEST_P(ReplacedFileTest, AnInPlaceSaveThatMeetsAFullDiskLeavesTheOldFile) {
    const std::string file = this->HardLinked("old");
    const std::string old = TemporaryFolder::Contents(file);
    {
        // Room for the copy of the old content, not for the new one.
        const FileSizeLimit full(old.size() + 16);
        EXPECT_THROW(TypeParam::Save(file, std::string(4096, 'x')), typename TypeParam::Error);
    }
    EXPECT_EQ(TemporaryFolder::Contents(this->Folder.Path() / "other.cfg"), old);
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}, {"other.cfg"}));
}

// Each writer is killed halfway through writing the file in place; the
// second finds the file half written and must not take that for the old
// content.
TYPED_TEST_P(ReplacedFileTest, WritersKilledInPlaceLeaveTheOldContentInTheirCopy) {
    const std::string file = this->HardLinked("old");
    const std::string old = TemporaryFolder::Contents(file);
    for (int writer = 1; writer <= 2; ++writer) {
        SCOPED_TRACE(writer);
        ASSERT_TRUE(
            KilledPastFileSize(1024, [&] { TypeParam::Save(file, std::string(65536, 'x')); }));
        ASSERT_NE(TemporaryFolder::Contents(file), old);
        const std::vector<std::string> copies = this->Copies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_THAT(copies[0], testing::EndsWith(".bak"));
        EXPECT_EQ(TemporaryFolder::Contents(this->Folder.Path() / copies[0]), old);
        EXPECT_EQ(TypeParam::Load(file), "old");
    }
    TypeParam::Save(file, "new");
    EXPECT_EQ(TypeParam::Load(this->Folder.File("other.cfg")), "new");
    EXPECT_EQ(this->Entries(), this->SavedOnly({"file.cfg"}, {"other.cfg"}));
}

TYPED_TEST_P(ReplacedFileTest, WhatIsNoRegularFileIsRefusedAndKept) {
    std::set<std::string> made;
    for (const SpecialFile& special : SpecialFiles) {
        SCOPED_TRACE(special.Name);
        const std::filesystem::path path = this->Folder.Path() / special.Name;
        const FileHandle open = special.Make(path);
        if (!std::filesystem::exists(path)) {
            continue;
        }
        made.insert(special.Name);
        EXPECT_ANY_THROW(TypeParam::Save(path.string(), "new"));
        EXPECT_EQ(std::filesystem::status(path).type(), special.Type);
        if (special.Type == std::filesystem::file_type::fifo) {
            char byte = 0;
            EXPECT_EQ(::read(open.Get(), &byte, 1), 0) << "written into";
        }
    }
    EXPECT_EQ(this->Entries(), this->SavedOnly(made));
}

REGISTER_TYPED_TEST_SUITE_P(ReplacedFileTest, ThroughLinksTheLinkedFileIsReplacedAndTheLinksStay,
                            ThroughADanglingLinkTheNamedFileIsCreated,
                            InAReadOnlyFolderTheSaveFailsAndChangesNothing,
                            TheNextSaveRemovesTheTemporaryFileOfAKilledWriter,
                            ASaveByRootKeepsTheOwnerGroupAndModeOfAnotherUsersFile,
                            AUserWhoMayWriteAnotherUsersFileSavesItInPlace,
                            AUserWhoMayNotWriteTheFolderSavesTheirFileInPlace,
                            AHardLinkedFileIsWrittenInPlaceForEveryName,
                            AnInPlaceSaveThatMeetsAFullDiskLeavesTheOldFile,
                            WritersKilledInPlaceLeaveTheOldContentInTheirCopy,
                            WhatIsNoRegularFileIsRefusedAndKept);
