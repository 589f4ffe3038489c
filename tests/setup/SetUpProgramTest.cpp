// The installer's command line, run as a script runs it: the built program,
// copied into a folder with the libraries each case needs, against a
// temporary hive.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/winapi/CodePage.h"
#include "setup/SetUpScene.h"
#include "support/FilePermissionsChild.h"
#include "support/ReadOnlyFolder.h"

namespace {

using namespace IdeKeys;

struct ProgramRun {
    int ExitCode;
    std::string Errors;  // standard error, UTF-8
    std::string Output;
};

ProgramRun RunInstaller(const std::string& program, const QStringList& arguments) {
    QProcess installer;
    // No display: --quiet needs none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    installer.setProcessEnvironment(environment);
    FilePermissionsChild::Apply(installer);
    installer.start(QString::fromStdString(program), arguments);
    EXPECT_TRUE(installer.waitForFinished(60000)) << "SetUpLsTools did not finish";
    EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
    return {installer.exitCode(), installer.readAllStandardError().toStdString(),
            installer.readAllStandardOutput().toStdString()};
}

// Each IDE's "Experts" value of the add-in, by library name, "@" for the
// folder of the installer and its libraries.
using ExpertsValues = std::map<std::string, std::string>;

struct CommandCase {
    const char* Name;
    std::vector<std::string> Keys;
    ExpertsValues Before;
    std::vector<std::string> Libraries;
    QStringList Arguments;
    bool ReadOnlyHive;
    int ExitCode;
    std::string Messages;  // ANSI, lines ending in LF, "@" for the folder
    ExpertsValues After;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string WithFolder(std::string text, const std::string& folder) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, folder);
        at += folder.size();
    }
    return text;
}

const TIdeRelease* IdeOfLibrary(const std::string& library) {
    for (const TIdeRelease& ide : KnownIdes) {
        if (library == ide.Library) {
            return &ide;
        }
    }
    return nullptr;
}

ExpertsValues ReadExpertsValues(const std::string& folder) {
    ExpertsValues values;
    for (const TIdeRelease& ide : KnownIdes) {
        if (const auto value = SetUpScene::Value(ide.ExpertsKey(), ide.Library)) {
            std::string shown = *value;
            if (shown.starts_with(folder)) {
                shown.replace(0, folder.size(), "@");
            }
            values[ide.Library] = shown;
        }
    }
    return values;
}

class SetUpProgramTest : public testing::TestWithParam<CommandCase> {};

TEST_P(SetUpProgramTest, DoesTheButtonsWorkForTheIdesNamedAndSaysHowItWent) {
    const CommandCase& c = GetParam();
    SetUpScene scene;
    const std::string program = scene.Libraries() + "SetUpLsTools";
    std::filesystem::copy_file(LS_BIN_DIR "/SetUpLsTools", program);
    for (const std::string& file : c.Libraries) {
        scene.AddLibrary(file);
    }
    for (const std::string& key : c.Keys) {
        SetUpScene::AddKey(key);
    }
    for (const auto& [library, data] : c.Before) {
        SetUpScene::SetValue(IdeOfLibrary(library)->ExpertsKey(), library,
                             WithFolder(data, scene.Libraries()));
    }
    const std::string before = scene.Hive().Bytes();

    ProgramRun run;
    {
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.ReadOnlyHive) {
            // The file too: a writable hive in a read-only folder is written
            // in place.
            std::filesystem::permissions(scene.Hive().Path(), std::filesystem::perms::owner_read);
            readOnly = std::make_unique<ReadOnlyFolder>(scene.Hive().Folder());
        }
        run = RunInstaller(program, c.Arguments);
    }

    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Errors, CodePage::AnsiToUtf8(WithFolder(c.Messages, scene.Libraries())));
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadExpertsValues(scene.Libraries()), c.After);
    if (c.ExitCode != 0 && c.After == c.Before) {
        EXPECT_EQ(scene.Hive().Bytes(), before) << "the hive was written";
    }
}

