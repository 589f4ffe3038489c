#pragma once
// The IDEs the installer knows, in the order it looks for them: Delphi 2010,
// whose build of the add-in this system does not contain but which the
// installer registers all the same, and the two the add-in is built for.
// An IDE counts as installed when its registry key exists.

#include "platform/ota/IdeVersions.h"

#include <array>

inline constexpr TIdeRelease kDelphi2010{"Delphi2010", "Software\\CodeGear\\BDS\\7.0",
                                         "LsIDETools_2010"};

inline constexpr std::array<TIdeRelease, 3> KnownIdes{
    kDelphi2010,
    IdeVersions::Of(IdeVersion::D2007).Release,
    IdeVersions::Of(IdeVersion::D7).Release,
};
