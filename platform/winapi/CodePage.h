#pragma once
// The system's ANSI code page is 936 (GBK). Texts are GBK bytes everywhere;
// these convert at the boundaries to Qt (UTF-16) and to the file system and
// the web (UTF-8). A character GBK lacks becomes "?".

#include <QString>
#include <string>
#include <string_view>

QString FromAnsi(std::string_view ansi);
std::string ToAnsi(const QString& text);

namespace CodePage {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace CodePage
