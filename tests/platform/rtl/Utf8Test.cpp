/*
 * Checks that Append puts a code point's UTF-8 bytes behind the text already there, the "a", on
 * both sides of each step in length: 0x7F takes one byte, 0x80 two.
 */
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, EachLengthUpToItsLargestCodePoint) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [code, bytes] : cases) {
        std::string out = "a";
        Utf8::Append(out, code);
        EXPECT_EQ(out, "a" + bytes) << static_cast<unsigned>(code);
    }
}

}  // namespace
