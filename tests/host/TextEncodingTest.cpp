// The encoding a file's bytes have, their text, and the same bytes again
// from that text, whatever the bytes are.

#include "host/TextEncoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace {

// One row of the table below: the file's bytes with their mark, the encoding to be detected, and
// the decoded text without the mark.
struct EncodingCase {
    const char* Name;
    std::string Bytes;
    TEncoding Encoding;
    std::u16string Text;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by its name
// instead of a dump of its bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.Name;
}

class TextEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncodingTest, FindsTheEncodingReadsTheTextAndWritesTheBytesBack) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(TextEncoding::Detect(c.Bytes), c.Encoding);
    const std::u16string text = TextEncoding::Decode(c.Bytes, c.Encoding);
    EXPECT_EQ(text, c.Text);
    // Decode drops the mark and Encode only appends the text, so the mark has to be put back first
    // for the bytes to match.
    std::string back(TextEncoding::Mark(c.Encoding));
    TextEncoding::Encode(text, c.Encoding, back);
    EXPECT_EQ(back, c.Bytes);
}

using namespace std::string_literals;

// Bytes that don't decode are held as U+DC00 plus the byte: a lone 0x81 becomes U+DC81. In UTF-16
// LE the lone surrogate 00 D8 is held as DC00 DCD8, and an odd last byte 0x42 as DC42. The unit
// DC41 in a file would look like a held byte, so its bytes 41 DC are held as DC41 DCDC. A valid
// U+2029 is held too, as three units. Plain ASCII and empty input count as GBK, and so does UTF-8
// with a broken byte and no mark.
INSTANTIATE_TEST_SUITE_P(
    Files, TextEncodingTest,
    testing::Values(
        EncodingCase{"Ascii", "unit a;\r\n", TEncoding::Gbk, u"unit a;\r\n"},
        EncodingCase{"Empty", "", TEncoding::Gbk, u""},
        EncodingCase{"Utf8", "\xE4\xB8\xAD\xE6\x96\x87", TEncoding::Utf8, u"中文"},
        EncodingCase{"Utf8Supplementary", "\xF0\x9F\x98\x80", TEncoding::Utf8, u"\U0001F600"},
        EncodingCase{"Utf8WithMark",
                     "\xEF\xBB\xBF"
                     "a\xC3\xA9",
                     TEncoding::Utf8Bom, u"aé"},
        EncodingCase{"Utf8MarkBeforeInvalidBytes", "\xEF\xBB\xBF\xFF", TEncoding::Utf8Bom,
                     u"\xDCFF"},
        EncodingCase{"Utf16Le",
                     "\xFF\xFE"
                     "a\0\x2D\x4E"s,
                     TEncoding::Utf16Le, u"a中"},
        EncodingCase{"Utf16Be", "\xFE\xFF\0a\x4E\x2D"s, TEncoding::Utf16Be, u"a中"},
        EncodingCase{"Utf16LoneSurrogateAndOddEnd",
                     "\xFF\xFE\x00\xD8"
                     "A\0B"s,
                     TEncoding::Utf16Le,
                     u"\xDC00\xDCD8"
                     u"A\xDC42"},
        EncodingCase{"Utf16HeldUnitLikeAByte", "\xFF\xFE\x41\xDC"s, TEncoding::Utf16Le,
                     u"\xDC41\xDCDC"},
        EncodingCase{"Gbk", "\xD6\xD0\xCE\xC4", TEncoding::Gbk, u"中文"},
        EncodingCase{"GbkUserDefinedAreas", "\xAA\xA1\xF8\xA1\xA1\x40", TEncoding::Gbk,
                     u"\xE000\xE234\xE4C6"},
        EncodingCase{"Gb18030FourBytes", "\x81\x30\x81\x30\x94\x39\xFC\x36", TEncoding::Gbk,
                     u"\x0080\U0001F600"},
        EncodingCase{"GbkLoneLeadByte", "a\x81", TEncoding::Gbk, u"a\xDC81"},
        EncodingCase{"GbkLeadBeforeQuote", "\x81\"", TEncoding::Gbk, u"\xDC81\""},
        EncodingCase{"Latin1", "caf\xE9 au lait", TEncoding::Gbk, u"caf\xDCE9 au lait"},
        EncodingCase{"Utf8BrokenIsGbk", "\xE4\xB8\xAD\xFF", TEncoding::Gbk, u"涓\xDCAD\xDCFF"},
        EncodingCase{"NulBytes", "a\0b\0"s, TEncoding::Gbk, u"a\0b\0"s},
        EncodingCase{"ParagraphSeparatorHeldAsBytes", "a\xE2\x80\xA9", TEncoding::Utf8,
                     u"a\xDCE2\xDC80\xDCA9"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Typed text: characters each encoding has, and what GBK lacks.
TEST(TextEncoding, TypedTextIsWrittenInTheFilesEncoding) {
    // A lone surrogate can't be written, so it becomes "?" in GBK and U+FFFD in the Unicode
    // encodings. In UTF-16 BE a single DC41 before "x" is not taken for a held byte: it gives FF
    // FD, then 00 78 for the "x".
    const struct {
        TEncoding Encoding;
        std::u16string Text;
        std::string Bytes;
    } cases[] = {
        {TEncoding::Gbk, u"中€", "\xD6\xD0\xA2\xE3"},
        {TEncoding::Gbk, u"\U0001F600", "\x94\x39\xFC\x36"},
        {TEncoding::Gbk, u"\xD800", "?"},
        {TEncoding::Utf8, u"中\xD800", "\xE4\xB8\xAD\xEF\xBF\xBD"},
        {TEncoding::Utf16Be, u"\xDC41x", "\xFF\xFD\0x"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TextEncoding::Name(c.Encoding));
        std::string bytes;
        TextEncoding::Encode(c.Text, c.Encoding, bytes);
        EXPECT_EQ(bytes, c.Bytes);
    }
}

// Any bytes at all come back unchanged, in every encoding.
TEST(TextEncoding, EveryByteStringComesBackUnchanged) {
    // The fixed seed gives the same byte strings on every run, so a failure can be repeated.
    std::mt19937 random(2027);
    // Bytes that start, end or break sequences are drawn more often.
    const std::string likely =
        "\x00\r\n\"\\\x30\x39\x40\x7F\x80\x81\xA1\xAA\xBF\xC3\xDC\xE2\xED"
        "\xEF\xF0\xF4\xF8\xFE\xFF"s;
    for (const TEncoding encoding : {TEncoding::Gbk, TEncoding::Utf8, TEncoding::Utf8Bom,
                                     TEncoding::Utf16Le, TEncoding::Utf16Be}) {
        for (int round = 0; round < 3000; ++round) {
            // For GBK and plain UTF-8 the mark is empty; for the others the bytes have to begin
            // with it, as such a file would.
            std::string bytes(TextEncoding::Mark(encoding));
            // Lengths run from 0 to 23, so empty strings, cut-off sequences and half UTF-16 units
            // all turn up.
            const int length = static_cast<int>(random() % 24);
            for (int i = 0; i < length; ++i) {
                bytes += random() % 2 ? likely[random() % likely.size()]
                                      : static_cast<char>(random() % 256);
            }
            std::string back(TextEncoding::Mark(encoding));
            // The encoding is passed on, not detected, since random bytes might well be detected
            // as another one.
            TextEncoding::Encode(TextEncoding::Decode(bytes, encoding), encoding, back);
            // Stops at the first difference; otherwise one mistake could print thousands of
            // failures.
            ASSERT_EQ(back, bytes) << TextEncoding::Name(encoding);
        }
    }
}

// Every two-byte GBK code is a character of its own, or held as bytes.
TEST(TextEncoding, EveryTwoByteGbkCodeComesBackAsItWas) {
    // Covers 126 lead bytes with 191 trail bytes each, 24066 codes. The space after each code
    // can't be a trail byte, so a byte left over from one code never pairs up with the lead byte
    // of the next.
    std::string all;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
            all += ' ';
        }
    }
    const std::u16string text = TextEncoding::Decode(all, TEncoding::Gbk);
    std::string back;
    TextEncoding::Encode(text, TEncoding::Gbk, back);
    EXPECT_EQ(back, all);
    std::size_t held = 0;
    for (const char16_t unit : text) {
        // Held bytes are the units DC00 to DCFF, which the mask finds by their high byte.
        held += (unit & 0xFF00) == 0xDC00 ? 1 : 0;
    }
    // Only the codes with 0x7F as trail byte, and the few GB18030 leaves out.
    EXPECT_LT(held, 2 * 126 + 200u);
}

}  // namespace
