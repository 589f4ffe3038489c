/*
 * Tests that CommandLine splits a line by the Windows rules and that Quote and Join produce lines
 * which Split reads back unchanged. Texts are GBK, where the second byte of a character may equal
 * a backslash, so all of this has to go by characters and not by bytes. One table of quoting cases
 * serves both the single and the joined round trip.
 */
#include "platform/rtl/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// "誠" is D5 5C in GBK: its trail byte has the value of a backslash.
TEST(CommandLine, SplitsAsAWindowsProgramReadsItsCommandLine) {
    const struct {
        std::string line;
        Args arguments;
        // Set when the line ends inside quotes; the arguments read so far are returned all the
        // same.
        bool openQuote;
    } cases[] = {
        {"", {}, false},
        {"   ", {}, false},
        {"a b", {"a", "b"}, false},
        {"  a\t  b  ", {"a", "b"}, false},
        {"\"a b\" c", {"a b", "c"}, false},
        {"a\"b c\"d", {"ab cd"}, false},
        {"\"\" x", {"", "x"}, false},
        {"\\\"x\\\"", {"\"x\""}, false},
        {"a\\\\b c\\", {"a\\\\b", "c\\"}, false},
        {"\"a\\\\\" b", {"a\\", "b"}, false},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}, false},
        {"中文 \"C:/程序 文件/a.txt\"", {"中文", "C:/程序 文件/a.txt"}, false},
        {"\"誠\" x", {"誠", "x"}, false},
        {"誠\\\" x", {"誠\"", "x"}, false},
        {"\"a b", {"a b"}, true},
        {"a \"", {"a", ""}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine::TArguments split = CommandLine::Split(c.line);
        EXPECT_EQ(split.Arguments, c.arguments);
        EXPECT_EQ(split.OpenQuote, c.openQuote);
    }
}

struct QuoteCase {
    std::string Name;
    std::string Argument;
    std::string Quoted;
};

// Bytes 0x81 to 0xFE lead a GBK character only before a trail byte, and a
// backslash is one: a lead byte alone must never meet an escaping backslash.
const QuoteCase kQuoteCases[] = {
    {"Plain", "plain", "plain"},
    {"BackslashesWithoutQuote", "C:\\dir\\", "C:\\dir\\"},
    {"Empty", "", "\"\""},
    {"Blank", "a b", "\"a b\""},
    {"Tab", "tab\there", "\"tab\there\""},
    {"Quotes", "say \"hi\"", "\"say \\\"hi\\\"\""},
    {"BackslashBeforeClosingQuote", "ends in \\", "\"ends in \\\\\""},
    {"BackslashBeforeQuote", "\\\"", "\"\\\\\\\"\""},
    {"GbkWithBlank", "程序 文件/誠", "\"程序 文件/誠\""},
    {"GbkBeforeBlank", "誠 ", "\"誠 \""},
    {"Bytes_81_22", "\x81\"", "\"\x81\"\"\""},
    {"Bytes_81_22_22", "\x81\"\"", "\"\x81\"\"\\\"\""},
    {"Bytes_FE_22", "\xFE\"", "\"\xFE\"\"\""},
    {"Bytes_FF_22", "\xFF\"", "\"\xFF\\\"\""},
    {"Bytes_81_81_22", "\x81\x81\"", "\"\x81\x81\\\"\""},
    {"Bytes_81_81_81_22", "\x81\x81\x81\"", "\"\x81\x81\x81\"\"\""},
    {"Bytes_81_5C_5C_22", "\x81\\\\\"", "\"\x81\\\\\\\\\"\""},
    {"Bytes_20_81_5C_5C", " \x81\\\\", "\" \x81\\\\\\\""},
    {"LoneLeadBeforeBlank", "\x81 x", "\"\x81 x\""},
    {"LoneLeadAtEnd", "a\x81", "a\x81"},
    {"LoneLeadBeforeClosingQuote", "a \x81", "\"a \x81\""},
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.Name;
}

class QuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, QuotesOnlyWhereItMustAndReadsBackUnchanged) {
    // After a lone 81 the quote is doubled, since 81 and an escaping backslash would read as one
    // character. In 81 81 the bytes already pair up, so the usual backslash is used again.
    EXPECT_EQ(CommandLine::Quote(GetParam().Argument), GetParam().Quoted);
    const CommandLine::TArguments back = CommandLine::Split(GetParam().Quoted);
    // Exactly one argument must come back, even for the empty one.
    EXPECT_EQ(back.Arguments, Args{GetParam().Argument});
    EXPECT_FALSE(back.OpenQuote);
}

INSTANTIATE_TEST_SUITE_P(Arguments, QuoteTest, testing::ValuesIn(kQuoteCases),
                         [](const testing::TestParamInfo<QuoteCase>& info) {
                             return info.param.Name;
                         });

TEST(CommandLine, JoinedArgumentsReadBackUnchanged) {
    Args all;
    for (const QuoteCase& c : kQuoteCases) {
        all.push_back(c.Argument);
    }
    // An argument ending in a lone lead byte, such as a\x81, stands before others here, so that
    // byte must not swallow the separating blank.
    const CommandLine::TArguments back = CommandLine::Split(CommandLine::Join(all));
    EXPECT_EQ(back.Arguments, all);
    EXPECT_FALSE(back.OpenQuote);
}

}  // namespace
