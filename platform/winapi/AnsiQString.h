#pragma once
// GBK texts to and from Qt's strings, at the UI's boundary. A character GBK
// lacks becomes "?".

#include <QString>
#include <string>
#include <string_view>

QString FromAnsi(std::string_view ansi);
std::string ToAnsi(const QString& text);
