// The shipped Pascal unit DES, compiled by Free Pascal: the cipher texts of
// the C++ unit, those cipher texts back, and the same errors.

#include "FreePascal.h"

#include "addin/encrypt/DES.h"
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

struct TCase {
    std::string Text;
    std::string Key;
};

// Texts of every block length around 8, GBK, quotes, line breaks, zero
// bytes inside, and long ones, under short, full, long and Chinese keys.
std::vector<TCase> Cases() {
    // Both tests call Cases() and get the same texts, as the generator is seeded anew each time.
    std::mt19937 rng(7);
    std::vector<TCase> cases;
    // The random texts get an "x" at the end so that their last byte is not zero, whatever the
    // generator draws. Texts that do end in a zero byte stand in the table of errors below.
    const std::string texts[] = {"",
                                 "a",
                                 "1234567",
                                 "12345678",
                                 "123456789",
                                 "青岚字符串加密工具",
                                 "it's ''quoted''",
                                 "line\r\nnext\r\n",
                                 std::string("zero\0inside", 11),
                                 RandomText(rng, 300, TKind::Gbk),
                                 RandomText(rng, 1000, TKind::Binary) + "x"};
    for (const std::string& text : texts) {
        // The list holds C literals that become strings one by one, so a key with a zero byte
        // inside could not be written this way. Keys of 7, 8 and 11 characters lie below, at and
        // above 8. With 11 texts and 7 keys the loops make 77 cases.
        for (const std::string key : {"", "k", "abcdefg", "abcdefgh", "abcdefghijk", "密钥", "'"}) {
            cases.push_back({text, key});
        }
    }
    cases.push_back({RandomText(rng, 70000, TKind::Gbk) + "x", "密钥"});
    return cases;
}

// Works for all four string functions of the unit, since they take a text and a key in that order.
// Raw cipher bytes can be passed too, because BytesExpression writes them as digits.
std::string Call(const char* function, const std::string& text, const std::string& key) {
    return std::string("DES.") + function + "(" + BytesExpression(text) + ", " +
           BytesExpression(key) + ")";
}

TEST(PascalDES, EncryptsToTheCipherTextsOfTheCppUnit) {
    const std::vector<TCase> cases = Cases();
    std::string statements;
    std::vector<std::string> expected;
    for (const TCase& c : cases) {
        // Two statements for a case need two expected entries in the same order, hexadecimal first
        // and raw second. The raw cipher text may hold line breaks, but Put writes it as digits,
        // so it still fills exactly one line of output.
        statements += PutOrError(Call("EncryptStrHex", c.Text, c.Key));
        statements += PutOrError(Call("EncryptStr", c.Text, c.Key));
        expected.push_back(DES::EncryptStrHex(c.Text, c.Key));
        expected.push_back(DES::EncryptStr(c.Text, c.Key));
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("DES", statements)), expected);
}

// Lower-case digits and a last unpaired character are taken as the C++
// unit takes them.
TEST(PascalDES, DecryptsTheCipherTextsOfTheCppUnit) {
    const std::vector<TCase> cases = Cases();
    std::string statements;
    std::vector<std::string> expected;
    for (const TCase& c : cases) {
        const std::string hex = DES::EncryptStrHex(c.Text, c.Key);
        // Cipher text in hexadecimal has an even number of digits, so the added "Z" is left
        // without a partner. It is no hexadecimal digit either, so a unit that tried to read it
        // would not give the same result.
        statements += PutOrError(Call("DecryptStrHex", Lower(hex) + "Z", c.Key));
        statements += PutOrError(Call("DecryptStr", DES::EncryptStr(c.Text, c.Key), c.Key));
        // The C++ unit decrypts the unchanged digits, so a match also shows that neither the case
        // nor the "Z" matters to the Pascal unit. What is expected is the C++ result and not
        // c.Text: the test compares the two units with each other.
        expected.push_back(DES::DecryptStrHex(hex, c.Key));
        expected.push_back(DES::DecryptStr(DES::EncryptStr(c.Text, c.Key), c.Key));
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("DES", statements)), expected);
}

TEST(PascalDES, RaisesTheErrorsOfTheCppUnit) {
    // Each row writes the same call twice, once as Pascal source and once as C++, and the two must
    // be kept alike by hand. std::function lets lambdas of different types share a table. HexToInt
    // gives a number, so both sides turn it into decimal text. '7fFFffFF' is 2147483647, the
    // largest 32-bit Integer, and '123456789' has one digit more than 32 bits can hold.
    const struct {
        std::string Pascal;
        std::function<std::string()> Cpp;
    } cases[] = {
        {Call("DecryptStrHex", "0123456789ABCDEG", "k"),
         [] { return DES::DecryptStrHex("0123456789ABCDEG", "k"); }},
        {Call("DecryptStrHex", "zz", "k"), [] { return DES::DecryptStrHex("zz", "k"); }},
        {Call("DecryptStrHex", "1", "k"), [] { return DES::DecryptStrHex("1", "k"); }},
        {Call("DecryptStrHex", "0123456789ABCDE", "k"),
         [] { return DES::DecryptStrHex("0123456789ABCDE", "k"); }},
        {Call("DecryptStr", "short", "k"), [] { return DES::DecryptStr("short", "k"); }},
        {Call("EncryptStrHex", std::string("end\0", 4), "k"),
         [] { return DES::EncryptStrHex(std::string("end\0", 4), "k"); }},
        {Call("EncryptStr", std::string(1, '\0'), "k"),
         [] { return DES::EncryptStr(std::string(1, '\0'), "k"); }},
        {"IntToStr(DES.HexToInt('7fFFffFF'))",
         [] { return std::to_string(DES::HexToInt("7fFFffFF")); }},
        {"IntToStr(DES.HexToInt('123456789'))",
         [] { return std::to_string(DES::HexToInt("123456789")); }},
        {"IntToStr(DES.HexToInt('12 3'))", [] { return std::to_string(DES::HexToInt("12 3")); }},
    };
    std::string statements;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        statements += PutOrError(c.Pascal);
        // A row may end in a result or in an error. Outcome gives a string for both, so the table
        // need not say which is expected.
        expected.push_back(Outcome(c.Cpp));
    }
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("DES", statements)), expected);
}

TEST(PascalDES, IsDelphi7PascalThatCompilesWithoutWarnings) {
    // An empty result means that fpc ran and gave no line marked as a warning or an error.
    EXPECT_EQ(FreePascal::UnitWarnings("DES", {"-CO", "-Cr"}), "");
    EXPECT_EQ(FreePascal::BeyondDelphi7(FreePascal::UnitSource("DES")), std::vector<std::string>{});
}

}  // namespace
