#include "platform/rtl/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// "誠" is D5 5C in GBK: its trail byte has the value of a backslash.
TEST(CommandLine, SplitsAsAWindowsProgramReadsItsCommandLine) {
    const struct {
        std::string line;
        Args arguments;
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

TEST(CommandLine, QuotedArgumentsReadBackUnchanged) {
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"plain", "plain"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"ends in \\", "\"ends in \\\\\""},
        {"\\\"", "\"\\\\\\\"\""},
        {"程序 文件/誠", "\"程序 文件/誠\""},
        {"誠 ", "\"誠 \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CommandLine::Quote(c.argument), c.quoted);
    }
    Args all;
    for (const auto& c : cases) {
        all.push_back(c.argument);
    }
    const CommandLine::TArguments back = CommandLine::Split(CommandLine::Join(all));
    EXPECT_EQ(back.Arguments, all);
    EXPECT_FALSE(back.OpenQuote);
}

}  // namespace