const QString kInstall = QStringLiteral("--install");
const QString kUninstall = QStringLiteral("--uninstall");
const QString kQuiet = QStringLiteral("--quiet");
const QString kIde = QStringLiteral("--ide");
const std::vector<std::string> kBothLibraries = {"LsIDETools_7.so", "LsIDETools_2007.so"};
const ExpertsValues kBothHere = {{"LsIDETools_7", "@LsIDETools_7.so"},
                                 {"LsIDETools_2007", "@LsIDETools_2007.so"}};

INSTANTIATE_TEST_SUITE_P(
    Commands, SetUpProgramTest,
    testing::Values(CommandCase{"Install",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                false,
                                0,
                                "安装成功\nDelphi2007\nDelphi7\n",
                                kBothHere},
                    CommandCase{"InstallAgain",
                                {D7, D2007},
                                kBothHere,
                                kBothLibraries,
                                {kInstall, kQuiet},
                                false,
                                1,
                                "已经安装\nDelphi2007\nDelphi7\n",
                                kBothHere},
                    CommandCase{"InstallOverAnotherFolder",
                                {D7, D2007},
                                {{"LsIDETools_7", "/old/LsIDETools_7.so"},
                                 {"LsIDETools_2007", "@LsIDETools_2007.so"}},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                false,
                                0,
                                "安装成功\nDelphi7\n已经安装\nDelphi2007\n",
                                kBothHere},
                    CommandCase{"InstallOneIde",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kIde, QStringLiteral("2007"), kQuiet},
                                false,
                                0,
                                "安装成功\nDelphi2007\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"Uninstall",
                                {D7, D2007},
                                kBothHere,
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                false,
                                0,
                                "已经取消\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"UninstallAgain",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                false,
                                1,
                                "尚未安装\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"UninstallOneIde",
                                {D7, D2007},
                                kBothHere,
                                {},
                                {kUninstall, QStringLiteral("--ide=7"), kQuiet},
                                false,
                                0,
                                "已经取消\nDelphi7\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"IdeNotFound",
                                {D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kIde, QStringLiteral("7"), kQuiet},
                                false,
                                1,
                                "未检测到\nDelphi7\n",
                                {}},
                    CommandCase{"NoIdeAtAll",
                                {},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                false,
                                1,
                                "未检测到\nDelphi2010\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"ALibraryMissing",
                                {D7, D2007},
                                {},
                                {"LsIDETools_2007.so"},
                                {kInstall, kQuiet},
                                false,
                                2,
                                "安装成功\nDelphi2007\nDelphi7 未安装：缺少 @LsIDETools_7.so\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"TheOnlyLibraryMissing",
                                {D7},
                                {},
                                {},
                                {kInstall, kQuiet},
                                false,
                                2,
                                "安装失败\nDelphi7 未安装：缺少 @LsIDETools_7.so\n",
                                {}},
                    CommandCase{"InstallIntoAReadOnlyHive",
                                {D7},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                true,
                                2,
                                "Failed to set data for 'LsIDETools_7'\n",
                                {}},
                    CommandCase{"UninstallFromAReadOnlyHive",
                                {D7},
                                {{"LsIDETools_7", "@LsIDETools_7.so"}},
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                true,
                                2,
                                "Failed to delete value 'LsIDETools_7'\n",
                                {{"LsIDETools_7", "@LsIDETools_7.so"}}},
                    CommandCase{
                        "WrongIde",
                        {D7},
                        {},
                        kBothLibraries,
                        {kInstall, kIde, QStringLiteral("2010"), kQuiet},
                        false,
                        2,
                        "SetUpLsTools: --ide takes 7, 2007 or all\nTry SetUpLsTools --help.\n",
                        {}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });

TEST(SetUpProgramHelpTest, SaysTheOptionsTheExitCodesAndWhereTheLibrariesAreTaken) {
    const ProgramRun run = RunInstaller(LS_BIN_DIR "/SetUpLsTools", {QStringLiteral("--help")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Errors, "");
    for (const char* text : {"--install", "--uninstall", "--ide VERSION", "--quiet",
                             "Exit codes:", "  1  nothing to do", "Libraries: " LS_BIN_DIR "/\n"}) {
        EXPECT_NE(run.Output.find(text), std::string::npos) << text;
    }
}

}  // namespace
