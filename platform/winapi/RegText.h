#pragma once
// The hive's text form: the .reg export of regedit ("Windows Registry Editor
// Version 5.00", one [HKEY_CURRENT_USER\...] section a key, "name"="data"
// lines, @ for the default value), in UTF-8.

#include <string>
#include <string_view>

#include "platform/winapi/RegHive.h"

namespace RegText {

// Throws ERegistryException naming `sourceName` (ANSI) and the line when
// `text` is not a hive of the current user.
RegHive::Key Parse(std::string_view text, std::string_view sourceName);
std::string Format(const RegHive::Key& root);

// Names the text form can hold: a line break would split a line, and a
// backslash in a key name would split the key.
bool IsValueName(std::string_view name);
bool IsKeyName(std::string_view name);

}  // namespace RegText
