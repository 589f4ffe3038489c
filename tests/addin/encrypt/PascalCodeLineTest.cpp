// The decryption code line as Pascal source: read back as a compiler reads
// it, it passes exactly its arguments, and no line passes 1023 bytes.

#include "CodeLineReader.h"

#include "addin/encrypt/PascalCodeLine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using PascalCodeLine::MaxLineBytes;
using PascalCodeLine::Number;
using PascalCodeLine::TArgument;
using PascalCodeLine::Text;

std::vector<std::string> Lines(const std::string& code) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = code.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(code.substr(start, end - start));
    }
    lines.push_back(code.substr(start));
    return lines;
}

std::string Alternating(std::size_t length, char a, char b) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += i % 2 == 0 ? a : b;
    }
    return text;
}

TEST(PascalCodeLine, ShortCallsStayOnOneLine) {
    EXPECT_EQ(PascalCodeLine::Call("DES.DecryptStrHex", {Text(""), Text("it's")}),
              "DES.DecryptStrHex('','it''s');");
    EXPECT_EQ(PascalCodeLine::Call("LsStrEncrypt.Decrypt", {Text("a\r\nb"), Number("6137")}),
              "LsStrEncrypt.Decrypt('a'#13#10'b',6137);");
}

// What a line starts with that cannot be broken: up to its first '+', or
// all of it.
std::size_t FirstPieceSize(const std::string& line) {
    const std::size_t end = line.find('+');
    return end == std::string::npos ? line.size() : end + 1;
}

// Lines are filled up to the limit and broken after a '+'; where the
// literals of two arguments cannot share a line, after the ','. The texts
// hold no '+' or ',' of their own.
TEST(PascalCodeLine, LongCallsBreakBeforeALinePasses1023Bytes) {
    const struct {
        std::string Name;
        std::string First;
        std::string Second;
        std::size_t Lines;  // 0: as many as it takes
    } cases[] = {
        // "DES.DecryptStrHex(" 4 literals of 989 characters ",'');"
        {"just fits", std::string(989, 'A'), "", 1},
        {"one byte more", std::string(990, 'A'), "", 2},
        {"long hex", std::string(20000, 'F'), "key", 0},
        {"quotes and control characters", Alternating(600, 'A', '\''), Alternating(600, '\'', '\t'),
         0},
        {"literals that cannot share a line", std::string(250, 'A'), Alternating(255, '\'', '\x1f'),
         2},
    };
    for (const auto& c : cases) {
        const std::string code =
            PascalCodeLine::Call("DES.DecryptStrHex", {Text(c.First), Text(c.Second)});
        const std::vector<std::string> lines = Lines(code);
        if (c.Lines != 0) {
            EXPECT_EQ(lines.size(), c.Lines) << c.Name;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), MaxLineBytes) << c.Name;
            if (i + 1 < lines.size()) {
                EXPECT_TRUE(lines[i].ends_with('+') || lines[i].ends_with(',')) << c.Name;
                EXPECT_GT(lines[i].size() + FirstPieceSize(lines[i + 1]), MaxLineBytes)
                    << c.Name << ": the next piece would have fitted";
            }
        }
        const std::optional<CodeLine> line = CodeLineReader(code).Read();
        ASSERT_TRUE(line) << c.Name;
        ASSERT_EQ(line->Arguments.size(), 2u) << c.Name;
        EXPECT_EQ(line->Arguments[0].Value, c.First) << c.Name;
        EXPECT_EQ(line->Arguments[1].Value, c.Second) << c.Name;
    }
}

}  // namespace
