#pragma once
// The IDE versions the add-in is built for and the host stands in for, and
// what each one is known by: its registry key, the add-in build it loads,
// its value of the host's --ide option and its main window's title.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Some interfaces changed their identifier between the versions.
enum class IdeVersion { D7, D2007 };

// A Delphi release as the current user's registry shows it, and the build of
// the add-in it takes.
struct TIdeRelease {
    const char* Name;         // as the installer lists it
    const char* RegistryKey;  // under HKEY_CURRENT_USER, left by the IDE's installation
    const char* Library;      // the add-in build, also the value naming it in "Experts"

    // The key whose string values name the libraries the IDE loads at start.
    std::string ExpertsKey() const { return std::string(RegistryKey) + "\\Experts"; }
    std::string LibraryFile() const { return std::string(Library) + ".so"; }
};

struct TIdeVersionInfo {
    IdeVersion Version;
    TIdeRelease Release;
    const char* Option;  // `idehost --ide 7`
    const char* Title;   // the main window's caption, before the project's name
};

namespace IdeVersions {

// In the order of IdeVersion.
inline constexpr std::array<TIdeVersionInfo, 2> All{{
    {IdeVersion::D7,
     {"Delphi7", "Software\\Borland\\Delphi\\7.0", "LsIDETools_7"},
     "7",
     "Delphi 7"},
    {IdeVersion::D2007,
     {"Delphi2007", "Software\\Borland\\BDS\\5.0", "LsIDETools_2007"},
     "2007",
     "CodeGear Delphi for Microsoft Windows"},
}};

constexpr const TIdeVersionInfo& Of(IdeVersion version) {
    return All[static_cast<std::size_t>(version)];
}
static_assert(Of(IdeVersion::D7).Version == IdeVersion::D7 &&
              Of(IdeVersion::D2007).Version == IdeVersion::D2007);

// The version with this --ide value; nullptr for none.
constexpr const TIdeVersionInfo* FromOption(std::string_view option) {
    for (const TIdeVersionInfo& info : All) {
        if (option == info.Option) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace IdeVersions
