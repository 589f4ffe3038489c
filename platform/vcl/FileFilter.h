#pragma once
// The filter of the file-open dialog in the class library's form:
// "description|masks|description|masks …", masks separated by ";". File
// names match the masks as on Windows: without regard to the case of ASCII
// letters, "?" for one character, "*" for any run, and a mask ending in
// ".*" also fits a name without a dot, so "*.*" is every file. Programs here
// carry no ".exe": "*.exe" also lists every file that may be executed.

#include <string>
#include <vector>

namespace FileFilter {

struct TChoice {
    std::string Description;
    std::string Masks;
};

// A description without masks gets empty masks, which list nothing.
std::vector<TChoice> Parse(const std::string& filter);

// `name` is an ANSI file name without folder.
bool Lists(const std::string& masks, const std::string& name, bool executable);

}  // namespace FileFilter
