/*
 * Describes the available encryption and encoding methods as a table of rows, each pairing an
 * encrypt and a decrypt function with the way its key is read and the name of the decrypt call to
 * write into source code. EncryptionKey brings key text into the form a row expects, and CodeLine
 * builds the matching decrypt call. Both the row's functions and CodeLine should get the key that
 * EncryptionKey returned, or the written call may not fit the cipher text.
 */
#include "addin/encrypt/EncryptMethods.h"

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/EncdDecd.h"
#include "addin/encrypt/LsStrEncrypt.h"
#include "addin/encrypt/PascalCodeLine.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>

namespace EncryptMethods {
namespace {

// Used by EncryptionKey alone; the row functions fall back to 0 instead, so the two differ for a
// key that is not a number.
constexpr std::int32_t kDefaultNumber16 = 6137;
// The key size AES's KeyBits 0 stands for: 128 bits.
constexpr int kAes128 = 0;

std::uint16_t Number16(const std::string& key, std::int32_t fallback) {
    // The low 16 bits: a negative number counts in two's complement.
    return static_cast<std::uint16_t>(SysUtils::StrToIntDef(key, fallback));
}

// This unit is compiled without a GBK execution character set (see the
// CMake file), so the names are written as their GBK bytes.
const TEncryptMethod MethodRows[]{
    {"DES\xBC\xD3\xC3\xDC" /* DES加密 */, TKeyUse::Text, DES::EncryptStrHex, DES::DecryptStrHex,
     "DES.DecryptStrHex"},
    {"AES\xBC\xD3\xC3\xDC" /* AES加密 */, TKeyUse::Text,
     [](const std::string& plain, const std::string& key) {
         return AES::EncryptString(plain, key, kAes128);
     },
     [](const std::string& cipher, const std::string& key) {
         return AES::DecryptString(cipher, key, kAes128);
     },
     "AES.DecryptString"},
    {"Base64\xB1\xE0\xC2\xEB" /* Base64编码 */, TKeyUse::None,
     [](const std::string& plain, const std::string&) { return EncdDecd::EncodeString(plain); },
     [](const std::string& cipher, const std::string&) { return EncdDecd::DecodeString(cipher); },
     "EncdDecd.DecodeString"},
    {"\xD7\xD4\xB6\xA8\xD2\xE5\xB1\xE0\xC2\xEB" /* 自定义编码 */, TKeyUse::Number16,
     [](const std::string& plain, const std::string& key) {
         // A key from EncryptionKey is a decimal number from 0 to 65535, so the fallback 0 matters
         // only for other text. Decrypt below must use the same one to undo this.
         return LsStrEncrypt::Encrypt(plain, Number16(key, 0));
     },
     [](const std::string& cipher, const std::string& key) {
         return LsStrEncrypt::Decrypt(cipher, Number16(key, 0));
     },
     "LsStrEncrypt.Decrypt"},
};

}  // namespace

// A view of the rows, not a copy; they live as long as the program, so pointers to them stay
// valid.
const std::span<const TEncryptMethod> Methods(MethodRows);

std::string EncryptionKey(const TEncryptMethod& method, const std::string& keyText) {
    if (method.KeyUse == TKeyUse::Number16) {
        // Writes out the number really used: "-1" gives "65535" and "abc" gives "6137". Parsing
        // the result again yields the same number.
        return std::to_string(Number16(keyText, kDefaultNumber16));
    }
    return keyText;
}

bool KeepsKey(const TEncryptMethod& method) {
    // True exactly for the rows whose key text EncryptionKey may rewrite.
    return method.KeyUse == TKeyUse::Number16;
}

std::string CodeLine(const TEncryptMethod& method, const std::string& cipher,
                     const std::string& key) {
    // The cipher text comes first and the key second, the order the row's own decrypt function
    // takes them in.
    std::vector<PascalCodeLine::TArgument> arguments{PascalCodeLine::Text(cipher)};
    switch (method.KeyUse) {
        case TKeyUse::Text:
            arguments.push_back(PascalCodeLine::Text(key));
            break;
        case TKeyUse::Number16:
            // The key goes in as it stands, with no check here that it is a number.
            arguments.push_back(PascalCodeLine::Number(key));
            break;
        case TKeyUse::None:
            break;
    }
    return PascalCodeLine::Call(method.DecryptCall, arguments);
}

}  // namespace EncryptMethods
