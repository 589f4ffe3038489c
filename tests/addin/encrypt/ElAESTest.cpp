// Unit ElAES: the AES block cipher (FIPS-197) and its ECB routines, in both
// engines (AES-NI where the CPU has it, the portable T-tables everywhere).

#include "addin/encrypt/ElAES.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/CipherTestText.h"
#include "support/OpenSslEcb.h"

namespace {

using namespace CipherTestText;
using ElAES::TAESEngine;
using ElAES::TAESExpandedKey;

// Portable comes first and is in the list on every machine, so each loop over engines runs at
// least once. AES-NI joins only when the CPU reports it, because executing its instructions
// elsewhere would crash the test program.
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
    // Key, Plain and Cipher are hex digits, two per byte. The length of Key selects the AES
    // variant: 32 digits give 16 bytes, hence AES-128.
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

// Checks each vector through the ECB routines once per engine, then through the single-block
// calls, which take no engine argument and so stand outside the engine loop.
TEST(ElAESTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.Source);
        const std::string key = FromHex(v.Key);
        const std::string plain = FromHex(v.Plain);
        TAESExpandedKey enc;
        TAESExpandedKey dec;
        ElAES::ExpandAESKeyForEncryption(Bytes(key), key.size(), enc);
        ElAES::ExpandAESKeyForDecryption(Bytes(key), key.size(), dec);
        // The round count is the key length in 32-bit words plus 6: 16 bytes give 4 + 6 = 10, 24
        // give 12 and 32 give 14.
        EXPECT_EQ(enc.Rounds, static_cast<int>(key.size() / 4 + 6));
        for (const TAESEngine engine : Engines()) {
            SCOPED_TRACE(Name(engine));
            std::uint8_t block[16];
            ElAES::EncryptAESECB(enc, Bytes(plain), block, 16, engine);
            EXPECT_EQ(ToHex(block, 16), Upper(v.Cipher));
            // Source and destination are the same buffer, so this also checks decryption in place.
            // It starts from the ciphertext just produced, so a wrong encryption above makes this
            // check fail too.
            ElAES::DecryptAESECB(dec, block, block, 16, engine);
            EXPECT_EQ(ToHex(block, 16), Upper(v.Plain));
        }
        std::uint8_t block[16];
        ElAES::EncryptAES(enc, Bytes(plain), block);
        EXPECT_EQ(ToHex(block, 16), Upper(v.Cipher));
        ElAES::DecryptAES(dec, block, block);
        EXPECT_EQ(ToHex(block, 16), Upper(v.Plain));
    }
}

TEST(ElAESTest, KeyExpansionMatchesFips197AppendixA) {
    // A.1: the last round key of 2b7e1516 28aed2a6 abf71588 09cf4f3c is
    // w40..w43 = d014f9a8 c9ee2589 e13f0cc8 b6630ca6.
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    TAESExpandedKey enc;
    ElAES::ExpandAESKeyForEncryption(Bytes(key), key.size(), enc);
    // A round key holds four words, so entry 1 is w4..w7, the first words derived from a 128-bit
    // key rather than copied from it.
    EXPECT_EQ(ToHex(enc.RoundKeys[1], 16), Upper("a0fafe1788542cb123a339392a6c7605"));
    EXPECT_EQ(ToHex(enc.RoundKeys[10], 16), Upper("d014f9a8c9ee2589e13f0cc8b6630ca6"));
    // A.3 (256-bit key): the first word past the key, w8 = 9ba35411, and the
    // last one, w59 = 706c631e.
    const std::string key256 =
        FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    // The same object is expanded again with a longer key, so everything read below must come from
    // the new schedule.
    ElAES::ExpandAESKeyForEncryption(Bytes(key256), key256.size(), enc);
    EXPECT_EQ(ToHex(enc.RoundKeys[2], 4), Upper("9ba35411"));
    // Word 59 is 4 * 14 + 3: round key 14, fourth word, hence the offset of 12 bytes.
    EXPECT_EQ(ToHex(enc.RoundKeys[14] + 12, 4), Upper("706c631e"));
}

