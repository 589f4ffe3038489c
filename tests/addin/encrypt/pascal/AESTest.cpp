// The shipped Pascal units AES and ElAES, compiled by Free Pascal: the
// cipher texts of the C++ unit for every key size, those cipher texts back,
// and the same errors.

#include "FreePascal.h"

#include "addin/encrypt/AES.h"
#include "support/CipherTestText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CipherTestText::Lower;
using CipherTestText::RandomText;
using CipherTestText::TKind;
using FreePascal::BytesExpression;
using FreePascal::Outcome;
using FreePascal::PutOrError;

// KeyBits is an index from 0 to 2, not a count of bits. The same number goes to the C++ unit as it
// stands and picks the Pascal name from kKeyBits.
struct TCase {
    std::string Text;
    std::string Key;
    int KeyBits;
};

// The order is part of the test: the name at index n must mean the key size that the C++ unit
// takes as n, or the two sides would encrypt with different keys.
const char* const kKeyBits[] = {"kb128", "kb192", "kb256"};

// Texts of every block length around 16, GBK, quotes, line breaks, zero
// bytes, long ones, under keys shorter and longer than each key size.
std::vector<TCase> Cases() {
    // The fixed seed makes the generator start alike on every call, so the encrypting and the
    // decrypting test work on the same cases. A further RandomText call placed before the others
    // would change what those draw.
    std::mt19937 rng(11);
    std::vector<TCase> cases;
    // The text with zero bytes needs its length, 4 + 1 + 6 + 1 = 12, because a string built from
    // the bare literal would end at the first zero.
    const std::string texts[] = {"",
                                 "a",
                                 std::string(15, 'b'),
                                 std::string(16, 'c'),
                                 std::string(17, 'd'),
                                 "青岚字符串加密工具",
                                 "it's ''quoted''",
                                 "line\r\nnext\r\n",
                                 std::string("zero\0inside\0", 12),
                                 RandomText(rng, 300, TKind::Gbk),
                                 RandomText(rng, 1000, TKind::Binary)};
    const std::string keys[] = {
        "", "k", "密钥", "'", std::string(16, 'K'), RandomText(rng, 40, TKind::Binary)};
    for (const std::string& text : texts) {
        for (const std::string& key : keys) {
            // 11 texts under 6 keys in 3 sizes make 198 cases; the long text below makes it 199.
            for (int keyBits = 0; keyBits < 3; ++keyBits) {
                cases.push_back({text, key, keyBits});
            }
        }
    }
    // Added outside the loops, the long text is one case instead of the 18 that six keys in three
    // sizes would give.
    cases.push_back({RandomText(rng, 70000, TKind::Gbk), "密钥", 0});
    return cases;
}

// Text and key both travel as Bytes('...') expressions, so quotes, line breaks and zero bytes need
// no escaping in the Pascal source. The text "a" with the key "b" and keyBits 0 gives
// AES.EncryptString(Bytes(''+'61'), Bytes(''+'62'), kb128), with a line break after each '+'.
std::string Call(const char* function, const std::string& text, const std::string& key,
                 int keyBits) {
    return std::string("AES.") + function + "(" + BytesExpression(text) + ", " +
           BytesExpression(key) + ", " + kKeyBits[keyBits] + ")";
}

TEST(PascalAES, EncryptsToTheCipherTextsOfTheCppUnit) {
    std::string statements;
    std::vector<std::string> expected;
    // Each PutOrError statement puts one line, so statements and expected must grow together and
    // in the same order. All cases go into a single program, which is compiled and run once.
    for (const TCase& c : Cases()) {
        statements += PutOrError(Call("EncryptString", c.Text, c.Key, c.KeyBits));
        expected.push_back(AES::EncryptString(c.Text, c.Key, c.KeyBits));
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("AES", statements)), expected);
}

// Lower-case digits are taken as the C++ unit takes them; without KeyBits
// the key is 128 bits long.
TEST(PascalAES, DecryptsTheCipherTextsOfTheCppUnit) {
    std::string statements;
    std::vector<std::string> expected;
    for (const TCase& c : Cases()) {
        // The Pascal unit is given the cipher text of the C++ unit, so this test doesn't depend on
        // Pascal encryption being right.
        const std::string hex = AES::EncryptString(c.Text, c.Key, c.KeyBits);
        statements += PutOrError(Call("DecryptString", Lower(hex), c.Key, c.KeyBits));
        expected.push_back(c.Text);
        // Index 0 is kb128, so only these cases can also be decrypted by the call that leaves
        // KeyBits out. The extra statement needs its own expected entry.
        if (c.KeyBits == 0) {
            statements += PutOrError("AES.DecryptString(" + BytesExpression(hex) + ", " +
                                     BytesExpression(c.Key) + ")");
            expected.push_back(c.Text);
        }
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("AES", statements)), expected);
}

// Not hexadecimal, odd lengths, too short, not whole blocks, and stored
// lengths beyond the data or negative.
TEST(PascalAES, RaisesTheErrorsOfTheCppUnit) {
    // These texts hold no quotes and can stand in a Pascal literal directly. After the first 16
    // digits, 31 and 33 more give the odd totals 47 and 49, on both sides of the 32 digits of one
    // 16-byte block.
    const std::string hexTexts[] = {
        "0500000000000000zz",
        "05000000000000000G112233445566778899AABBCCDDEEFF",
        "00",
        "0000",
        "x",
        "000000000000000",
        "00000000000000000",
        "0000000000000000F",
        "0000000000000000001122",
        "0000000000000000" + std::string(31, 'A'),
        "0000000000000000" + std::string(33, 'A'),
        "FFFFFFFFFFFFFFFF" + std::string(32, 'A'),
        "FF00000000000000" + std::string(32, 'A'),
        "0000000000000000" + std::string(32, 'A') + "g",
    };
    std::string statements;
    std::vector<std::string> expected;
    for (const std::string& hex : hexTexts) {
        statements += PutOrError("AES.DecryptString('" + hex + "', 'k')");
        // Outcome turns an exception into the same "<class name>: <message>" text that PutError
        // writes, so class and message are both compared. It calls the lambda before it returns,
        // so hex may be captured by reference.
        expected.push_back(Outcome([&] { return AES::DecryptString(hex, "k", 0); }));
        statements += PutOrError("AES.HexToStr('" + hex + "')");
        expected.push_back(Outcome([&] { return AES::HexToStr(hex); }));
    }
    statements += PutOrError("AES.StrToHex(" + BytesExpression("\x01\xAB\xff") + ")");
    expected.push_back(AES::StrToHex("\x01\xAB\xff"));
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("AES", statements)), expected);
}

TEST(PascalAES, IsDelphi7PascalThatCompilesWithoutWarnings) {
    for (const char* unit : {"ElAES", "AES"}) {
        // The units are compiled with range checks and with warnings about possible overflow. Each
        // is checked by itself, so a failure names the unit it belongs to.
        EXPECT_EQ(FreePascal::UnitWarnings(unit, {"-CO", "-Cr"}), "") << unit;
        EXPECT_EQ(FreePascal::BeyondDelphi7(FreePascal::UnitSource(unit)),
                  std::vector<std::string>{})
            << unit;
    }
}

}  // namespace
