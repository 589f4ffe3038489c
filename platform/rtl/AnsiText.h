#pragma once
// Text helpers that know the two-byte characters of GBK: a lead byte from
// 0x81 to 0xFE takes the byte after it when that is a trail byte (0x40 to
// 0xFE but 0x7F), which may have the value of an ASCII letter or sign. A
// lead byte before anything else stands alone, so a blank or a quote after
// a broken character is still one.

#include <cstddef>
#include <string>
#include <string_view>

namespace AnsiText {

// 2 at the lead byte of a two-byte character, else 1.
std::size_t CharSize(std::string_view text, std::size_t at);

// ASCII letters in lower case where they are characters of their own; the
// trail bytes of two-byte characters stay as they are.
std::string LowerAscii(std::string_view text);

}  // namespace AnsiText
