#pragma once
// The system's ANSI code page is 936 (GBK). Texts are GBK bytes everywhere;
// these convert them at the boundaries to the file system and the web
// (UTF-8), and to UTF-16 for the UI's strings (AnsiQString.h). A character
// GBK lacks becomes "?". The standard library only: the tools model uses it.

#include <optional>
#include <string>
#include <string_view>

namespace CodePage {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// A character GBK does not have, or a bad unit, becomes "?".
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view utf16);

// Text in the named character set (as iconv names it: "ISO-8859-1", "GBK",
// "utf-8" ...) as GBK; nullopt when the set is unknown.
std::optional<std::string> CharsetToAnsi(std::string_view charset, std::string_view text);
// The same as UTF-8, every character kept; UTF-8 text comes back as it is.
std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view text);

}  // namespace CodePage
