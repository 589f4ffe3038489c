/*
 * Looks programs up along PATH in folders built for each test. Make writes a script with a given
 * mode, ScopedEnv sets PATH for the lookup, and the answer is a full path or an empty string.
 */
#include "platform/winapi/ExecutablePath.h"

#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ExecutablePathTest : public testing::Test {
protected:
    std::string Make(const std::string& relative, fs::perms mode) const {
        const std::string path = FRoot.File(relative);
        fs::create_directories(fs::path(path).parent_path());
        TemporaryFolder::Put(path, "#!/bin/sh\n");
        fs::permissions(path, mode);
        return path;
    }
    std::string Folder(const std::string& name) const { return FRoot.File(name); }

    TemporaryFolder FRoot;
};

TEST_F(ExecutablePathTest, TakesTheFirstExecutableFileOfTheAbsoluteFolders) {
    // Comes first in PATH but lacks the execute bit; the folder named tool after it has to be
    // skipped too.
    Make("plain/tool", fs::perms(0644));
    fs::create_directories(Folder("folder/tool"));
    const std::string first = Make("first/tool", fs::perms(0755));
    Make("second/tool", fs::perms(0755));
    const std::string path =
        Folder("plain") + ":" + Folder("folder") + "::" + Folder("first") + ":" + Folder("second");
    const ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(ExecutablePath::Find("tool"), first);
    EXPECT_EQ(ExecutablePath::Find("missing"), "");
}

TEST_F(ExecutablePathTest, NeverLooksInTheCurrentFolder) {
    Make("here/tool", fs::perms(0755));
    const fs::path saved = fs::current_path();
    fs::current_path(Folder("here"));
    {
        // A dot and an empty part both mean the current folder to a shell, and an executable tool
        // is waiting there.
        const ScopedEnv env("PATH", ".::");
        EXPECT_EQ(ExecutablePath::Find("tool"), "");
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(saved);
}

}  // namespace
