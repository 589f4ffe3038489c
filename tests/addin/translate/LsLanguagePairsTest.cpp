// The engine's pairs by the table's codes, and the way between two languages.

#include "addin/translate/LsLanguagePairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pairs of eng-spa, fr-es and es-pt as APY lists them, a variety and a
// language the table lacks.
const std::string kAnswer = R"({"responseData": [
    {"sourceLanguage": "eng", "targetLanguage": "spa"},
    {"sourceLanguage": "spa", "targetLanguage": "eng"},
    {"sourceLanguage": "fra", "targetLanguage": "spa"},
    {"sourceLanguage": "spa", "targetLanguage": "fra"},
    {"sourceLanguage": "spa", "targetLanguage": "por_BR"},
    {"sourceLanguage": "spa", "targetLanguage": "oci"},
    {"sourceLanguage": "oci", "targetLanguage": "cat"},
    {"sourceLanguage": 7}], "responseDetails": null, "responseStatus": 200})";

// Passed to FromAnswer to tell which codes the table has. Refusing oci means spa to oci and oci to
// cat cannot join into a way from es to ca.
bool Known(const std::string& code) {
    return code != "oci";
}

struct RouteCase {
    const char* Name;
    std::string From;
    std::string To;
    // The codes passed through, both ends included: one code when the ends are the same, empty
    // when there is no way.
    std::vector<std::string> Route;
};

class LanguagePairsTest : public testing::TestWithParam<RouteCase> {};

TEST_P(LanguagePairsTest, TheRouteIsThePairOrOneThirdLanguage) {
    // The answer uses three-letter codes and the cases use the table's, so the route en, es, fr
    // comes from eng to spa and spa to fra. The entry whose source is a number must not spoil the
    // others.
    const TLanguagePairs pairs = TLanguagePairs::FromAnswer(kAnswer, Known);
    EXPECT_EQ(pairs.Route(GetParam().From, GetParam().To), GetParam().Route);
}

// Pairs have a direction: por_BR is listed only as a target, so en reaches pt-PT through es but
// pt-PT leads nowhere.
INSTANTIATE_TEST_SUITE_P(
    Routes, LanguagePairsTest,
    testing::Values(RouteCase{"Pair", "en", "es", {"en", "es"}},
                    RouteCase{"PairBack", "es", "en", {"es", "en"}},
                    RouteCase{"ThroughSpanish", "en", "fr", {"en", "es", "fr"}},
                    RouteCase{"VarietyAsItsLanguage", "en", "pt-PT", {"en", "es", "pt-PT"}},
                    RouteCase{"NotFromATarget", "pt-PT", "es", {}},
                    RouteCase{"NotThroughAnUnknownLanguage", "es", "ca", {}},
                    RouteCase{"NoPairAtAll", "de", "en", {}},
                    RouteCase{"SameLanguage", "en", "en", {"en"}}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.Name); });

TEST(LanguagePairsAnswerTest, AnAnswerWithoutPairsGivesNone) {
    // The first is not JSON at all; the others parse but have the wrong shape or an empty list.
    for (const char* answer : {"", "[]", R"({"responseData": {}})", R"({"status": "error"})",
                               R"({"responseData": []})"}) {
        EXPECT_TRUE(TLanguagePairs::FromAnswer(answer, Known).Empty()) << answer;
    }
    // Without this, an Empty() that is true for every answer would pass.
    EXPECT_FALSE(TLanguagePairs::FromAnswer(kAnswer, Known).Empty());
}

}  // namespace
