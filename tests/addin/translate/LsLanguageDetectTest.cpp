/*
 * Feeds short texts to LsLanguageDetect::TableCode and compares the answer with the code expected
 * for each. One Chinese sentence appears in both scripts and must give two codes, and text without
 * letters, empty text and malformed UTF-8 must give an empty code.
 */
#include "addin/translate/LsLanguageDetect.h"

#include <gtest/gtest.h>

namespace {

TEST(LsLanguageDetectTest, GivesTheTablesCodeOfASentencesLanguage) {
    const struct {
        const char* Text;
        // Spelled as the table has it: Hebrew is iw, Portuguese pt-PT.
        const char* Code;
    } cases[] = {
        {"¿Dónde está el niño? Está en la casa de su abuela, que vive cerca del río.", "es"},
        {"我们今天下午去图书馆看书，然后一起吃晚饭。", "zh-CN"},
        {"我們今天下午去圖書館看書，然後一起吃晚飯。", "zh-TW"},
        {"O menino está na casa da avó, que mora perto do rio com os seus irmãos.", "pt-PT"},
        {"Le petit garçon est allé à l'école avec sa sœur ce matin.", "fr"},
        {"Der kleine Junge ist heute Morgen mit seiner Schwester zur Schule gegangen.", "de"},
        {"Маленький мальчик пошёл сегодня утром в школу вместе с сестрой.", "ru"},
        {"הילד הקטן הלך הבוקר לבית הספר עם אחותו הגדולה.", "iw"},
        {"12345 67890", ""},
        {"", ""},
        {"\xC3\x28 not UTF-8", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LsLanguageDetect::TableCode(c.Text), c.Code) << c.Text;
    }
}

}  // namespace
