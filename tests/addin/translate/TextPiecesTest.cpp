/*
 * Runs TextPieces::Split over a table of texts, each with a byte limit. For each text it checks
 * that the pieces are the expected ones, that none exceeds the limit with its blanks counted in,
 * and that joining them gives the input back unchanged. The table goes from blank lines over
 * sentence ends and blanks to cuts inside a word.
 */
#include "addin/translate/TextPieces.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PiecesCase {
    const char* Text;
    std::size_t MaxBytes;
    // Each piece as "before|text|after".
    std::vector<std::string> Pieces;
};

// GoogleTest finds this function by its argument's type, so a failing case is printed as its text.
void PrintTo(const PiecesCase& c, std::ostream* out) {
    *out << c.Text;
}

std::string Shown(const TextPieces::TPiece& piece) {
    return std::string(piece.Before) + "|" + std::string(piece.Text) + "|" +
           std::string(piece.After);
}

class TextPiecesTest : public testing::TestWithParam<PiecesCase> {};

// The pieces are the text cut where a reader would pause, largest first,
// and each keeps the blanks around it.
TEST_P(TextPiecesTest, CutsAtTheLargestPauseWithinTheBound) {
    const PiecesCase& c = GetParam();
    const std::vector<TextPieces::TPiece> pieces = TextPieces::Split(c.Text, c.MaxBytes);
    std::vector<std::string> shown;
    std::string whole;
    for (const TextPieces::TPiece& piece : pieces) {
        shown.push_back(Shown(piece));
        const std::size_t length = piece.Before.size() + piece.Text.size() + piece.After.size();
        EXPECT_LE(length, c.MaxBytes);
        whole += std::string(piece.Before) + std::string(piece.Text) + std::string(piece.After);
    }
    EXPECT_EQ(shown, c.Pieces);
    EXPECT_EQ(whole, c.Text);
}

// "One one. Two two. Three" has 23 bytes, over its limit of 20, so it is cut after the second
// sentence at 17. In "version 1.5 of it" the point between digits ends no sentence; the cut falls
// after the blank, at exactly 12 bytes. An empty text gives no pieces.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPiecesTest,
    testing::Values(
        PiecesCase{"", 10, {}}, PiecesCase{" short text ", 20, {" |short text| "}},
        PiecesCase{"One. Two.\r\n\r\nThree. Four.", 20, {"|One. Two.|\r\n\r\n", "|Three. Four.|"}},
        PiecesCase{"One one. Two two. Three", 20, {"|One one. Two two.|", " |Three|"}},
        PiecesCase{"Is it? Yes! Sure", 12, {"|Is it? Yes!|", " |Sure|"}},
        PiecesCase{"version 1.5 of it", 12, {"|version 1.5| ", "|of it|"}},
        PiecesCase{"alpha beta gamma", 12, {"|alpha beta| ", "|gamma|"}},
        PiecesCase{"abcdefghij", 4, {"|abcd|", "|efgh|", "|ij|"}},
        // 我们。你们 in UTF-8: the sentence ends at 。, and no cut splits a
        // character.
        PiecesCase{"\xE6\x88\x91\xE4\xBB\xAC\xE3\x80\x82\xE4\xBD\xA0\xE4\xBB\xAC",
                   10,
                   {"|\xE6\x88\x91\xE4\xBB\xAC\xE3\x80\x82|", "|\xE4\xBD\xA0\xE4\xBB\xAC|"}},
        PiecesCase{"\xE6\x88\x91\xE4\xBB\xAC\xE4\xBD\xA0",
                   5,
                   {"|\xE6\x88\x91|", "|\xE4\xBB\xAC|", "|\xE4\xBD\xA0|"}}),
    [](const testing::TestParamInfo<PiecesCase>& info) {
        return CaseName(info.index, info.param.Text);
    });

}  // namespace
