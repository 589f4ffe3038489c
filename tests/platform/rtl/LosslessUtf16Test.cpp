/*
 * Checks a conversion between byte strings and UTF-16 that can be undone. Valid UTF-8 becomes its
 * characters, while a byte that fits no valid sequence becomes the lone surrogate 0xDC00 plus the
 * byte, so 0xFF turns into 0xDCFF. One table is run in both directions, then a sweep of byte
 * triples checks the round trip alone.
 */
#include "platform/rtl/LosslessUtf16.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* Name;
    std::string Bytes;
    std::u16string Units;
};

class LosslessUtf16Test : public testing::TestWithParam<Conversion> {};

TEST_P(LosslessUtf16Test, ConvertsBothWaysExactly) {
    EXPECT_EQ(LosslessUtf16::FromUtf8(GetParam().Bytes), GetParam().Units);
    EXPECT_EQ(LosslessUtf16::ToUtf8(GetParam().Units), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LosslessUtf16Test,
    testing::Values(
        Conversion{"Empty", "", u""},
        Conversion{"NulAndLineBreak", std::string("a\0\r\n", 4), std::u16string(u"a\0\r\n", 4)},
        Conversion{"TwoByteAndThreeByte", "\xE4\xB8\xAD\xC3\xA9", u"\u4E2D\u00E9"},
        Conversion{"BeyondTheBmp", "\xF0\x9F\x98\x80", u"\U0001F600"},
        // Bytes that are not UTF-8 stand for themselves.
        Conversion{"StrayByte", "\xFF\n", u"\xDCFF\n"},
        Conversion{"GbkBytes", "\xD6\xD0\xCE\xC4", u"\xDCD6\xDCD0\xDCCE\xDCC4"},
        // Overlong, surrogate, beyond U+10FFFF, cut short.
        Conversion{"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
        Conversion{"Surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        Conversion{"BeyondU10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        Conversion{"CutShort", "\xE4\xB8", u"\xDCE4\xDCB8"},
        // An escaped byte right after a character beyond the BMP.
        Conversion{"StrayByteAfterBeyondTheBmp", "\xF0\x9F\x98\x80\x80", u"\U0001F600\xDC80"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LosslessUtf16Test, EveryByteStringSurvivesTheRoundTrip) {
    std::string bytes;
    for (int a = 0; a < 256; ++a) {
        // These second bytes sit at the edges of the continuation range 0x80 to 0xBF and at the
        // split inside it: after 0xED, 0x9F still gives a valid character, but 0xA0 would start a
        // surrogate.
        for (const int b : {0x00, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF}) {
            bytes += static_cast<char>(a);
            bytes += static_cast<char>(b);
            bytes += '\x80';
        }
    }
    EXPECT_EQ(LosslessUtf16::ToUtf8(LosslessUtf16::FromUtf8(bytes)), bytes);
}

TEST(LosslessUtf16Test, OtherLoneSurrogatesBecomeTheReplacementCharacter) {
    // 0xDC7F lies one below 0xDC80, the unit for the lowest byte that can be stray. The literal is
    // split because the hex escape would otherwise take the "a" as another digit.
    EXPECT_EQ(LosslessUtf16::ToUtf8(u"\xD800"
                                    u"a\xDC7F"),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
}

}  // namespace
