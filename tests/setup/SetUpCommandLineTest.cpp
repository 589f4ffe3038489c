/*
 * Checks how a list of arguments becomes a command: the action, the IDEs to work on, quiet or not,
 * and an error text. Each case gives its arguments without the program's path; the test puts one
 * in front, parses and compares all four results. Nothing is registered here. In the cases a
 * refused line comes back with the Window action, no IDEs and Quiet off, the same as an empty
 * line, so only the error text tells the two apart.
 */
#include "setup/SetUpCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using TAction = TSetUpCommand::TAction;

struct ParseCase {
    const char* Name;
    QStringList Arguments;
    TAction Action;
    std::vector<std::string> Ides;  // names, in the order worked on
    bool Quiet;
    // Empty when the arguments are accepted.
    std::string Error;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.Name;
}

class SetUpCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(SetUpCommandLineTest, ReadsTheActionTheIdesAndWhereMessagesGo) {
    QStringList arguments = GetParam().Arguments;
    // The list is laid out as a program receives it, with its own path first, so the options under
    // test start at the second place.
    arguments.prepend(QStringLiteral("/usr/bin/SetUpLsTools"));
    const TSetUpCommand command = SetUpCommandLine::Parse(arguments);

    EXPECT_EQ(command.Error, GetParam().Error);
    EXPECT_EQ(command.Action, GetParam().Action);
    std::vector<std::string> ides;
    // The command holds pointers to releases; their names are compared instead, which also makes a
    // failure readable. Order counts, as the vectors must match item by item.
    for (const TIdeRelease* ide : command.Ides) {
        ides.emplace_back(ide->Name);
    }
    EXPECT_EQ(ides, GetParam().Ides);
    EXPECT_EQ(command.Quiet, GetParam().Quiet);
}

// Both the default without --ide and the meaning of "all". Delphi2010 is in it although --ide does
// not take 2010 by itself.
const std::vector<std::string> kAll = {"Delphi2010", "Delphi2007", "Delphi7"};
const char* const kOnlyWithAction = "--ide and --quiet go with --install or --uninstall";

// UninstallAllQuietly puts --quiet ahead of the action, so the order of options must not matter.
// The value of --ide may follow as its own argument or after an equals sign. A bare "7" is no
// shorthand for --ide 7 but a stray argument. QuietAlone expects Quiet to be false: an option
// given without an action is refused, not remembered.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SetUpCommandLineTest,
    testing::Values(
        ParseCase{"NoneShowsTheWindow", {}, TAction::Window, {}, false, ""},
        ParseCase{"Help", {QStringLiteral("--help")}, TAction::Help, {}, false, ""},
        ParseCase{"ShortHelp", {QStringLiteral("-h")}, TAction::Help, {}, false, ""},
        ParseCase{"InstallAllByDefault",
                  {QStringLiteral("--install")},
                  TAction::Install,
                  kAll,
                  false,
                  ""},
        ParseCase{"UninstallAllQuietly",
                  {QStringLiteral("--quiet"), QStringLiteral("--uninstall"),
                   QStringLiteral("--ide"), QStringLiteral("all")},
                  TAction::Uninstall,
                  kAll,
                  true,
                  ""},
        ParseCase{"OneIde",
                  {QStringLiteral("--install"), QStringLiteral("--ide"), QStringLiteral("7")},
                  TAction::Install,
                  {"Delphi7"},
                  false,
                  ""},
        ParseCase{"OneIdeWithEquals",
                  {QStringLiteral("--uninstall"), QStringLiteral("--ide=2007")},
                  TAction::Uninstall,
                  {"Delphi2007"},
                  false,
                  ""},
        ParseCase{"BothActions",
                  {QStringLiteral("--install"), QStringLiteral("--uninstall")},
                  TAction::Window,
                  {},
                  false,
                  "--install and --uninstall exclude each other"},
        ParseCase{"UnknownIde",
                  {QStringLiteral("--install"), QStringLiteral("--ide"), QStringLiteral("2010")},
                  TAction::Window,
                  {},
                  false,
                  "--ide takes 7, 2007 or all"},
        ParseCase{"IdeWithoutValue",
                  {QStringLiteral("--install"), QStringLiteral("--ide")},
                  TAction::Window,
                  {},
                  false,
                  "Missing value after '--ide'."},
        ParseCase{
            "QuietAlone", {QStringLiteral("--quiet")}, TAction::Window, {}, false, kOnlyWithAction},
        ParseCase{"IdeAlone",
                  {QStringLiteral("--ide"), QStringLiteral("7")},
                  TAction::Window,
                  {},
                  false,
                  kOnlyWithAction},
        ParseCase{"UnknownOption",
                  {QStringLiteral("--force")},
                  TAction::Window,
                  {},
                  false,
                  "Unknown option 'force'."},
        ParseCase{"StrayArgument",
                  {QStringLiteral("--install"), QStringLiteral("7")},
                  TAction::Window,
                  {},
                  false,
                  "Unexpected argument: 7"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.Name; });

}  // namespace
