#pragma once
// The .desktop files that install applications: what each starts and with
// which icon.

#include <string>
#include <string_view>
#include <vector>

// The keys of a file's "Desktop Entry" group that tell a program's icon,
// with the string escapes (\s \n \t \r \\) resolved; localised variants
// (Icon[de]) are not read.
struct TDesktopEntry {
    std::string Type;
    std::string Exec;
    std::string Icon;
    bool Hidden = false;
};

namespace DesktopEntry {

TDesktopEntry Parse(std::string_view text);

// The words of an Exec value: split at blanks outside double quotes; inside
// them a backslash takes the next character literally. The first word is
// the program; field codes (%f, %U ...) are kept as words.
std::vector<std::string> ExecWords(std::string_view exec);

// Whether `word` is a field code that the launcher replaces by files, URLs
// or the entry's own details.
bool IsFieldCode(std::string_view word);

}  // namespace DesktopEntry
