// The installed tree as a user gets it: this build installed into a
// temporary prefix. It holds what the package ships and nothing of the
// build's paths; made read-only, the installer from there registers the
// add-in, and the host from there loads it and reads the tools file from the
// user's configuration folder, not from its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/winapi/Registry.h"
#include "support/FilePermissionsChild.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

struct ProgramRun {
    int ExitCode;
    std::string Output;
    std::string Errors;
};

ProgramRun RunProgram(const std::string& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The libraries come from the tree, through the programs' own paths.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    process.setProcessEnvironment(environment);
    FilePermissionsChild::Apply(process);
    process.start(QString::fromStdString(program), arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program << " did not finish";
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// This build installed below a temporary prefix, stripped as the package is.
class InstalledTree {
public:
    InstalledTree() {
        const ProgramRun install =
            RunProgram(LS_CMAKE, {QStringLiteral("--install"), QStringLiteral(LS_BUILD_TREE),
                                  QStringLiteral("--prefix"), QString::fromStdString(Prefix()),
                                  QStringLiteral("--strip")});
        EXPECT_EQ(install.ExitCode, 0) << install.Output << install.Errors;
    }
    ~InstalledTree() { SetWritable(true); }
    InstalledTree(const InstalledTree&) = delete;
    InstalledTree& operator=(const InstalledTree&) = delete;

    std::string Prefix() const { return FPrefix.Path().string(); }
    std::string Path(const std::string& relative) const { return Prefix() + "/" + relative; }

    // The tree's files, relative to the prefix.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Prefix())) {
            if (entry.is_regular_file()) {
                files.insert(fs::relative(entry.path(), Prefix()).string());
            }
        }
        return files;
    }

    // As a system folder is to a user.
    void SetWritable(bool writable) const {
        const auto change = writable ? fs::perm_options::add : fs::perm_options::remove;
        std::vector<fs::path> paths{Prefix()};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Prefix())) {
            paths.push_back(entry.path());
        }
        for (const fs::path& path : paths) {
            fs::permissions(path, fs::perms::owner_write | fs::perms::group_write, change);
        }
    }

private:
    TemporaryFolder FPrefix;
};

std::set<std::string> ShippedFiles() {
    std::set<std::string> files{
        "bin/idehost",
        "bin/SetUpLsTools",
        "share/applications/lsidetools-idehost.desktop",
        "share/applications/lsidetools-setup.desktop",
    };
    for (const char* library : {"LsIDETools_7.so", "LsIDETools_2007.so", "liblsrtl.so",
                                "liblswinapi.so", "liblsvcl.so", "liblsnet.so", "libtoolsapi.so"}) {
        files.insert(std::string("lib/lsidetools/") + library);
    }
    for (const char* unit : {"DES", "AES", "ElAES", "EncdDecd", "LsStrEncrypt"}) {
        files.insert(std::string("share/lsidetools/pascal/") + unit + ".pas");
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder =
            "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        files.insert(folder + "lsidetools-idehost.png");
        files.insert(folder + "lsidetools-setup.png");
    }
    return files;
}

TEST(InstallTreeTest, HoldsWhatIsShippedAndNoPathOfTheBuild) {
    const InstalledTree tree;
    ASSERT_EQ(tree.Files(), ShippedFiles());
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds name their source files in the binaries";
#endif
    for (const char* binary : {"bin/idehost", "bin/SetUpLsTools", "lib/lsidetools/LsIDETools_7.so",
                               "lib/lsidetools/LsIDETools_2007.so", "lib/lsidetools/liblsvcl.so"}) {
        const std::string bytes = TemporaryFolder::Contents(tree.Path(binary));
        EXPECT_EQ(bytes.find(LS_BUILD_TREE), std::string::npos) << binary;
        EXPECT_EQ(bytes.find(LS_SOURCE_TREE), std::string::npos) << binary;
    }
}

std::string ToolsFile(const std::string& toolName) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
           "<OutToolsCfg ListViewStyleLarge=\"False\"><OutTools ToolName=\"" +
           toolName + "\" ToolPath=\"/bin/true\" ShortCut=\"\"/></OutToolsCfg>\n";
}

TEST(InstallTreeTest, AReadOnlyTreeLoadsTheRegisteredAddInWithTheUsersTools) {
    const InstalledTree tree;
    const TempHive hive;
    const TemporaryFolder config;
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());
    // Qt warns on standard error without a runtime folder of the user's own.
    const TemporaryFolder runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
    fs::create_directories(config.Path() / "LsIDETools");
    TemporaryFolder::Put(config.Path() / "LsIDETools/OutToolsCfg.cfg", ToolsFile("UsersTool"));
    // Where a build keeps the file: an installed host must not read it.
    TemporaryFolder::Put(tree.Path("bin/OutToolsCfg.cfg"), ToolsFile("ToolBesideTheHost"));
    tree.SetWritable(false);
    const std::string host = tree.Path("bin/idehost");

    // The first start leaves the IDE's key, as an installed IDE has it.
    const ProgramRun first = RunProgram(
        host, {QStringLiteral("--ide"), QStringLiteral("7"), QStringLiteral("--print-menu")});
    ASSERT_EQ(first.ExitCode, 0) << first.Errors;
    EXPECT_THAT(first.Output, Not(HasSubstr("青岚工具")));

    const ProgramRun setup = RunProgram(tree.Path("bin/SetUpLsTools"),
                                        {QStringLiteral("--install"), QStringLiteral("--ide"),
                                         QStringLiteral("7"), QStringLiteral("--quiet")});
    EXPECT_EQ(setup.ExitCode, 0);
    EXPECT_EQ(setup.Errors, "安装成功\nDelphi7\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Borland\\Delphi\\7.0\\Experts", false));
    EXPECT_EQ(registry.ReadString("LsIDETools_7"), tree.Path("lib/lsidetools/LsIDETools_7.so"));

    const ProgramRun loaded = RunProgram(
        host, {QStringLiteral("--ide"), QStringLiteral("7"), QStringLiteral("--print-menu")});
    EXPECT_EQ(loaded.ExitCode, 0);
    EXPECT_EQ(loaded.Errors, "");
    EXPECT_THAT(loaded.Output, HasSubstr("\n青岚工具\n  加密工具\n"));
    EXPECT_THAT(loaded.Output, HasSubstr("UsersTool"));
    EXPECT_THAT(loaded.Output, Not(HasSubstr("ToolBesideTheHost")));
}

}  // namespace
