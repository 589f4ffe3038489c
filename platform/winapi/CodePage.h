#pragma once
// The system's ANSI code page is 936 (GBK). Texts are GBK bytes everywhere;
// these convert at the boundaries to Qt (UTF-16) and to the file system and
// the web (UTF-8). A character GBK lacks becomes "?".

#include <QString>
#include <optional>
#include <string>
#include <string_view>

QString FromAnsi(std::string_view ansi);
std::string ToAnsi(const QString& text);

namespace CodePage {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// Text in the named character set (as iconv names it: "ISO-8859-1", "GBK",
// "utf-8" ...) as GBK; nullopt when the set is unknown.
std::optional<std::string> CharsetToAnsi(std::string_view charset, std::string_view text);
// The same as UTF-8, every character kept; UTF-8 text comes back as it is.
std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view text);

}  // namespace CodePage
