#pragma once
// Offline language identification with Google's CLD2 (Debian's libcld2),
// for an engine that cannot identify a text itself.

#include <string>
#include <string_view>

namespace LsLanguageDetect {

// The language table's code of the language a UTF-8 text is written in:
// "zh-CN" or "zh-TW" for Chinese in simplified or traditional characters,
// "pt-PT" for Portuguese, CLD2's code for the others ("es", "iw", "tl");
// empty when CLD2 cannot tell (too little text, not UTF-8).
std::string TableCode(std::string_view utf8);

}  // namespace LsLanguageDetect