// ---------------------------------------------------------------------------
// Oracle: OpenSSL's EVP AES-ECB, both engines, sizes from nothing to 1 MiB.

TEST(ElAESTest, EnginesAgreeWithOpenSsl) {
    // The fixed seed makes each run draw the same keys and data, so a failure can be reproduced.
    std::mt19937 rng(197);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::size_t> blockCounts;
    // Consecutive counts, including zero, reach every possible remainder for an engine that works
    // in batches of up to 40 blocks.
    for (std::size_t n = 0; n <= 40; ++n) {
        blockCounts.push_back(n);
    }
    blockCounts.push_back(65536);  // 1 MiB
    for (const std::size_t keyBytes : {16u, 24u, 32u}) {
        for (const std::size_t blocks : blockCounts) {
            std::string key(keyBytes, '\0');
            std::string data(16 * blocks, '\0');
            for (auto& b : key) {
                b = static_cast<char>(byte(rng));
            }
            for (auto& b : data) {
                b = static_cast<char>(byte(rng));
            }
            SCOPED_TRACE("key " + std::to_string(keyBytes) + " bytes, " + std::to_string(blocks) +
                         " blocks");
            const std::string expected = OpenSslEcb::Aes(key, data, true);
            TAESExpandedKey enc;
            TAESExpandedKey dec;
            ElAES::ExpandAESKeyForEncryption(Bytes(key), key.size(), enc);
            // Derives the decryption schedule from the encryption one, whereas the known-answer
            // test expands it from the raw key. Between them both overloads are checked.
            ElAES::ExpandAESKeyForDecryption(enc, dec);
            for (const TAESEngine engine : Engines()) {
                SCOPED_TRACE(Name(engine));
                // Each engine gets a fresh buffer, so a correct result left by one cannot hide a
                // failure of the other.
                std::string out(data.size(), '\0');
                ElAES::EncryptAESECB(enc, Bytes(data), Bytes(out), data.size(), engine);
                ASSERT_EQ(out, expected);
                ElAES::DecryptAESECB(dec, Bytes(out), Bytes(out), out.size(), engine);  // in place
                ASSERT_EQ(out, data);
                // OpenSSL decrypts what we did not write.
                ASSERT_EQ(OpenSslEcb::Aes(key, data, false).size(), data.size());
                std::string ours(data.size(), '\0');
                // Here the random data serves as ciphertext, in separate buffers. Decryption is
                // thus compared with OpenSSL directly and not just as the inverse of our
                // encryption.
                ElAES::DecryptAESECB(dec, Bytes(data), Bytes(ours), data.size(), engine);
                ASSERT_EQ(ours, OpenSslEcb::Aes(key, data, false));
            }
        }
    }
}

TEST(ElAESTest, ActiveEngineIsTheBestAvailable) {
    EXPECT_TRUE(ElAES::AESEngineAvailable(TAESEngine::Portable));
    const char* portable = std::getenv("LS_CIPHERS_PORTABLE");
    // Only the exact value "1" forces the portable engine. The null test must come first, since
    // building a std::string from a null pointer is undefined.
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
    // None of these is a multiple of 16: they lie below one block, either side of one block, and
    // just short of two and three. All stay within the 48-byte buffer.
    for (const std::size_t size : {1u, 15u, 17u, 31u, 47u}) {
        // The try block lets the message be compared as well as the type. ADD_FAILURE is reached
        // only if the call returns without throwing.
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
    // Zero is a multiple of 16, so an empty buffer is valid input and not a size error.
    EXPECT_NO_THROW(ElAES::EncryptAESECB(key, buffer, buffer, 0));
    // 20 bytes is a whole number of words but not an AES key length, which must be 16, 24 or 32.
    EXPECT_THROW(ElAES::ExpandAESKeyForEncryption(raw, 20, key), EAESError);
    // EAESError belongs to the Exception family.
    EXPECT_THROW(ElAES::DecryptAESECB(key, buffer, buffer, 5), Exception);
}

}  // namespace
