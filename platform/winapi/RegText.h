#pragma once
// The hive's text form: the .reg export of regedit ("Windows Registry Editor
// Version 5.00", one [HKEY_CURRENT_USER\...] section a key, "name"="data"
// lines, @ for the default value). Written as regedit writes it, in UTF-16LE
// with a byte-order mark and CR LF; read in that form or in UTF-8, as a
// hand edit or an older file may be.

#include <string>
#include <string_view>

#include "platform/winapi/RegHive.h"

namespace RegText {

// Throws ERegistryException naming `sourceName` (ANSI) and the line when
// `bytes` are not a hive of the current user.
RegHive::Key Parse(std::string_view bytes, std::string_view sourceName);
// The file's bytes.
std::string Format(const RegHive::Key& root);
// A file's text in UTF-8, as Parse reads it.
std::string Utf8Text(std::string_view bytes);

// Names the text form can hold: a line break would split a line, and a
// backslash in a key name would split the key.
bool IsValueName(std::string_view name);
bool IsKeyName(std::string_view name);

}  // namespace RegText
