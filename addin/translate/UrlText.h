#pragma once
// How the translator's client puts a GBK text into a request's query.

#include <string>
#include <string_view>

namespace LsGoogleTranslate {

// The query-parameter form of a text: every byte of its UTF-8 form as "%"
// and two upper-case hexadecimal digits, letters and digits included.
std::string EncodeUrlText(std::string_view text);

}  // namespace LsGoogleTranslate
