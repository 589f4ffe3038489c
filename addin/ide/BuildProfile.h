#pragma once
// Everything that differs between the Delphi 7 and the Delphi 2007 build of
// the add-in. No other file tests which build it is.

#include "platform/ota/IdeVersions.h"

namespace BuildProfile {

#if LS_D2007
inline constexpr IdeVersion kIdeVersion = IdeVersion::D2007;
inline constexpr bool kHasActiveXWizard = true;
// The repository page of the project wizard.
inline constexpr const char* kWizardPage = "Delphi Projects";
// The project creator answers IOTAProjectCreator50 itself, not only as
// part of the newer creator interface (which Delphi 7 does not know).
inline constexpr bool kAnswersProjectCreator50 = false;
#else
inline constexpr IdeVersion kIdeVersion = IdeVersion::D7;
inline constexpr bool kHasActiveXWizard = false;
inline constexpr const char* kWizardPage = "New";
inline constexpr bool kAnswersProjectCreator50 = true;
#endif

// The name of this build's library, which also names its resources.
inline constexpr const char* kLibraryName = IdeVersions::Of(kIdeVersion).Release.Library;

}  // namespace BuildProfile
