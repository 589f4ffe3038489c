#pragma once
// How the editor holds bytes that are no text: each such byte becomes the
// lone low surrogate U+DC00 + byte, which no decoder gives for a character,
// and goes back out as that byte (Python's "surrogateescape", for every
// byte value). Characters the editor cannot keep inside a line are held the
// same way, as the bytes they were.

#include <cstddef>
#include <string>

namespace ByteEscape {

constexpr char16_t First = 0xDC00;

constexpr char16_t Of(unsigned char byte) {
    return static_cast<char16_t>(First | byte);
}

constexpr bool Is(char16_t unit) {
    return (unit & 0xFF00) == First;
}

constexpr char ByteOf(char16_t unit) {
    return static_cast<char>(unit & 0xFF);
}

// False for what ends a block of the editor's text when inserted: the
// paragraph separator and the two frame marks (and CR and LF, which are
// line breaks before they reach a line).
constexpr bool KeptInLine(char32_t code) {
    return code != 0x2029 && code != 0xFDD0 && code != 0xFDD1;
}

inline void AppendEscaped(std::u16string& out, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out += Of(static_cast<unsigned char>(bytes[i]));
    }
}

constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace ByteEscape
