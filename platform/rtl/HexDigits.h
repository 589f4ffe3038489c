#pragma once
// Hexadecimal digits: bytes to upper-case digit pairs and back, into buffers
// the caller sizes, so nothing allocates. The digit values are constexpr, for
// parsers that run at compile time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace HexDigits {

// Value of a hexadecimal digit of either case, -1 for any other character.
constexpr int Value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The number the digits spell, most significant first, modulo 2^64 (none: 0);
// nullopt if any character is not a digit.
constexpr std::optional<std::uint64_t> Number(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = Value(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

// Two digits per byte into out (2 * n characters), high digit first.
void Encode(const std::uint8_t* in, std::size_t n, char* out);

// pairs digit pairs of either case, high digit first, into pairs bytes.
// Returns how many pairs were converted: all of them, or those before the
// first pair holding a character that is not a digit.
std::size_t Decode(const char* in, std::size_t pairs, std::uint8_t* out);

}  // namespace HexDigits
