/*
 * Runs the parser, the Exec splitter and the field code check on strings alone, with no files
 * involved. Exec is read in two stages: Parse undoes the escapes of string values but leaves
 * quotes and their backslashes in place, and ExecWords undoes those. The tables give input and
 * expected result for each stage.
 */
#include "platform/winapi/DesktopEntry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    // The braces in the table run Type, Exec, Icon, Hidden; a key the text lacks is expected empty
    // or false.
    TDesktopEntry expected;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

const ParseCase ParseCases[] = {
    {"Plain",
     "[Desktop Entry]\nType=Application\nExec=tool %f\nIcon=tool\n",
     {"Application", "tool %f", "tool", false}},
    {"BlanksAroundEqualsAndCrLf",
     "[Desktop Entry]\r\nType = Application\r\nIcon =  tool \r\n",
     {"Application", "", "tool", false}},
    {"OnlyTheEntryGroup",
     "Icon=before\n[Desktop Action New]\nExec=other\nIcon=other\n[Desktop Entry]\nIcon=tool\n"
     "[Desktop Action Old]\nIcon=after\n",
     {"", "", "tool", false}},
    {"CommentsAndLocalisedKeysSkipped",
     "# Icon=comment\n[Desktop Entry]\nIcon[de]=werkzeug\nIcon=tool\nExec[fr]=outil\n",
     {"", "", "tool", false}},
    {"StringEscapes",
     "[Desktop Entry]\nIcon=/opt/my\\stool\\\\x\\ty\nExec=a\\\"b\\$c\n",
     {"", "a\\\"b\\$c", "/opt/my tool\\x\ty", false}},
    {"Hidden", "[Desktop Entry]\nHidden=true\n", {"", "", "", true}},
    {"HiddenOnlyWhenTrue", "[Desktop Entry]\nHidden=yes\n", {"", "", "", false}},
    {"ValueWithEquals", "[Desktop Entry]\nExec=env A=1 tool\n", {"", "env A=1 tool", "", false}},
};

class DesktopEntryParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DesktopEntryParseTest, ReadsTheKeysOfTheEntryGroup) {
    const TDesktopEntry entry = DesktopEntry::Parse(GetParam().text);
    const TDesktopEntry& expected = GetParam().expected;
    // Compared field by field, so a failure names the key that differs.
    EXPECT_EQ(entry.Type, expected.Type);
    EXPECT_EQ(entry.Exec, expected.Exec);
    EXPECT_EQ(entry.Icon, expected.Icon);
    EXPECT_EQ(entry.Hidden, expected.Hidden);
}

INSTANTIATE_TEST_SUITE_P(Files, DesktopEntryParseTest, testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExecCase {
    const char* name;
    const char* exec;
    std::vector<std::string> words;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const ExecCase& c, std::ostream* os) {
    *os << c.name;
}

// Blanks and tabs separate words outside quotes. Inside double quotes a backslash drops out before
// a quote, backslash, dollar sign or backtick. A quoted nothing still yields an empty word,
// whereas an empty value yields no words. Field codes come through as ordinary words.
const ExecCase ExecCases[] = {
    {"Bare", "tool", {"tool"}},
    {"WithFieldCode", "/usr/bin/tool %U", {"/usr/bin/tool", "%U"}},
    {"RunsOfBlanks", "  tool \t -x  ", {"tool", "-x"}},
    {"QuotedWithBlank", "\"/opt/My Tools/tool\" %f", {"/opt/My Tools/tool", "%f"}},
    {"QuotedEscapes", "\"/opt/a\\\"b\\\\c\\$d\\`e\"", {"/opt/a\"b\\c$d`e"}},
    {"QuotedEmpty", "tool \"\"", {"tool", ""}},
    {"Empty", "", {}},
};

class DesktopEntryExecTest : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopEntryExecTest, SplitsIntoWords) {
    EXPECT_EQ(DesktopEntry::ExecWords(GetParam().exec), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Values, DesktopEntryExecTest, testing::ValuesIn(ExecCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopEntryFieldCodeTest, KnowsTheLaunchersCodes) {
    for (const char* code : {"%f", "%F", "%u", "%U", "%i", "%c", "%k", "%d", "%m"}) {
        EXPECT_TRUE(DesktopEntry::IsFieldCode(code)) << code;
    }
    // A code is a percent sign and one known letter, nothing more: %% is an escaped percent sign,
    // %x has an unknown letter and %fU is too long.
    for (const char* word : {"%", "%%", "%x", "%fU", "f", "-f", ""}) {
        EXPECT_FALSE(DesktopEntry::IsFieldCode(word)) << word;
    }
}

}  // namespace
