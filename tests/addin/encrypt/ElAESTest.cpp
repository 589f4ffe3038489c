// Unit ElAES: the AES block cipher (FIPS-197) and its ECB routines, in both
// engines (AES-NI where the CPU has it, the portable T-tables everywhere).

#include "addin/encrypt/ElAES.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using ElAES::TAESEngine;
using ElAES::TAESExpandedKey;

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string ToHex(const std::uint8_t* p, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

std::vector<TAESEngine> Engines() {
    std::vector<TAESEngine> engines{TAESEngine::Portable};
    if (ElAES::AESEngineAvailable(TAESEngine::AESNI)) {
        engines.push_back(TAESEngine::AESNI);
    }
    return engines;
}

const char* Name(TAESEngine engine) {
    return engine == TAESEngine::AESNI ? "AES-NI" : "portable";
}

// ---------------------------------------------------------------------------
// Known answers, one generic test over the table.

struct TVector {
    const char* Source;
    const char* Key;
    const char* Plain;
    const char* Cipher;
};

const TVector Vectors[] = {
    {"FIPS-197 Appendix B (cipher example)", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"FIPS-197 Appendix C.1 (AES-128)", "000102030405060708090a0b0c0d0e0f",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 Appendix C.2 (AES-192)", "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 Appendix C.3 (AES-256)",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(ElAESTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.Source);
        const auto key = FromHex(v.Key);
        const auto plain = FromHex(v.Plain);
        TAESExpandedKey enc;
        TAESExpandedKey dec;
        ElAES::ExpandAESKeyForEncryption(key.data(), key.size(), enc);
        ElAES::ExpandAESKeyForDecryption(key.data(), key.size(), dec);
        EXPECT_EQ(enc.Rounds, static_cast<int>(key.size() / 4 + 6));
        for (const TAESEngine engine : Engines()) {
            SCOPED_TRACE(Name(engine));
            std::uint8_t block[16];
            ElAES::EncryptAESECB(enc, plain.data(), block, 16, engine);
            EXPECT_EQ(ToHex(block, 16), v.Cipher);
            ElAES::DecryptAESECB(dec, block, block, 16, engine);
            EXPECT_EQ(ToHex(block, 16), v.Plain);
        }
        std::uint8_t block[16];
        ElAES::EncryptAES(enc, plain.data(), block);
        EXPECT_EQ(ToHex(block, 16), v.Cipher);
        ElAES::DecryptAES(dec, block, block);
        EXPECT_EQ(ToHex(block, 16), v.Plain);
    }
}

TEST(ElAESTest, KeyExpansionMatchesFips197AppendixA) {
    // A.1: the last round key of 2b7e1516 28aed2a6 abf71588 09cf4f3c is
    // w40..w43 = d014f9a8 c9ee2589 e13f0cc8 b6630ca6.
    const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    TAESExpandedKey enc;
    ElAES::ExpandAESKeyForEncryption(key.data(), key.size(), enc);
    EXPECT_EQ(ToHex(enc.RoundKeys[1], 16), "a0fafe1788542cb123a339392a6c7605");
    EXPECT_EQ(ToHex(enc.RoundKeys[10], 16), "d014f9a8c9ee2589e13f0cc8b6630ca6");
    // A.3 (256-bit key): the first word past the key, w8 = 9ba35411, and the
    // last one, w59 = 706c631e.
    const auto key256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    ElAES::ExpandAESKeyForEncryption(key256.data(), key256.size(), enc);
    EXPECT_EQ(ToHex(enc.RoundKeys[2], 4), "9ba35411");
    EXPECT_EQ(ToHex(enc.RoundKeys[14] + 12, 4), "706c631e");
}

// ---------------------------------------------------------------------------
// Oracle: OpenSSL's EVP AES-ECB, both engines, sizes from nothing to 1 MiB.

std::vector<std::uint8_t> OpenSslEcb(const std::vector<std::uint8_t>& key,
                                     const std::vector<std::uint8_t>& data, bool encrypt) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                                                  : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<std::uint8_t> out(data.size() + 16);
    int len = 0;
    int fin = 0;
    EVP_CipherUpdate(ctx, out.data(), &len, data.data(), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, out.data() + len, &fin);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(len + fin));
    return out;
}

