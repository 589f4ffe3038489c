#pragma once
// Everything that differs between the Delphi 7 and the Delphi 2007 build of
// the add-in. No other file tests which build it is.

#include "platform/ota/IdeVersions.h"

namespace BuildProfile {

#if LS_D2007
inline constexpr IdeVersion kIdeVersion = IdeVersion::D2007;
inline constexpr bool kHasActiveXWizard = true;
#else
inline constexpr IdeVersion kIdeVersion = IdeVersion::D7;
inline constexpr bool kHasActiveXWizard = false;
#endif

}  // namespace BuildProfile
