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
    // In the cases below 0 means that something was changed, 1 that there was nothing to do, and 2
    // that the run failed or had to leave an IDE out.
    int ExitCode;
    std::string Errors;  // standard error, UTF-8
    std::string Output;
};

// Runs the program to its end and hands back all it left behind. A failed expectation in here does
// not stop the calling test, which goes on to compare the result.
ProgramRun RunInstaller(const std::string& program, const QStringList& arguments) {
    QProcess installer;
    // No display: --quiet needs none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // Goes as well, so that a platform chosen for the test run, such as offscreen, cannot hide
    // that the program wants a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    installer.setProcessEnvironment(environment);
    // Has to come before the start, while the process object can still be set up for the child.
    FilePermissionsChild::Apply(installer);
    installer.start(QString::fromStdString(program), arguments);
    // Waits up to a minute; the exit code and the collected output are complete only after the
    // end.
    EXPECT_TRUE(installer.waitForFinished(60000)) << "SetUpLsTools did not finish";
    // After a crash the exit code means nothing, so a normal end is checked on its own.
    EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
    return {installer.exitCode(), installer.readAllStandardError().toStdString(),
            installer.readAllStandardOutput().toStdString()};
}

// Each IDE's "Experts" value of the add-in, by library name, "@" for the
// folder of the installer and its libraries.
using ExpertsValues = std::map<std::string, std::string>;

// The hive's protection while the installer runs: none, no write permission
// (chmod 444), or that in a folder without write permission too.
enum class THive { Writable, ReadOnly, ReadOnlyInAReadOnlyFolder };

struct CommandCase {
    const char* Name;
    // The IDEs that are to be found, by registry key, with no value below them.
    std::vector<std::string> Keys;
    // Written before the run. Each name has to be the library of a known IDE, because the test
    // looks up the experts key by it.
    ExpertsValues Before;
    // Files placed beside the copied program, where it looks for them.
    std::vector<std::string> Libraries;
    QStringList Arguments;
    THive Hive;
    int ExitCode;
    // ANSI, lines ending in LF, "@" for the folder, "#" for the hive's path
    std::string Messages;
    // Compared as a whole with what the run leaves, so an IDE without an entry here must have no
    // value of ours.
    ExpertsValues After;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.Name;
}

// Works on its own copy of the text and goes on behind each inserted path, so a mark inside the
// path is not replaced again. With "x@y" and "/t/" the mark is at 1, the text becomes "x/t/y" and
// the search resumes at 4, on the "y".
std::string WithPath(std::string text, char mark, const std::string& path) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, 1, path);
        at += path.size();
    }
    return text;
}

std::string WithFolder(const std::string& text, const std::string& folder) {
    return WithPath(text, '@', folder);
}

// The loop goes by reference, so the pointer returned is to the entry in the table itself and
// stays valid after the call. An unknown name gives null.
const TIdeRelease* IdeOfLibrary(const std::string& library) {
    for (const TIdeRelease& ide : KnownIdes) {
        if (library == ide.Library) {
            return &ide;
        }
    }
    return nullptr;
}

// Reads the state back in the notation of the cases, the reverse of WithFolder: with the folder
// "/t/", a value "/t/LsIDETools_7.so" is shown as "@LsIDETools_7.so", while "/old/LsIDETools_7.so"
// stays as it is. An IDE without the value gets no entry, which keeps absent apart from empty.
ExpertsValues ReadExpertsValues(const std::string& folder) {
    ExpertsValues values;
    for (const TIdeRelease& ide : KnownIdes) {
        if (const auto value = SetUpScene::Value(ide.ExpertsKey(), ide.Library)) {
            std::string shown = *value;
            // Only a leading folder is shortened, so a path that merely contains it further on
            // still shows in full.
            if (shown.starts_with(folder)) {
                shown.replace(0, folder.size(), "@");
            }
            values[ide.Library] = shown;
        }
    }
    return values;
}

class SetUpProgramTest : public testing::TestWithParam<CommandCase> {};

// Reading for all, writing for nobody, as after chmod 444.
const auto kReadOnly = std::filesystem::perms(0444);

