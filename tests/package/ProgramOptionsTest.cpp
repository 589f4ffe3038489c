// The programs' command lines where there is no window system at all, as in
// a terminal over ssh or a build script: help, version and the installer's
// registry work answer and end with the promised exit codes instead of
// stopping at Qt's missing display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>
#include <string>

#include "package/ProgramRun.h"
#include "support/TempHive.h"

namespace {

using testing::HasSubstr;

struct OptionsCase {
    const char* Name;
    const char* Program;
    QStringList Arguments;
    int ExitCode;
    std::string Output;  // a part of standard output
    std::string Errors;  // UTF-8; a part of standard error
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.Name;
}

class ProgramOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ProgramOptionsTest, AnswersWithoutADisplay) {
    const OptionsCase& c = GetParam();
    // No IDE is found in an empty hive, so the registry work has nothing to do.
    const TempHive hive;
    const ProgramRun run =
        RunProgram(std::string(LS_BIN_DIR) + "/" + c.Program, c.Arguments, WithoutDisplay());
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors;
    EXPECT_THAT(run.Output, HasSubstr(c.Output));
    EXPECT_THAT(run.Errors, HasSubstr(c.Errors));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramOptionsTest,
    testing::Values(
        OptionsCase{"HostHelp", "idehost", Arguments({"--help"}), 0, "  --print-menu ", ""},
        // Qt's own options, which only its window system knows.
        OptionsCase{"HostHelpAll", "idehost", Arguments({"--help-all"}), 0, "  --platform ", ""},
        OptionsCase{"HostVersion", "idehost", Arguments({"--version"}), 0,
                    "idehost " LS_VERSION "\n", ""},
        OptionsCase{"InstallerHelp", "SetUpLsTools", Arguments({"--help"}), 0, "  --uninstall ",
                    ""},
        OptionsCase{"InstallerVersion", "SetUpLsTools", Arguments({"--version"}), 0,
                    "SetUpLsTools " LS_VERSION "\n", ""},
        OptionsCase{"QuietInstall", "SetUpLsTools",
                    Arguments({"--install", "--ide", "7", "--quiet"}), 1, "",
                    "未检测到\nDelphi7\n"},
        OptionsCase{"QuietUninstall", "SetUpLsTools", Arguments({"--uninstall", "--quiet"}), 1, "",
                    "未检测到\nDelphi2010\nDelphi2007\nDelphi7\n"},
        // Without a display the messages go to standard error, as with --quiet.
        OptionsCase{"InstallWithoutQuiet", "SetUpLsTools", Arguments({"--install", "--ide", "7"}),
                    1, "", "未检测到\nDelphi7\n"},
        OptionsCase{"WrongOption", "SetUpLsTools", Arguments({"--ide", "6", "--install"}), 2, "",
                    "--ide takes 7, 2007 or all"},
        OptionsCase{"Window", "SetUpLsTools", Arguments({}), 2, "",
                    "no display to show the window on"}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.Name); });

}  // namespace
