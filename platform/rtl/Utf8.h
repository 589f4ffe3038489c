#pragma once
// Encoding one code point as UTF-8.

#include <string>

namespace Utf8 {

// `code` is a code point up to U+10FFFF.
void Append(std::string& out, char32_t code);

}  // namespace Utf8