// Builds the scene, protects the hive if the case asks for it, runs the program and then compares
// the exit code, both outputs, the values and the hive file itself.
TEST_P(SetUpProgramTest, DoesTheButtonsWorkForTheIdesNamedAndSaysHowItWent) {
    const CommandCase& c = GetParam();
    SetUpScene scene;
    // The program takes the libraries from its own folder, so a copy in the scene's folder sees
    // just those the case supplies and not the ones of the build.
    const std::string program = scene.Libraries() + "SetUpLsTools";
    std::filesystem::copy_file(LS_BIN_DIR "/SetUpLsTools", program);
    for (const std::string& file : c.Libraries) {
        scene.AddLibrary(file);
    }
    for (const std::string& key : c.Keys) {
        SetUpScene::AddKey(key);
    }
    for (const auto& [library, data] : c.Before) {
        // The marks are filled in first, since the program compares with real paths when it
        // decides whether an IDE is already registered from this folder.
        SetUpScene::SetValue(IdeOfLibrary(library)->ExpertsKey(), library,
                             WithFolder(data, scene.Libraries()));
    }
    // Taken after the last write of the setup and before the run, so any difference later is the
    // program's doing.
    const std::string before = scene.Hive().Bytes();

    ProgramRun run;
    {
        // Filled only for the case that needs it. It is destroyed at the end of this block, after
        // the run but before the checks and before the scene goes.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.Hive != THive::Writable) {
            // Comes after all keys and values are written, as the setup needs a hive it can write
            // to.
            std::filesystem::permissions(scene.Hive().Path(), kReadOnly);
        }
        if (c.Hive == THive::ReadOnlyInAReadOnlyFolder) {
            readOnly = std::make_unique<ReadOnlyFolder>(scene.Hive().Folder());
        }
        run = RunInstaller(program, c.Arguments);
    }

    EXPECT_EQ(run.ExitCode, c.ExitCode);
    // The expected text is ANSI and the program writes UTF-8, so it is converted once both marks
    // are filled in.
    EXPECT_EQ(run.Errors, CodePage::AnsiToUtf8(WithPath(WithFolder(c.Messages, scene.Libraries()),
                                                        '#', scene.Hive().Path())));
    // What a run has to say about its work goes to standard error alone.
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadExpertsValues(scene.Libraries()), c.After);
    // A run that fails or finds nothing to do must leave the file byte for byte as it was; equal
    // values alone would not show a rewrite. ALibraryMissing ends with 2 too but registers Delphi
    // 2007, so its values differ and the check does not apply.
    if (c.ExitCode != 0 && c.After == c.Before) {
        EXPECT_EQ(scene.Hive().Bytes(), before) << "the hive was written";
    }
    if (c.Hive != THive::Writable) {
        // In a folder that can be written, a read-only file could still be replaced by a new one.
        // Unchanged permissions, along with the unchanged bytes, speak against that.
        EXPECT_EQ(std::filesystem::status(scene.Hive().Path()).permissions(), kReadOnly);
    }
}

const QString kInstall = QStringLiteral("--install");
const QString kUninstall = QStringLiteral("--uninstall");
const QString kQuiet = QStringLiteral("--quiet");
const QString kIde = QStringLiteral("--ide");
// None for Delphi 2010, whose key is not created in any case below.
const std::vector<std::string> kBothLibraries = {"LsIDETools_7.so", "LsIDETools_2007.so"};
// Installing and uninstalling give the same text, as both have to write the hive.
const std::string kReadOnlyHive = "Cannot create file \"#\". The file is read-only\n";
// Serves as the state before and after: InstallAgain starts from it and must end with it.
const ExpertsValues kBothHere = {{"LsIDETools_7", "@LsIDETools_7.so"},
                                 {"LsIDETools_2007", "@LsIDETools_2007.so"}};

