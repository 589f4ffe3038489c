#pragma once
// How the translator's client puts a text into a request's query.

#include <string>
#include <string_view>

namespace LsGoogleTranslate {

// The query-parameter form of a GBK text: every byte of its UTF-8 form as
// "%" and two upper-case hexadecimal digits, letters and digits included.
std::string EncodeUrlText(std::string_view text);

// The same of a UTF-8 text, byte for byte.
std::string EncodeUrlTextUtf8(std::string_view utf8);

}  // namespace LsGoogleTranslate
