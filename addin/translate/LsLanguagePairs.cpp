/*
 * Builds a set of language pairs from an engine's JSON answer and finds ways through it.
 * FromAnswer fills the set, leaving out entries it cannot use. Route only reads it, trying the
 * same language, then a listed pair, then one language in between.
 */
#include "addin/translate/LsLanguagePairs.h"

#include "addin/translate/LsApertium.h"

#include <nlohmann/json.hpp>

namespace {

// APY names a variety after an underscore ("por_BR"); the table knows the
// language alone.
std::string TableCodeOf(const nlohmann::json& code) {
    if (!code.is_string()) {
        return {};
    }
    const std::string engine = code.get<std::string>();
    return LsApertium::TableCode(engine.substr(0, engine.find('_')));
}

}  // namespace

TLanguagePairs TLanguagePairs::FromAnswer(std::string_view answer,
                                          const std::function<bool(const std::string&)>& known) {
    TLanguagePairs pairs;
    // With exceptions off, text that is no JSON becomes a discarded value, which fails is_object()
    // and so gives no pairs.
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("responseData") ||
        !parsed["responseData"].is_array()) {
        return pairs;
    }
    for (const nlohmann::json& pair : parsed["responseData"]) {
        if (!pair.is_object()) {
            continue;
        }
        const std::string from = TableCodeOf(pair.value("sourceLanguage", nlohmann::json()));
        const std::string to = TableCodeOf(pair.value("targetLanguage", nlohmann::json()));
        // "por_BR" and "por_PT" are both looked up as "por", so a pair of two varieties ends here.
        if (from != to && known(from) && known(to)) {
            pairs.FPairs.emplace(from, to);
        }
    }
    return pairs;
}

std::vector<std::string> TLanguagePairs::Route(const std::string& from,
                                               const std::string& to) const {
    if (from == to) {
        return {from};
    }
    if (FPairs.contains({from, to})) {
        return {from, to};
    }
    // The set is sorted, so the smallest pivot code wins: with es-en, es-fr, en-pt and fr-pt, es
    // to pt goes by en.
    for (const auto& [source, pivot] : FPairs) {
        if (source == from && FPairs.contains({pivot, to})) {
            return {from, pivot, to};
        }
    }
    return {};
}
