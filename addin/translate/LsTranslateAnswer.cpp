#include "addin/translate/LsTranslateAnswer.h"

#include "addin/translate/LsApertium.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Real answers nest a few levels. Writing a value out is recursive, so an
// answer nested deeper is taken for no JSON rather than left to exhaust the
// stack.
constexpr int MaxDepth = 256;

struct TooDeep {};

// Not JSON parses as a discarded value, which no reader takes for an object.
Json Parse(std::string_view response) {
    try {
        return Json::parse(
            response,
            [](int depth, Json::parse_event_t, Json&) {
                if (depth > MaxDepth) {
                    throw TooDeep();
                }
                return true;
            },
            false);
    } catch (const TooDeep&) {
        return Json::value_t::discarded;
    }
}

std::optional<std::string> ResponseDataMember(std::string_view response, const char* name) {
    const Json answer = Parse(response);
    if (!answer.is_object()) {
        return std::nullopt;
    }
    const auto data = answer.find("responseData");
    if (data == answer.end() || !data->is_object()) {
        return std::nullopt;
    }
    const auto member = data->find(name);
    if (member == data->end() || member->is_null()) {
        return std::string();
    }
    return member->is_string() ? member->get_ref<const std::string&>() : member->dump();
}

}  // namespace

namespace LsTranslateAnswer {

std::optional<std::string> TranslatedText(std::string_view response) {
    return ResponseDataMember(response, "translatedText");
}

std::optional<std::string> DetectedLanguage(std::string_view response) {
    return ResponseDataMember(response, "language");
}

std::optional<std::string> IdentifiedLanguage(std::string_view response) {
    return LsApertium::IdentifiedLanguage(Parse(response));
}

}  // namespace LsTranslateAnswer
