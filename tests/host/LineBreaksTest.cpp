// Each line's break read out of a text, and the break most lines have.

#include "host/LineBreaks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using enum TLineBreak;

struct BreaksCase {
    const char* Name;
    std::u16string Text;
    std::u16string Lines;
    std::vector<TLineBreak> Breaks;
    TLineBreak Common;
};

void PrintTo(const BreaksCase& c, std::ostream* os) {
    *os << c.Name;
}

class LineBreaksTest : public testing::TestWithParam<BreaksCase> {};

TEST_P(LineBreaksTest, SplitsTheTextIntoLinesAndKeepsEachBreak) {
    const BreaksCase& c = GetParam();
    // Split rewrites the string it is given, so it works on a copy and c.Text stays whole for the
    // comparison at the end.
    std::u16string text = c.Text;
    const std::vector<TLineBreak> breaks = LineBreaks::Split(text);
    EXPECT_EQ(text, c.Lines);
    EXPECT_EQ(breaks, c.Breaks);
    // Lf is the answer when there is no break to count, as in NoBreak. On equal counts the break
    // met first wins: {CrLf, Lf} gives CrLf.
    EXPECT_EQ(LineBreaks::MostCommon(breaks, Lf), c.Common);
    std::u16string joined;
    std::size_t next = 0;
    for (const char16_t unit : text) {
        // Each line feed left in the text takes the next break, so the way back works only with
        // one break per line feed, in order: "\n\n" with {Cr, CrLf} gives "\r\r\n" again.
        joined += unit == u'\n' ? std::u16string(LineBreaks::Units(breaks[next++]))
                                : std::u16string(1, unit);
    }
    EXPECT_EQ(joined, c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaksTest,
    testing::Values(BreaksCase{"NoBreak", u"a", u"a", {}, Lf},
                    BreaksCase{"CrLf", u"a\r\nb\r\n", u"a\nb\n", {CrLf, CrLf}, CrLf},
                    BreaksCase{"LoneCr", u"a\rb\r", u"a\nb\n", {Cr, Cr}, Cr},
                    BreaksCase{"Mixed", u"a\nb\r\nc\rd\n", u"a\nb\nc\nd\n", {Lf, CrLf, Cr, Lf}, Lf},
                    BreaksCase{"CrBeforeCrLf", u"\r\r\n", u"\n\n", {Cr, CrLf}, Cr},
                    BreaksCase{"TieGoesToTheFirst", u"a\r\nb\n", u"a\nb\n", {CrLf, Lf}, CrLf},
                    BreaksCase{"LfCr", u"\n\r", u"\n\n", {Lf, Cr}, Lf}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
