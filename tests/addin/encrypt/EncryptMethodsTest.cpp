// The table of the encryption tool's methods: each row names its method,
// reaches its cipher unit both ways and writes its code line.

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/EncdDecd.h"
#include "addin/encrypt/EncryptMethods.h"
#include "addin/encrypt/LsStrEncrypt.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using EncryptMethods::Methods;
using EncryptMethods::TKeyUse;

TEST(EncryptMethods, EachRowIsItsUnitUnderItsName) {
    const std::string plain = "青岚 plain";
    const std::string key = "密钥k";
    const struct {
        const char* Name;
        TKeyUse KeyUse;
        std::string Cipher;  // of `plain` with the key the row takes from `key`
        std::string CodeLine;
    } rows[] = {
        {"DES加密", TKeyUse::Text, DES::EncryptStrHex(plain, key),
         "DES.DecryptStrHex('" + DES::EncryptStrHex(plain, key) + "','密钥k');"},
        {"AES加密", TKeyUse::Text, AES::EncryptString(plain, key, 0),
         "AES.DecryptString('" + AES::EncryptString(plain, key, 0) + "','密钥k');"},
        {"Base64编码", TKeyUse::None, EncdDecd::EncodeString(plain),
         "EncdDecd.DecodeString('" + EncdDecd::EncodeString(plain) + "');"},
        {"自定义编码", TKeyUse::Number16, LsStrEncrypt::Encrypt(plain, 6137),
         "LsStrEncrypt.Decrypt('" + LsStrEncrypt::Encrypt(plain, 6137) + "',6137);"},
    };
    ASSERT_EQ(Methods.size(), std::size(rows));
    for (std::size_t i = 0; i < Methods.size(); ++i) {
        const auto& method = Methods[i];
        const auto& row = rows[i];
        EXPECT_EQ(std::string(method.Name), row.Name);
        EXPECT_EQ(method.KeyUse, row.KeyUse) << row.Name;
        EXPECT_EQ(EncryptMethods::KeepsKey(method), row.KeyUse == TKeyUse::Number16) << row.Name;
        const std::string used = EncryptMethods::EncryptionKey(method, key);
        const std::string cipher = method.Encrypt(plain, used);
        EXPECT_EQ(cipher, row.Cipher) << row.Name;
        EXPECT_EQ(method.Decrypt(cipher, used), plain) << row.Name;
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
