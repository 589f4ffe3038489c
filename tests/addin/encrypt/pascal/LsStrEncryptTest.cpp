// The shipped Pascal unit LsStrEncrypt, compiled by Free Pascal: the cipher
// texts of the C++ unit for keys across the 16-bit range, those cipher
// texts back, and the same reading of texts outside the alphabet.

#include "FreePascal.h"

#include "addin/encrypt/LsStrEncrypt.h"
#include "support/CipherTestText.h"

#include <gtest/gtest.h>

namespace {

using CipherTestText::RandomText;
using CipherTestText::TKind;
using FreePascal::BytesExpression;
using FreePascal::PutOrError;

// The key is written as a decimal number and the text as Bytes('...'), so the key 6137 appears in
// the Pascal source as just those digits.
std::string Call(const char* function, const std::string& text, std::uint16_t key) {
    return std::string("LsStrEncrypt.") + function + "(" + BytesExpression(text) + ", " +
           std::to_string(key) + ")";
}

TEST(PascalLsStrEncrypt, EncryptsAndDecryptsAsTheCppUnit) {
    std::mt19937 rng(17);
    std::vector<std::string> texts = {"",     "a",      "ab",
                                      "abc",  "abcd",   "青岚字符串加密工具",
                                      "it's", "a\r\nb", std::string("\0\0\0", 3)};
    texts.push_back(RandomText(rng, 300, TKind::Binary));
    std::string statements;
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        // The keys are both ends of the 16-bit range, both sides of the step from one byte to two,
        // and one value in between. They are written as int and narrowed to std::uint16_t, so a
        // number above 65535 would silently become another key.
        for (const std::uint16_t key : {0, 1, 255, 256, 6137, 65535}) {
            const std::string cipher = LsStrEncrypt::Encrypt(text, key);
            statements += PutOrError(Call("Encrypt", text, key));
            statements += PutOrError(Call("Decrypt", cipher, key));
            // The cipher text of the C++ unit serves as the expected result of Encrypt and as the
            // input of Decrypt. 10 texts under 6 keys give 120 lines, and the long text below adds
            // one more.
            expected.push_back(cipher);
            expected.push_back(text);
        }
    }
    // Beyond 65535 bytes the state goes on modulo 65536.
    const std::string longText = RandomText(rng, 70000, TKind::Gbk);
    // The long text is only encrypted, under a single key, so it adds one statement and one
    // expected entry.
    statements += PutOrError(Call("Encrypt", longText, 4321));
    expected.push_back(LsStrEncrypt::Encrypt(longText, 4321));
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("LsStrEncrypt", statements)), expected);
}

TEST(PascalLsStrEncrypt, ReadsTextsOutsideTheAlphabetAsTheCppUnit) {
    std::string statements;
    std::vector<std::string> expected;
    for (const std::string text : {"h", "hJ2Y=", "hJ2Y\r\n hB", "!!!!!", "中文", "hJG"}) {
        statements += PutOrError(Call("Decrypt", text, 6137));
        // Every text is read twice, by Decrypt with a key and by DecodeText without one, so a
        // difference in reading the characters can be told from one in applying the key.
        statements += PutOrError("LsStrEncrypt.DecodeText(" + BytesExpression(text) + ")");
        expected.push_back(LsStrEncrypt::Decrypt(text, 6137));
        expected.push_back(LsStrEncrypt::DecodeText(text));
    }
    statements += PutOrError("LsStrEncrypt.EncodeText('abc')");
    // The key 300 is 256 + 44, so a unit that used only the low byte of the key would work with 44
    // and could give other bytes.
    statements += PutOrError("LsStrEncrypt.EncryptBytes('abc', 300)");
    statements += PutOrError("LsStrEncrypt.DecryptBytes('abc', 300)");
    // These three entries follow the order of the three statements above. The C++ functions are
    // called directly, so an exception from one of them fails the test.
    expected.push_back(LsStrEncrypt::EncodeText("abc"));
    expected.push_back(LsStrEncrypt::EncryptBytes("abc", 300));
    expected.push_back(LsStrEncrypt::DecryptBytes("abc", 300));
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("LsStrEncrypt", statements)), expected);
}

TEST(PascalLsStrEncrypt, IsDelphi7PascalThatCompilesWithoutWarnings) {
    // Both checks are expectations, so unwanted language features are still listed when fpc has
    // warnings.
    EXPECT_EQ(FreePascal::UnitWarnings("LsStrEncrypt", {"-CO", "-Cr"}), "");
    EXPECT_EQ(FreePascal::BeyondDelphi7(FreePascal::UnitSource("LsStrEncrypt")),
              std::vector<std::string>{});
}

}  // namespace
