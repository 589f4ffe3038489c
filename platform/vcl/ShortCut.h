#pragma once
// The class library's 16-bit hotkey value and its text form, which the
// external tools configuration stores.

#include <cstdint>
#include <string>

// Low byte: Windows virtual-key code; modifier bits above it; 0 = none.
using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

namespace Menus {

std::string ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(const std::string& text);

}  // namespace Menus
