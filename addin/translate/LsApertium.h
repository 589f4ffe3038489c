#pragma once
// Apertium's APY server names languages by ISO 639-3 codes; the language
// table by the web service's codes. Its language identification answers an
// object of scores, {"eng": 0.91, "spa": 0.12}, where the web service names
// one language; an error is an object with "status" and "code".

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace LsApertium {

// The language that an identifyLang answer scores highest, by the table's
// code where the table has the language ("eng" gives "en", "por" "pt-PT"),
// else as APY names it; nullopt when the answer scores no language (an
// empty object, an error, not an object).
std::optional<std::string> IdentifiedLanguage(const nlohmann::json& answer);

// The table's code of a language APY names by its ISO 639-3 code ("por"
// gives "pt-PT"); a code the table has none for as it stands.
std::string TableCode(const std::string& engineCode);

// The ISO 639-3 code by which APY knows a language of the table ("es" gives
// "spa", "pt-PT" "por"); a code it has none for as it stands.
std::string EngineCode(const std::string& tableCode);

}  // namespace LsApertium
