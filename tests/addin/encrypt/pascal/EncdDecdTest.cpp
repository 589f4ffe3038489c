// The shipped Pascal unit EncdDecd, compiled by Free Pascal: the Base64 of
// the C++ unit, and the same decoding of correct and malformed texts.

#include "FreePascal.h"

#include "addin/encrypt/EncdDecd.h"
#include "support/CipherTestText.h"

#include <gtest/gtest.h>

namespace {

using CipherTestText::RandomText;
using CipherTestText::TKind;
using FreePascal::BytesExpression;
using FreePascal::PutOrError;

TEST(PascalEncdDecd, EncodesAndDecodesAsTheCppUnit) {
    std::mt19937 rng(13);
    std::vector<std::string> texts = {"", "a", "ab", "abc", "青岚字符串加密工具", "it's", "a\r\nb"};
    // Three bytes become four Base64 characters, so 57 bytes give 76 characters and 114 give 152.
    // The lengths lie around these two sizes and leave every remainder modulo 3: 55 leaves 1, 56
    // leaves 2 and 57 leaves 0.
    for (const std::size_t length : {55, 56, 57, 58, 113, 114, 115, 300, 1000}) {
        texts.push_back(RandomText(rng, length, TKind::Binary));
    }
    texts.push_back(RandomText(rng, 70000, TKind::Gbk));
    std::string statements;
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        // The C++ result is both the expected output of the Pascal encoder and the input of the
        // Pascal decoder, so a wrong encoder can't hide or cause a failure in decoding.
        const std::string encoded = EncdDecd::EncodeString(text);
        statements += PutOrError("EncdDecd.EncodeString(" + BytesExpression(text) + ")");
        statements += PutOrError("EncdDecd.DecodeString(" + BytesExpression(encoded) + ")");
        expected.push_back(encoded);
        expected.push_back(text);
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("EncdDecd", statements)), expected);
}

// Skipped characters, joined padded texts and the malformed groups a
// strict decoder would refuse.
TEST(PascalEncdDecd, DecodesMalformedTextsAsTheCppUnit) {
    const std::string texts[] = {
        "QQ",       "QUI",          "Q",      "QR==",     "Q=QQ",    "=QQQ", "QQ=Q", "QQ=QQUJD",
        "QQ==QUI=", " Q\r\nU I\t=", "!@#$%^", "QUJD====", "中QUJD文"};
    std::string statements;
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        statements += PutOrError("EncdDecd.DecodeString(" + BytesExpression(text) + ")");
        // The C++ unit alone says what each text decodes to, so no results are written down here.
        // It is called without Outcome: an exception would fail the test instead of being
        // compared.
        expected.push_back(EncdDecd::DecodeString(text));
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("EncdDecd", statements)), expected);
}

TEST(PascalEncdDecd, IsDelphi7PascalThatCompilesWithoutWarnings) {
    // The options go to fpc after -vw, which UnitWarnings puts first.
    EXPECT_EQ(FreePascal::UnitWarnings("EncdDecd", {"-CO", "-Cr"}), "");
    EXPECT_EQ(FreePascal::BeyondDelphi7(FreePascal::UnitSource("EncdDecd")),
              std::vector<std::string>{});
}

}  // namespace
