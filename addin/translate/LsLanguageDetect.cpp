#include "addin/translate/LsLanguageDetect.h"

#include <cld2/public/compact_lang_det.h>

#include <algorithm>
#include <climits>

namespace {

struct TCodePair {
    std::string_view Cld2;
    std::string_view Table;
};

// Where CLD2's code names a row other than the first with that code, or
// none: the table gives Chinese by script and Portuguese as spoken in
// Portugal.
constexpr TCodePair CodePairs[] = {
    {"zh", "zh-CN"},
    {"zh-Hant", "zh-TW"},
    {"pt", "pt-PT"},
};

}  // namespace

namespace LsLanguageDetect {

std::string TableCode(std::string_view utf8) {
    // CLD2 names English where it has nothing to go by; a language that
    // scored no part of the text is no answer.
    // Text that is not UTF-8 is not read at all.
    CLD2::Language languages[3];
    int percents[3];
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    int validBytes = 0;
    const int length = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX));
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.data(), length, true, nullptr, 0, languages, percents, scores, nullptr, &textBytes,
        &reliable, &validBytes);
    if (language == CLD2::UNKNOWN_LANGUAGE || percents[0] == 0 || validBytes < length) {
        return {};
    }
    const std::string_view code = CLD2::LanguageCode(language);
    const auto pair = std::find_if(std::begin(CodePairs), std::end(CodePairs),
                                   [&](const TCodePair& p) { return p.Cld2 == code; });
    return std::string(pair != std::end(CodePairs) ? pair->Table : code);
}

}  // namespace LsLanguageDetect
