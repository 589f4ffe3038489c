#pragma once
// The IDEs the installer knows, in the order it looks for them, with the
// "Experts" key each one loads its add-ins from and the add-in build it takes.

#include <array>
#include <string>
#include <vector>

struct TKnownIde {
    std::string ListEntry;
    // The IDE counts as installed when all of these keys exist.
    std::vector<std::string> PresenceKeys;
    std::string ExpertsKey;
    std::string ValueName;
    std::string LibraryFile;
};

inline const std::array<TKnownIde, 3> KnownIdes = {{
    {"Delphi2010",
     {"Software\\CodeGear\\BDS\\7.0"},
     "Software\\CodeGear\\BDS\\7.0\\Experts",
     "LsIDETools_2010",
     "LsIDETools_2010.so"},
    {"Delphi2007",
     {"Software\\Borland\\BDS", "Software\\Borland\\BDS\\5.0"},
     "Software\\Borland\\BDS\\5.0\\Experts",
     "LsIDETools_2007",
     "LsIDETools_2007.so"},
    {"Delphi7",
     {"Software\\Borland\\Delphi", "Software\\Borland\\Delphi\\7.0"},
     "Software\\Borland\\Delphi\\7.0\\Experts",
     "LsIDETools_7",
     "LsIDETools_7.so"},
}};