// InstallOverAnotherFolder shows how the IDEs are sorted: Delphi 7 points to "/old" and is written
// anew, Delphi 2007 already points here and is listed apart, and one change is enough for exit
// code 0. UninstallOneIde has no libraries at all, since removing needs none. IDEs not found are
// named only if no IDE asked for is there: NoIdeAtAll lists all three, Install says nothing of
// Delphi 2010. WrongIde fails on the arguments, so the message carries the program's name and a
// hint to the help.
INSTANTIATE_TEST_SUITE_P(
    Commands, SetUpProgramTest,
    testing::Values(CommandCase{"Install",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::Writable,
                                0,
                                "安装成功\nDelphi2007\nDelphi7\n",
                                kBothHere},
                    CommandCase{"InstallAgain",
                                {D7, D2007},
                                kBothHere,
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::Writable,
                                1,
                                "已经安装\nDelphi2007\nDelphi7\n",
                                kBothHere},
                    CommandCase{"InstallOverAnotherFolder",
                                {D7, D2007},
                                {{"LsIDETools_7", "/old/LsIDETools_7.so"},
                                 {"LsIDETools_2007", "@LsIDETools_2007.so"}},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::Writable,
                                0,
                                "安装成功\nDelphi7\n已经安装\nDelphi2007\n",
                                kBothHere},
                    CommandCase{"InstallOneIde",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kIde, QStringLiteral("2007"), kQuiet},
                                THive::Writable,
                                0,
                                "安装成功\nDelphi2007\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"Uninstall",
                                {D7, D2007},
                                kBothHere,
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                THive::Writable,
                                0,
                                "已经取消\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"UninstallAgain",
                                {D7, D2007},
                                {},
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                THive::Writable,
                                1,
                                "尚未安装\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"UninstallOneIde",
                                {D7, D2007},
                                kBothHere,
                                {},
                                {kUninstall, QStringLiteral("--ide=7"), kQuiet},
                                THive::Writable,
                                0,
                                "已经取消\nDelphi7\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"IdeNotFound",
                                {D2007},
                                {},
                                kBothLibraries,
                                {kInstall, kIde, QStringLiteral("7"), kQuiet},
                                THive::Writable,
                                1,
                                "未检测到\nDelphi7\n",
                                {}},
                    CommandCase{"NoIdeAtAll",
                                {},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::Writable,
                                1,
                                "未检测到\nDelphi2010\nDelphi2007\nDelphi7\n",
                                {}},
                    CommandCase{"ALibraryMissing",
                                {D7, D2007},
                                {},
                                {"LsIDETools_2007.so"},
                                {kInstall, kQuiet},
                                THive::Writable,
                                2,
                                "安装成功\nDelphi2007\nDelphi7 未安装：缺少 @LsIDETools_7.so\n",
                                {{"LsIDETools_2007", "@LsIDETools_2007.so"}}},
                    CommandCase{"TheOnlyLibraryMissing",
                                {D7},
                                {},
                                {},
                                {kInstall, kQuiet},
                                THive::Writable,
                                2,
                                "安装失败\nDelphi7 未安装：缺少 @LsIDETools_7.so\n",
                                {}},
                    CommandCase{"InstallIntoAReadOnlyHive",
                                {D7},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::ReadOnly,
                                2,
                                kReadOnlyHive,
                                {}},
                    CommandCase{"UninstallFromAReadOnlyHive",
                                {D7},
                                {{"LsIDETools_7", "@LsIDETools_7.so"}},
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                THive::ReadOnly,
                                2,
                                kReadOnlyHive,
                                {{"LsIDETools_7", "@LsIDETools_7.so"}}},
                    CommandCase{"InstallIntoAReadOnlyHiveInAReadOnlyFolder",
                                {D7},
                                {},
                                kBothLibraries,
                                {kInstall, kQuiet},
                                THive::ReadOnlyInAReadOnlyFolder,
                                2,
                                kReadOnlyHive,
                                {}},
                    CommandCase{"UninstallFromAReadOnlyHiveInAReadOnlyFolder",
                                {D7},
                                {{"LsIDETools_7", "@LsIDETools_7.so"}},
                                kBothLibraries,
                                {kUninstall, kQuiet},
                                THive::ReadOnlyInAReadOnlyFolder,
                                2,
                                kReadOnlyHive,
                                {{"LsIDETools_7", "@LsIDETools_7.so"}}},
                    CommandCase{
                        "WrongIde",
                        {D7},
                        {},
                        kBothLibraries,
                        {kInstall, kIde, QStringLiteral("2010"), kQuiet},
                        THive::Writable,
                        2,
                        "SetUpLsTools: --ide takes 7, 2007 or all\nTry SetUpLsTools --help.\n",
                        {}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });

// Runs the program where the build put it, with no scene, as help touches no IDE. Here the text
// belongs on standard output and standard error stays empty, the other way round from the runs
// that do work.
TEST(SetUpProgramHelpTest, SaysTheOptionsTheExitCodesAndWhereTheLibrariesAreTaken) {
    const ProgramRun run = RunInstaller(LS_BIN_DIR "/SetUpLsTools", {QStringLiteral("--help")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Errors, "");
    // Looks for pieces only, so the wording around them can change. The last piece ends in a line
    // break, which pins the folder as the end of its line, closing slash included.
    for (const char* text : {"--install", "--uninstall", "--ide VERSION", "--quiet",
                             "Exit codes:", "  1  nothing to do", "Libraries: " LS_BIN_DIR "/\n"}) {
        // The piece itself is added to the message, because the loop would otherwise not tell
        // which one failed.
        EXPECT_NE(run.Output.find(text), std::string::npos) << text;
    }
}

}  // namespace
