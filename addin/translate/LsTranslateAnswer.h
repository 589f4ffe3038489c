#pragma once
// The translation service's answers, read from the response text as the
// request gives it: UTF-8 bytes of a JSON text. Results are UTF-8, every
// character kept; nullopt where the answer holds none, and the client shows
// its fixed message instead. Any bytes give one or the other.

#include <optional>
#include <string>
#include <string_view>

namespace LsTranslateAnswer {

// The web service's answers (Apertium's translation too) carry the result in
// a "responseData" object; nullopt without one (an error, an HTML page).
// The member itself: a string decoded, absent or null empty, any other value
// its JSON text. HTML character references stay as the service wrote them.
std::optional<std::string> TranslatedText(std::string_view response);
std::optional<std::string> DetectedLanguage(std::string_view response);

// Apertium's identifyLang answer, as LsApertium::IdentifiedLanguage reads it.
std::optional<std::string> IdentifiedLanguage(std::string_view response);

}  // namespace LsTranslateAnswer
