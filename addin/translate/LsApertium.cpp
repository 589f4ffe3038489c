/*
 * Translates language codes between the two naming schemes through one constant table, searched in
 * either direction, and picks the best language out of an identification answer. The identified
 * code goes through the same table lookup as any other, so callers get table codes wherever a pair
 * exists.
 */
#include "addin/translate/LsApertium.h"

#include <string_view>

namespace {

struct TCodePair {
    std::string_view Apertium;
    std::string_view Table;
};

// Every language of the table by its ISO 639-3 code; Norwegian also as
// Bokmål, the form APY identifies.
constexpr TCodePair CodePairs[] = {
    {"afr", "af"}, {"sqi", "sq"},    {"amh", "am"}, {"ara", "ar"}, {"hye", "hy"}, {"aze", "az"},
    {"eus", "eu"}, {"bel", "be"},    {"ben", "bn"}, {"bih", "bh"}, {"bul", "bg"}, {"mya", "my"},
    {"cat", "ca"}, {"zho", "zh"},    {"hrv", "hr"}, {"ces", "cs"}, {"dan", "da"}, {"div", "dv"},
    {"nld", "nl"}, {"eng", "en"},    {"epo", "eo"}, {"est", "et"}, {"tgl", "tl"}, {"fin", "fi"},
    {"fra", "fr"}, {"glg", "gl"},    {"kat", "ka"}, {"deu", "de"}, {"ell", "el"}, {"grn", "gn"},
    {"guj", "gu"}, {"heb", "iw"},    {"hin", "hi"}, {"hun", "hu"}, {"isl", "is"}, {"ind", "id"},
    {"iku", "iu"}, {"ita", "it"},    {"jpn", "ja"}, {"kan", "kn"}, {"kaz", "kk"}, {"khm", "km"},
    {"kor", "ko"}, {"kur", "ku"},    {"kir", "ky"}, {"lao", "lo"}, {"lav", "lv"}, {"lit", "lt"},
    {"mkd", "mk"}, {"msa", "ms"},    {"mal", "ml"}, {"mlt", "mt"}, {"mar", "mr"}, {"mon", "mn"},
    {"nep", "ne"}, {"nor", "no"},    {"nob", "no"}, {"ori", "or"}, {"pus", "ps"}, {"fas", "fa"},
    {"pol", "pl"}, {"por", "pt-PT"}, {"pan", "pa"}, {"ron", "ro"}, {"rus", "ru"}, {"san", "sa"},
    {"srp", "sr"}, {"snd", "sd"},    {"slk", "sk"}, {"slv", "sl"}, {"spa", "es"}, {"swa", "sw"},
    {"swe", "sv"}, {"tgk", "tg"},    {"tam", "ta"}, {"tel", "te"}, {"tha", "th"}, {"bod", "bo"},
    {"tur", "tr"}, {"ukr", "uk"},    {"urd", "ur"}, {"uzb", "uz"}, {"uig", "ug"}, {"vie", "vi"},
};

// The other side of the first pair whose `from` side is the code; the code
// itself when none is.
std::string Counterpart(const std::string& code, std::string_view TCodePair::*from,
                        std::string_view TCodePair::*to) {
    // The order of the table decides between duplicates: "nor" and "nob" both give "no", but "no"
    // gives back "nor", the earlier entry. A pair added for an existing code must therefore stand
    // after the preferred one.
    for (const TCodePair& pair : CodePairs) {
        if (pair.*from == code) {
            return std::string(pair.*to);
        }
    }
    return code;
}

}  // namespace

namespace LsApertium {

std::optional<std::string> IdentifiedLanguage(const nlohmann::json& answer) {
    // An error answer carries a status and a numeric code, never a score.
    if (!answer.is_object() || answer.contains("status")) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    double bestScore = 0;
    for (const auto& [language, score] : answer.items()) {
        // The first numeric score is accepted whatever its value, even 0; later ones must be
        // strictly higher, so a tie keeps the earlier. From cat 0.4, por 0.55 and spa 0.55, "por"
        // wins and becomes "pt-PT". Values that are not numbers are passed over.
        if (score.is_number() && (!best || score.get<double>() > bestScore)) {
            best = language;
            bestScore = score.get<double>();
        }
    }
    if (best) {
        best = TableCode(*best);
    }
    return best;
}

std::string TableCode(const std::string& engineCode) {
    return Counterpart(engineCode, &TCodePair::Apertium, &TCodePair::Table);
}

// Not a full inverse of TableCode: "nob" comes back as "nor" after a round trip.
std::string EngineCode(const std::string& tableCode) {
    return Counterpart(tableCode, &TCodePair::Table, &TCodePair::Apertium);
}

}  // namespace LsApertium
