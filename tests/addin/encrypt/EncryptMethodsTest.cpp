// The table of the encryption tool's methods: each row names its method,
// reaches its cipher unit both ways and writes its code line.

#include "addin/encrypt/EncryptMethods.h"
#include "addin/encrypt/LsStrEncrypt.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using EncryptMethods::Methods;
using EncryptMethods::TKeyUse;

// Known answers, computed outside this code. "青岚 plain" is the GBK bytes
// C7E0E1B020706C61696E, "密钥k" C3DCD4BF6B. DES and AES: `openssl enc
// -des-ecb` / `-aes-128-ecb -nopad` over the text with six zero bytes
// appended, the key zero-filled to 8 / 16 bytes (AES's cipher starts with the
// length 10 as 8 bytes, least significant first); Base64: `openssl base64`;
// our own cipher: a vector pinned in LsStrEncryptTest.
TEST(EncryptMethods, EachRowIsItsUnitUnderItsName) {
    const struct {
        const char* Name;
        TKeyUse KeyUse;
        const char* Plain;
        const char* KeyText;
        const char* Cipher;
        const char* CodeLine;
    } rows[] = {
        {"DES加密", TKeyUse::Text, "青岚 plain", "密钥k", "EB41FB118D9929A400588126D9F69D22",
         "DES.DecryptStrHex('EB41FB118D9929A400588126D9F69D22','密钥k');"},
        {"AES加密", TKeyUse::Text, "青岚 plain", "密钥k",
         "0A000000000000003D3AE84287E0366FEF1F9E073D23E281",
         "AES.DecryptString('0A000000000000003D3AE84287E0366FEF1F9E073D23E281','密钥k');"},
        {"Base64编码", TKeyUse::None, "青岚 plain", "密钥k",
         "x+DhsCBwbGFpbg==", "EncdDecd.DecodeString('x+DhsCBwbGFpbg==');"},
        {"自定义编码", TKeyUse::Number16, "青岚工具", "12345", "3rAEm6y3ATC",
         "LsStrEncrypt.Decrypt('3rAEm6y3ATC',12345);"},
    };
    ASSERT_EQ(Methods.size(), std::size(rows));
    for (std::size_t i = 0; i < Methods.size(); ++i) {
        const auto& method = Methods[i];
        const auto& row = rows[i];
        EXPECT_EQ(std::string(method.Name), row.Name);
        EXPECT_EQ(method.KeyUse, row.KeyUse) << row.Name;
        EXPECT_EQ(EncryptMethods::KeepsKey(method), row.KeyUse == TKeyUse::Number16) << row.Name;
        const std::string used = EncryptMethods::EncryptionKey(method, row.KeyText);
        const std::string cipher = method.Encrypt(row.Plain, used);
        EXPECT_EQ(cipher, row.Cipher) << row.Name;
        EXPECT_EQ(method.Decrypt(row.Cipher, used), row.Plain) << row.Name;
        EXPECT_EQ(EncryptMethods::CodeLine(method, cipher, used), row.CodeLine) << row.Name;
    }
}

TEST(EncryptMethods, NumberKeysAreTheLow16BitsOr6137AndTheEmptyKeyIsZero) {
    const auto& custom = Methods[3];
    const struct {
        const char* KeyText;
        const char* Key;
    } cases[] = {{"1234", "1234"}, {"-1", "65535"}, {"70000", "4464"}, {"$FF", "255"},
                 {"abc", "6137"},  {"", "6137"},    {" 5", "5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptMethods::EncryptionKey(custom, c.KeyText), c.Key) << c.KeyText;
    }
    const std::string cipher = LsStrEncrypt::Encrypt("text", 0);
    EXPECT_EQ(custom.Decrypt(cipher, ""), "text");
    EXPECT_EQ(custom.Encrypt("text", ""), cipher);
    // Text keys go as typed, blanks and all.
    EXPECT_EQ(EncryptMethods::EncryptionKey(Methods[0], " k "), " k ");
}

}  // namespace
