#pragma once
// Encoding one code point as UTF-8, and reading one back.

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// `code` is a code point up to U+10FFFF.
void Append(std::string& out, char32_t code);

// The length of the well-formed UTF-8 sequence at the start of `bytes` (not
// empty), with its code point in `code`; 0 when there is none: overlong
// forms, surrogates and code points beyond U+10FFFF are not well-formed.
std::size_t Sequence(std::string_view bytes, char32_t& code);

}  // namespace Utf8