TEST(ElAESTest, EnginesAgreeWithOpenSsl) {
    std::mt19937 rng(197);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::size_t> blockCounts;
    for (std::size_t n = 0; n <= 40; ++n) {
        blockCounts.push_back(n);
    }
    blockCounts.push_back(65536);  // 1 MiB
    for (const std::size_t keyBytes : {16u, 24u, 32u}) {
        for (const std::size_t blocks : blockCounts) {
            std::vector<std::uint8_t> key(keyBytes);
            std::vector<std::uint8_t> data(16 * blocks);
            for (auto& b : key) {
                b = static_cast<std::uint8_t>(byte(rng));
            }
            for (auto& b : data) {
                b = static_cast<std::uint8_t>(byte(rng));
            }
            SCOPED_TRACE("key " + std::to_string(keyBytes) + " bytes, " + std::to_string(blocks) +
                         " blocks");
            const auto expected = OpenSslEcb(key, data, true);
            TAESExpandedKey enc;
            TAESExpandedKey dec;
            ElAES::ExpandAESKeyForEncryption(key.data(), key.size(), enc);
            ElAES::ExpandAESKeyForDecryption(enc, dec);
            for (const TAESEngine engine : Engines()) {
                SCOPED_TRACE(Name(engine));
                std::vector<std::uint8_t> out(data.size());
                ElAES::EncryptAESECB(enc, data.data(), out.data(), data.size(), engine);
                ASSERT_EQ(out, expected);
                ElAES::DecryptAESECB(dec, out.data(), out.data(), out.size(), engine);  // in place
                ASSERT_EQ(out, data);
                // OpenSSL decrypts what we did not write.
                ASSERT_EQ(OpenSslEcb(key, data, false).size(), data.size());
                std::vector<std::uint8_t> ours(data.size());
                ElAES::DecryptAESECB(dec, data.data(), ours.data(), data.size(), engine);
                ASSERT_EQ(ours, OpenSslEcb(key, data, false));
            }
        }
    }
}

TEST(ElAESTest, ActiveEngineIsTheBestAvailable) {
    EXPECT_TRUE(ElAES::AESEngineAvailable(TAESEngine::Portable));
    const char* portable = std::getenv("LS_CIPHERS_PORTABLE");
    const bool forced = portable != nullptr && std::string(portable) == "1";
    EXPECT_EQ(ElAES::ActiveAESEngine(), !forced && ElAES::AESEngineAvailable(TAESEngine::AESNI)
                                            ? TAESEngine::AESNI
                                            : TAESEngine::Portable);
}

TEST(ElAESTest, Failures) {
    TAESExpandedKey key;
    const std::uint8_t raw[32] = {};
    std::uint8_t buffer[48] = {};
    ElAES::ExpandAESKeyForEncryption(raw, 16, key);
    for (const std::size_t size : {1u, 15u, 17u, 31u, 47u}) {
        try {
            ElAES::DecryptAESECB(key, buffer, buffer, size);
            ADD_FAILURE() << size;
        } catch (const EAESError& e) {
            EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
        }
        try {
            ElAES::EncryptAESECB(key, buffer, buffer, size);
            ADD_FAILURE() << size;
        } catch (const EAESError& e) {
            EXPECT_STREQ(e.what(), "Invalid buffer size for encryption");
        }
    }
    EXPECT_NO_THROW(ElAES::EncryptAESECB(key, buffer, buffer, 0));
    EXPECT_THROW(ElAES::ExpandAESKeyForEncryption(raw, 20, key), EAESError);
    // EAESError belongs to the Exception family.
    EXPECT_THROW(ElAES::DecryptAESECB(key, buffer, buffer, 5), Exception);
}

}  // namespace
