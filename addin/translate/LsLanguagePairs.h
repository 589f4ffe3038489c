#pragma once
// The language pairs an engine translates, as Apertium's APY lists them
// (/listPairs), by the codes of the translator's language table; and the
// way from one language to another: directly, or through a third language
// when no pair joins them.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TLanguagePairs {
public:
    // The pairs of a /listPairs answer:
    // {"responseData": [{"sourceLanguage": "eng", "targetLanguage": "spa"}, ...]}.
    // Only pairs of languages `known` takes; none where the answer lists
    // none or is no such answer.
    static TLanguagePairs FromAnswer(std::string_view answer,
                                     const std::function<bool(const std::string&)>& known);

    bool Empty() const { return FPairs.empty(); }

    // The table codes a translation passes, `from` first and `to` last: two
    // for a pair, three through a third language, one for the same language;
    // empty where no way leads.
    std::vector<std::string> Route(const std::string& from, const std::string& to) const;

private:
    std::set<std::pair<std::string, std::string>> FPairs;
};
