/*
 * Checks, from fixed tables and without a server, how codes pass between Apertium's three-letter
 * form and the translator's own table, in both directions.
 */
#include "addin/translate/LsApertium.h"

#include <gtest/gtest.h>

namespace {

// The highest score wins wherever it stands, so both orders of eng 0.91 and spa 0.12 give en. The
// error object gives no language although its code member holds a number, 400.
TEST(LsApertiumTest, TheBestScoredLanguageByTheTablesCode) {
    const struct {
        const char* Answer;
        std::optional<std::string> Language;
    } cases[] = {
        {R"({"eng": 0.91, "spa": 0.12})", "en"},
        {R"({"spa": 0.12, "eng": 0.91})", "en"},
        {R"({"cat": 1})", "ca"},
        {R"({"por": 0.5})", "pt-PT"},
        {R"({"heb": 0.5})", "iw"},
        {R"({"nob": 100})", "no"},
        {R"({"xyz": 0.5})", "xyz"},
        {R"({})", std::nullopt},
        {R"({"status": "error", "code": 400, "message": "Bad Request"})", std::nullopt},
        {R"(["eng"])", std::nullopt},
        {R"("eng")", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LsApertium::IdentifiedLanguage(nlohmann::json::parse(c.Answer)), c.Language)
            << c.Answer;
    }
}

// A code with no three-letter counterpart here, such as zh-CN or xx, passes through unchanged.
TEST(LsApertiumTest, TheEngineKnowsTheTablesLanguagesByTheirThreeLetterCodes) {
    const struct {
        const char* Table;
        const char* Engine;
    } cases[] = {
        {"en", "eng"}, {"es", "spa"}, {"pt-PT", "por"},   {"fr", "fra"},
        {"it", "ita"}, {"no", "nor"}, {"zh-CN", "zh-CN"}, {"xx", "xx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LsApertium::EngineCode(c.Table), c.Engine) << c.Table;
    }
}

}  // namespace
