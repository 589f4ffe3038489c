/*
 * Checks the conversions between hexadecimal text and values: one digit, a whole number, and runs
 * of bytes in both directions. Static assertions cover use in constant expressions, the tests
 * cover run time. Expected results come from separate arithmetic, snprintf or literal tables, so
 * Encode and Decode are not merely compared with each other.
 */
#include "platform/rtl/HexDigits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The parsers that run at compile time need these as constant expressions.
static_assert(HexDigits::Value('f') == 15);
static_assert(HexDigits::Number("C17B3DF1") == 0xC17B3DF1u);
static_assert(!HexDigits::Number("C17B3DFG"));

TEST(HexDigits, ValueOfEveryCharacter) {
    // The counter is an int because a char cannot reach 256 and the loop would not end. Where char
    // is signed, 128 to 255 arrive as negative values and must still give -1.
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const int expected = c >= '0' && c <= '9'   ? c - '0'
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                    : -1;
        EXPECT_EQ(HexDigits::Value(ch), expected) << c;
    }
}

TEST(HexDigits, NumberOfDigitsOrNothing) {
    // Of the 21 digits in the longest accepted mix the first five, 12345, drop out and the last 16
    // remain. Empty text is the number 0, which an optional tells apart from nullopt.
    const struct {
        const char* digits;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"aF", 0xAF},
        {"0000000000000000000000001", 1},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {"10000000000000000", 0},  // modulo 2^64
        {"123456789abcdefABCDEF", 0x6789ABCDEFABCDEFu},
        {"g", std::nullopt},
        {"12 ", std::nullopt},
        {"-1", std::nullopt},
        {"0x1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexDigits::Number(c.digits), c.value) << c.digits;
    }
}

// Every byte value, in lengths around the 16-byte steps Encode may take.
TEST(HexDigits, EncodeAndDecodeEveryByteAtEveryLength) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::vector<std::uint8_t> bytes(n);
        std::string expected;
        for (std::size_t i = 0; i < n; ++i) {
            // Unsigned wrap and the cast keep the low eight bits, so i = 7 gives 0xF4. As 37 is
            // odd, no value repeats within 40 bytes.
            bytes[i] = static_cast<std::uint8_t>(0xF7 - 37 * i);
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            expected += pair;
        }
        std::string hex(2 * n, '?');
        HexDigits::Encode(bytes.data(), n, hex.data());
        EXPECT_EQ(hex, expected) << n;
        std::vector<std::uint8_t> back(n);
        EXPECT_EQ(HexDigits::Decode(hex.data(), n, back.data()), n);
        EXPECT_EQ(back, bytes) << n;
    }
}

// The pairs before the bad one are written, nothing from it on.
TEST(HexDigits, DecodeStopsAtThePairWithANonDigit) {
    const struct {
        const char* hex;
        std::size_t pairs;
        std::size_t converted;
        std::uint8_t out[2];
    } cases[] = {
        {"", 0, 0, {0x55, 0x55}},
        {"0aB3", 2, 2, {0x0A, 0xB3}},
        {"fFg0", 2, 1, {0xFF, 0x55}},  // high digit
        {"ff0g", 2, 1, {0xFF, 0x55}},  // low digit
        {"G0ff", 2, 0, {0x55, 0x55}},  // the first pair
        {"1f\0f", 2, 1, {0x1F, 0x55}},
        {"1f\xC1", 1, 1, {0x1F, 0x55}},  // what lies past the pairs is not read
    };
    for (const auto& c : cases) {
        // 0x55 marks what Decode must leave alone: "fFg0" turns the first byte into 0xFF and the
        // second stays 0x55.
        std::uint8_t out[2] = {0x55, 0x55};
        EXPECT_EQ(HexDigits::Decode(c.hex, c.pairs, out), c.converted) << c.hex;
        EXPECT_EQ(out[0], c.out[0]) << c.hex;
        EXPECT_EQ(out[1], c.out[1]) << c.hex;
    }
}

}  // namespace
