/*
 * Checks how TToolOutputLines turns a tool's raw bytes into lines of text: breaks, conversion to
 * GBK, control characters, overlong lines and the places named in compiler messages. Bytes go in
 * through Add in pieces of any size, finished lines come out through the callback, and Finish
 * gives a last line without a break. ReadInPieces does all this for a chosen piece size, so a test
 * can show that the size changes nothing.
 */
#include "addin/outtools/ToolOutputLines.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TKind = TCompilerMessage::TKind;

struct LinesRead {
    std::vector<std::string> Texts;
    std::vector<TToolLine> Lines;
};

// The bytes given in pieces of `piece` bytes, as reads may split them.
LinesRead ReadInPieces(const std::string& bytes, std::size_t piece,
                       const std::string& folder = "") {
    LinesRead read;
    TToolOutputLines lines(folder, [&](TToolLine&& line) {
        // Copied before the move in the next statement, which may leave line.Text empty.
        read.Texts.push_back(line.Text);
        read.Lines.push_back(std::move(line));
    });
    for (std::size_t pos = 0; pos < bytes.size(); pos += piece) {
        // substr stops at the end of the bytes, so the last piece may be shorter.
        lines.Add(std::string_view(bytes).substr(pos, piece));
    }
    lines.Finish();
    return read;
}

struct BytesCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Texts;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BytesCase& c, std::ostream* out) {
    *out << c.Name;
}

class OutputBytes : public testing::TestWithParam<BytesCase> {};

// Whatever the reads' sizes, the same lines come out.
TEST_P(OutputBytes, BecomeTheseLines) {
    // Pieces of 1 part every multi-byte character and every CR from its LF, pieces of 3 shift the
    // cuts, and 65536 takes each stream whole.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{65536}}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(ReadInPieces(GetParam().Bytes, piece).Texts, GetParam().Texts);
    }
}

// The NUL case gives its length, since a string built from the bare literal would stop at the NUL.
// The lambda makes each Name part of the test's name, so names must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Streams, OutputBytes,
    testing::Values(
        BytesCase{"LinesEndInLfOrCrLf", "one\ntwo\r\nthree\n", {"one", "two", "three"}},
        BytesCase{"ALastLineWithoutBreakComesAtTheEnd", "a\nb", {"a", "b"}},
        BytesCase{"EmptyLinesStay", "\n\nx\n", {"", "", "x"}}, BytesCase{"NothingIsNoLine", "", {}},
        // "中文" in UTF-8 and in GBK both give the GBK bytes.
        BytesCase{"Utf8BecomesAnsi", "\xE4\xB8\xAD\xE6\x96\x87\n", {"\xD6\xD0\xCE\xC4"}},
        BytesCase{"GbkStaysAsItIs", "\xD6\xD0\xCE\xC4\n", {"\xD6\xD0\xCE\xC4"}},
        BytesCase{"ControlCharactersAndNulShowAsQuestionMarks",
                  std::string("a\0b\x1B[31mc\x7F\td\n", 12),
                  {"a?b?[31mc?\td"}},
        BytesCase{"NeitherUtf8NorGbkStaysAsItCame", "\xFF\xFE\x80\n", {"\xFF\xFE\x80"}}),
    [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.Name); });

TEST(ToolOutputLinesTest, ALineTooLongIsCutAndSaysHowMuchWasLeftOut) {
    // Of the 3 * kMaxLineBytes + 5 bytes the first kMaxLineBytes stay, and the other 2 *
    // kMaxLineBytes + 5 must appear as a number in the text.
    const std::string longLine(3 * TToolOutputLines::kMaxLineBytes + 5, 'x');
    for (const std::size_t piece : {std::size_t{7}, std::size_t{65536}}) {
        SCOPED_TRACE(piece);
        const LinesRead read = ReadInPieces(longLine + "\nnext\n" + longLine, piece);
        ASSERT_EQ(read.Texts.size(), 3u);
        for (const std::size_t line : {0u, 2u}) {
            EXPECT_TRUE(
                read.Texts[line].starts_with(std::string(TToolOutputLines::kMaxLineBytes, 'x')));
            EXPECT_NE(
                read.Texts[line].find(std::to_string(2 * TToolOutputLines::kMaxLineBytes + 5)),
                std::string::npos)
                << read.Texts[line].substr(TToolOutputLines::kMaxLineBytes);
        }
        // The cut must not carry over into the line that follows.
        EXPECT_EQ(read.Texts[1], "next");
    }
}

TEST(ToolOutputLinesTest, CompilerPlacesAreTakenAgainstTheToolsFolder) {
    // The first line names a file but no place, so it stays plain text. The relative unit2.pas is
    // joined to the folder, while the absolute path is kept as it is.
    const LinesRead read = ReadInPieces(
        "Compiling bad.pas\n"
        "unit2.pas(5,3) Error: Identifier not found \"x\"\n"
        "/abs/a.c:7:1: warning: w\n",
        65536, "/work/proj");
    ASSERT_EQ(read.Lines.size(), 3u);
    EXPECT_EQ(read.Lines[0].Kind, TKind::None);
    EXPECT_EQ(read.Lines[1].File, "/work/proj/unit2.pas");
    EXPECT_EQ(read.Lines[1].Line, 5);
    EXPECT_EQ(read.Lines[1].Column, 3);
    EXPECT_TRUE(read.Lines[1].IsErrorWithPlace());
    EXPECT_EQ(read.Lines[2].File, "/abs/a.c");
    EXPECT_EQ(read.Lines[2].Kind, TKind::Warning);
}

}  // namespace
