#pragma once
// A response body as the system's text: decoded by the charset its
// Content-Type names (UTF-8 when it names none, or one this system does not
// know) and converted to GBK, where a character GBK lacks becomes "?".

#include <string>
#include <string_view>

namespace ResponseText {

// The charset parameter of a Content-Type value, unquoted; empty if none.
std::string Charset(std::string_view contentType);

std::string Decode(std::string_view contentType, std::string_view body);

// The same as UTF-8, every character kept.
std::string DecodeUtf8(std::string_view contentType, std::string_view body);

}  // namespace ResponseText
