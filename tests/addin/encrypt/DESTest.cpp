// Unit DES: published vectors, OpenSSL's libcrypto as an
// independent oracle, and the edge cases of the format.

#include "addin/encrypt/DES.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/CipherTestText.h"
#include "support/OpenSslEcb.h"

namespace {

using namespace CipherTestText;

// ---------------------------------------------------------------------------
// Known answers. One generic test runs the whole table.

struct TVector {
    const char* Source;
    // Key, Plain and Cipher are hexadecimal, 8 bytes each. Plain and Cipher are compared directly
    // with ToHex output, so they must be written in upper case.
    const char* Key;
    const char* Plain;
    const char* Cipher;
};

// The key 0101010101010101 has only parity bits set, which DES leaves out, so it acts as an
// all-zero key while single bits of the plain text vary. The variable key rows do the reverse,
// with one key bit set over a zero block.
const TVector Vectors[] = {
    {"classic DES vector (Grabbe, 'The DES Algorithm Illustrated')", "133457799BBCDFF1",
     "0123456789ABCDEF", "85E813540F0AB405"},
    {"NIST SP 800-20 variable plaintext KAT, round 1", "0101010101010101", "8000000000000000",
     "95F8A5E5DD31D900"},
    {"NIST SP 800-20 variable plaintext KAT, round 2", "0101010101010101", "4000000000000000",
     "DD7F121CA5015619"},
    {"NIST SP 800-20 variable plaintext KAT, round 3", "0101010101010101", "2000000000000000",
     "2E8653104F3834EA"},
    {"NIST SP 800-20 variable plaintext KAT, round 4", "0101010101010101", "1000000000000000",
     "4BD388FF6CD81D4F"},
    {"NIST SP 800-20 variable plaintext KAT, round 5", "0101010101010101", "0800000000000000",
     "20B9E767B2FB1456"},
    {"NIST SP 800-20 variable plaintext KAT, round 6", "0101010101010101", "0400000000000000",
     "55579380D77138EF"},
    {"NIST SP 800-20 variable plaintext KAT, round 7", "0101010101010101", "0200000000000000",
     "6CC5DEFAAF04512F"},
    {"NIST SP 800-20 variable plaintext KAT, round 8", "0101010101010101", "0100000000000000",
     "0D9F279BA5D87260"},
    {"NIST SP 800-20 variable plaintext KAT, round 64", "0101010101010101", "0000000000000001",
     "166B40B44ABA4BD6"},
    {"NIST SP 800-20 variable key KAT, round 1", "8001010101010101", "0000000000000000",
     "95A8D72813DAA94D"},
    {"NIST SP 800-20 variable key KAT, round 2", "4001010101010101", "0000000000000000",
     "0EEC1487DD8C26D5"},
    {"NIST SP 800-20 variable key KAT, round 3", "2001010101010101", "0000000000000000",
     "7AD16FFB79C45926"},
    {"NIST SP 800-20 variable key KAT, round 4", "1001010101010101", "0000000000000000",
     "D3746294CA6A6CF3"},
    {"NIST SP 800-20 permutation operation KAT, round 1", "1046913489980131", "0000000000000000",
     "88D55E54F54C97B4"},
    {"NIST SP 800-20 permutation operation KAT, round 2", "1007103489988020", "0000000000000000",
     "0C0CC00C83EA48FD"},
    {"NIST SP 800-20 substitution table KAT, round 1", "7CA110454A1A6E57", "01A1D6D039776742",
     "690F5B0D9A26939B"},
    {"NIST SP 800-20 substitution table KAT, round 2", "0131D9619DC1376E", "5CD54CA83DEF57DA",
     "7A389D10354BD271"},
};

TEST(DESTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.Source);
        const std::string key = FromHex(v.Key);
        const std::string plain = FromHex(v.Plain);
        const std::string cipher = FromHex(v.Cipher);

        DES::TSubKeys subKeys;
        // The schedule must be made before either block call; encryption and decryption use the
        // same one.
        DES::MakeSubKeys(reinterpret_cast<const std::uint8_t*>(key.data()), subKeys);
        std::uint8_t block[8];
        DES::EncryptECB(subKeys, reinterpret_cast<const std::uint8_t*>(plain.data()), block, 1);
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(block), 8)), v.Cipher);
        // Source and destination are the same block here, so decrypting in place is covered as
        // well.
        DES::DecryptECB(subKeys, block, block, 1);
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(block), 8)), v.Plain);

        // Through the string layer where the format lets the block through
        // unchanged: an 8-byte text not ending in a zero byte.
        if (plain.back() != '\0') {
            // Rows whose plain text ends in 00, such as 8000000000000000, stop at the block calls
            // above, because EncryptStr refuses a trailing zero byte.
            EXPECT_EQ(DES::EncryptStrHex(plain, key), v.Cipher);
            EXPECT_EQ(DES::EncryptStr(plain, key), cipher);
            EXPECT_EQ(DES::DecryptStrHex(v.Cipher, key), plain);
        }
    }
}

// ---------------------------------------------------------------------------
// Oracle: OpenSSL's DES-ECB (legacy provider) on the zero-padded blocks.

class OpenSslDes {
public:
    OpenSslDes() {
        Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // OpenSSL no longer loads its default provider by itself once another has been loaded
        // explicitly, so it is loaded by name alongside the legacy one.
        Default = OSSL_PROVIDER_load(nullptr, "default");
        // DES comes from the legacy provider; without it the fetch gives null, which Ready
        // reports.
        Cipher = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }
    ~OpenSslDes() {
        // The cipher is released before the providers it was fetched from. Freeing a null cipher
        // is allowed, while the providers are tested for null first.
        EVP_CIPHER_free(Cipher);
        if (Legacy != nullptr) {
            OSSL_PROVIDER_unload(Legacy);
        }
        if (Default != nullptr) {
            OSSL_PROVIDER_unload(Default);
        }
    }
    // Must be true before Crypt is called, which hands the cipher on without checking it.
    bool Ready() const { return Cipher != nullptr; }

    // ECB without padding over data (a multiple of 8 bytes).
    std::string Crypt(const std::string& data, const std::string& key8, bool encrypt) const {
        // The cipher has to be fetched only once, in the constructor, and serves every call in
        // both directions.
        return OpenSslEcb::Crypt(Cipher, key8, data, encrypt);
    }

private:
    OSSL_PROVIDER* Legacy = nullptr;
    OSSL_PROVIDER* Default = nullptr;
    EVP_CIPHER* Cipher = nullptr;
};

// Rebuilds the key rule without the unit's code: "abc" gains five zero bytes, and a key of 12
// keeps its first 8.
std::string KeyMaterial(const std::string& key) {
    std::string k = key.substr(0, 8);
    k.resize(8, '\0');
    return k;
}

std::string ZeroPad(std::string s, std::size_t block) {
    // Rounds up to whole blocks: with a block of 8, 9 bytes become 16, 8 stay 8, and an empty text
    // stays empty.
    s.resize((s.size() + block - 1) / block * block, '\0');
    return s;
}

TEST(DESTest, AgreesWithOpenSsl) {
    OpenSslDes oracle;
    // The test stops here if DES cannot be had, since the calls below would have no cipher to work
    // with.
    ASSERT_TRUE(oracle.Ready()) << "OpenSSL's legacy provider (DES) is not available";
    // A fixed seed, so that a failing combination comes up again on the next run.
    std::mt19937 rng(20240604);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 100; ++n) {
        lengths.push_back(n);
    }
    // Around 4096 the last block is short by one byte, full, or just begun; 65539 and 1048581
    // leave 3 and 5 bytes in it.
    lengths.insert(lengths.end(), {4095, 4096, 4097, 65536 + 3, (1u << 20) + 5});
    int checked = 0;
    for (const std::size_t n : lengths) {
        for (const TKind kind : {TKind::Ascii, TKind::Gbk, TKind::Binary}) {
            std::string text = RandomText(rng, n, kind);
            if (!text.empty() && text.back() == '\0') {
                text.back() = 'z';  // EncryptStr refuses a trailing zero byte
            }
            // Key lengths from 0 to 12 fall on both sides of the 8 bytes used, so keys are both
            // filled and cut.
            const std::string key =
                RandomText(rng, std::uniform_int_distribution<std::size_t>(0, 12)(rng), kind);
            SCOPED_TRACE("length " + std::to_string(n) + ", key " + ToHex(key));
            const std::string expected = oracle.Crypt(ZeroPad(text, 8), KeyMaterial(key), true);
            const std::string cipher = DES::EncryptStr(text, key);
            ASSERT_EQ(cipher, expected);
            ASSERT_EQ(DES::EncryptStrHex(text, key), ToHex(expected));
            // Decryption: OpenSSL's plain blocks with the zero bytes at the
            // end removed.
            std::string plain = oracle.Crypt(cipher, KeyMaterial(key), false);
            // The cipher text does not record the text's length, so the filling can only be
            // recognised as zero bytes at the end.
            while (!plain.empty() && plain.back() == '\0') {
                plain.pop_back();
            }
            ASSERT_EQ(DES::DecryptStr(cipher, key), plain);
            ASSERT_EQ(DES::DecryptStrHex(ToHex(expected), key), plain);
            if (kind != TKind::Binary) {
                ASSERT_EQ(plain, text);  // no zero byte at the end to lose
            }
            ++checked;
        }
    }
    // 101 short lengths and 5 long ones, each with three kinds of text, make 318 cases.
    EXPECT_EQ(checked, 3 * 106);
}

// ---------------------------------------------------------------------------
// Edge cases.

TEST(DESTest, EmptyTexts) {
    // An empty text has no block and the format has no prefix, so nothing comes out in either
    // direction.
    EXPECT_EQ(DES::EncryptStr("", "key"), "");
    EXPECT_EQ(DES::EncryptStrHex("", "key"), "");
    EXPECT_EQ(DES::DecryptStr("", "key"), "");
    EXPECT_EQ(DES::DecryptStrHex("", "key"), "");
}

TEST(DESTest, LengthsAtBlockEdges) {
    for (std::size_t n = 1; n <= 24; ++n) {
        const std::string text(n, 'x');
        const std::string hex = DES::EncryptStrHex(text, "12345678");
        // Each block begun takes 8 bytes or 16 hexadecimal digits: 8 characters give 16 digits, 9
        // give 32.
        EXPECT_EQ(hex.size(), (n + 7) / 8 * 16) << n;
        EXPECT_EQ(DES::EncryptStr(text, "12345678").size(), (n + 7) / 8 * 8) << n;
        EXPECT_EQ(DES::DecryptStrHex(hex, "12345678"), text) << n;
    }
}

TEST(DESTest, KeyIsCutAndPaddedToEightBytes) {
    const std::string text = "Hello, 青岚工具!";
    EXPECT_EQ(DES::EncryptStrHex(text, "12345678"), DES::EncryptStrHex(text, "12345678abc"));
    EXPECT_EQ(DES::EncryptStrHex(text, "12345678"), DES::EncryptStrHex(text, "12345678\x01\x02"));
    // The literal's own zero bytes need the explicit length of 8; without it the string would end
    // after "abc".
    EXPECT_EQ(DES::EncryptStrHex(text, "abc"),
              DES::EncryptStrHex(text, std::string("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(DES::EncryptStrHex(text, ""), DES::EncryptStrHex(text, std::string(8, '\0')));
    EXPECT_NE(DES::EncryptStrHex(text, "12345678"), DES::EncryptStrHex(text, "12345670"));
}

TEST(DESTest, ParityBitsTakeNoPart) {
    const std::string text = "parity";
    const std::string key = "ABCDEFGH";
    for (std::size_t i = 0; i < 8; ++i) {
        std::string other = key;
        // The lowest bit of each key byte is its parity bit: 'A' is 0x41 and becomes 0x40, which
        // must encrypt the same.
        other[i] = static_cast<char>(other[i] ^ 1);
        EXPECT_EQ(DES::EncryptStrHex(text, other), DES::EncryptStrHex(text, key)) << i;
        // The flipped byte is changed again, 0x40 to 0x42 for 'A', so it now differs from the key
        // in a bit that DES does use.
        other[i] = static_cast<char>(other[i] ^ 2);  // a key bit proper
        EXPECT_NE(DES::EncryptStrHex(text, other), DES::EncryptStrHex(text, key)) << i;
    }
    // All eight parity bits are changed together, in case the single changes above hide an effect
    // of the combination.
    std::string allFlipped = key;
    for (auto& c : allFlipped) {
        c = static_cast<char>(c ^ 1);
    }
    EXPECT_EQ(DES::EncryptStrHex(text, allFlipped), DES::EncryptStrHex(text, key));
}

TEST(DESTest, HexIsUpperCaseAndReadInEitherCase) {
    const std::string text = "青岚字符串加密工具 0123456789";
    const std::string hex = DES::EncryptStrHex(text, "密钥");
    // The output holds nothing but upper case digits, with no separators between blocks.
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(DES::DecryptStrHex(Lower(hex), "密钥"), text);
    EXPECT_EQ(DES::DecryptStrHex(hex, "密钥"), text);
}

TEST(DESTest, OddHexLengthIgnoresTheLastCharacter) {
    const std::string hex = DES::EncryptStrHex("odd length", "k");
    EXPECT_EQ(DES::DecryptStrHex(hex + "Z", "k"), "odd length");  // not examined
    EXPECT_EQ(DES::DecryptStrHex(hex + "0", "k"), "odd length");
    // A single character leaves no pair to convert, so the result is empty and the "Z" causes no
    // error.
    EXPECT_EQ(DES::DecryptStrHex("Z", "k"), "");
}

TEST(DESTest, DecryptionRemovesEveryTrailingZeroByte) {
    DES::TSubKeys subKeys;
    // The string key "key" as it looks after filling, written out by hand because MakeSubKeys
    // takes 8 raw bytes.
    const std::uint8_t key[8] = {'k', 'e', 'y', 0, 0, 0, 0, 0};
    DES::MakeSubKeys(key, subKeys);
    // Encrypts whole blocks directly, because EncryptStr would refuse these texts for their zero
    // byte at the end. The text must be a multiple of 8 bytes long, as only whole blocks are
    // passed on.
    auto encryptRaw = [&](const std::string& plain) {
        std::string out(plain.size(), '\0');
        DES::EncryptECB(subKeys, reinterpret_cast<const std::uint8_t*>(plain.data()),
                        reinterpret_cast<std::uint8_t*>(out.data()), plain.size() / 8);
        return out;
    };
    // 16 bytes make two blocks, the second all zero, so the removal must run back across the block
    // edge to reach the "x".
    EXPECT_EQ(DES::DecryptStr(encryptRaw(std::string("x") + std::string(15, '\0')), "key"), "x");
    EXPECT_EQ(DES::DecryptStr(encryptRaw(std::string(16, '\0')), "key"), "");
    const std::string inner("a\0\0b\0\0\0\0", 8);
    // Only the four zeros at the end go; the two between "a" and "b" stay, which leaves 4 bytes.
    EXPECT_EQ(DES::DecryptStr(encryptRaw(inner), "key"), std::string("a\0\0b", 4));
    EXPECT_EQ(DES::DecryptStrHex(ToHex(encryptRaw(inner)), "key"), std::string("a\0\0b", 4));
}

TEST(DESTest, ZeroBytesInsideTheTextRoundTrip) {
    // The text ends in "c", so the two zero bytes that fill its block are the only ones to be
    // removed.
    const std::string text("a\0b\0\0c", 6);
    EXPECT_EQ(DES::DecryptStr(DES::EncryptStr(text, "k"), "k"), text);
    EXPECT_EQ(DES::DecryptStrHex(DES::EncryptStrHex(text, "k"), "k"), text);
}

TEST(DESTest, RaggedCipherLengthsDecryptTheirWholeBlocks) {
    const std::string text = "sixteen bytes!!!";
    const std::string cipher = DES::EncryptStr(text, "key");
    ASSERT_EQ(cipher.size(), 16u);
    // The 3 extra bytes do not make a block and are passed over without an error.
    EXPECT_EQ(DES::DecryptStr(cipher + "abc", "key"), text);
    // 13 bytes hold one whole block, which is the first 8 characters of the text, including the
    // space.
    EXPECT_EQ(DES::DecryptStr(cipher.substr(0, 13), "key"), "sixteen ");
    EXPECT_EQ(DES::DecryptStr("1234567", "key"), "");
    const std::string hex = DES::EncryptStrHex(text, "key");
    EXPECT_EQ(DES::DecryptStrHex(hex + "ABCD", "key"), text);
    // 30 digits make 15 bytes, one short of the second block, so only the first is decrypted.
    EXPECT_EQ(DES::DecryptStrHex(hex.substr(0, 30), "key"), "sixteen ");
}

// Expects an Exception with exactly this message. Nothing else is caught, so an exception of
// another family leaves the helper and is not mistaken for the expected one.
template <typename F>
void ExpectFailure(F&& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(DESTest, TrailingZeroByteIsRefused) {
    const std::string message = "Error: the last AnsiChar is NULL AnsiChar.";
    // The length of 4 keeps the final zero byte in the string; the literal alone would give just
    // "abc".
    ExpectFailure([] { DES::EncryptStr(std::string("abc\0", 4), "k"); }, message);
    ExpectFailure([] { DES::EncryptStrHex(std::string("abc\0", 4), "k"); }, message);
    ExpectFailure([] { DES::EncryptStrHex(std::string(1, '\0'), "k"); }, message);
    // A text of whole blocks is refused too: the rule looks at the last byte, not at whether
    // filling is needed.
    ExpectFailure([] { DES::EncryptStrHex(std::string(16, '\0'), "k"); }, message);
    // A zero byte at the front can be recovered when decrypting, so it is accepted.
    EXPECT_NO_THROW(DES::EncryptStrHex(std::string("\0abc", 4), "k"));
}

TEST(DESTest, HexToInt) {
    EXPECT_EQ(DES::HexToInt(""), 0);
    EXPECT_EQ(DES::HexToInt("0"), 0);
    EXPECT_EQ(DES::HexToInt("ff"), 255);
    EXPECT_EQ(DES::HexToInt("FF"), 255);
    EXPECT_EQ(DES::HexToInt("0a"), 10);
    EXPECT_EQ(DES::HexToInt("1234abCD"), 0x1234ABCD);
    EXPECT_EQ(DES::HexToInt("7FFFFFFF"), 0x7FFFFFFF);
    // The 32 bits are taken as a signed number, so the values from 80000000 up come out negative.
    EXPECT_EQ(DES::HexToInt("FFFFFFFF"), -1);
    EXPECT_EQ(DES::HexToInt("100000001"), 1);  // wraps modulo 2^32
}

TEST(DESTest, NotHexFailures) {
    const std::string message = "Error: not a Hex Ansistring";
    ExpectFailure([] { DES::HexToInt("g"); }, message);
    // No prefix, space or sign is accepted: every character must be a hexadecimal digit.
    ExpectFailure([] { DES::HexToInt("0x10"); }, message);
    ExpectFailure([] { DES::HexToInt(" 1"); }, message);
    ExpectFailure([] { DES::HexToInt("-1"); }, message);
    ExpectFailure([] { DES::DecryptStrHex("ZZ00000000000000", "k"); }, message);
    ExpectFailure([] { DES::DecryptStrHex("000000000000000G", "k"); }, message);
    // Pairs past the last whole block are converted too.
    ExpectFailure([] { DES::DecryptStrHex("0000000000000000 1", "k"); }, message);
    // The string is "00", a zero byte and "0", so the second pair begins with a zero byte and must
    // fail, not end the text. The literal is split because \0 followed by 0 would be read as one
    // octal escape.
    ExpectFailure(
        [] {
            DES::DecryptStrHex(std::string("00\0"
                                           "0",
                                           4),
                               "k");
        },
        message);
}

TEST(DESTest, ChineseTextAndKeyRoundTrip) {
    const std::string text = "青岚字符串加密工具：加密、解密，再复制代码。";
    const std::string key = "青岚密钥";  // 8 bytes of GBK
    // Holds only if the literals are compiled as GBK, two bytes for each character; in UTF-8 the
    // key would have 12 bytes and be cut.
    ASSERT_EQ(key.size(), 8u);
    EXPECT_EQ(DES::DecryptStrHex(DES::EncryptStrHex(text, key), key), text);
    EXPECT_EQ(DES::DecryptStr(DES::EncryptStr(text, key), key), text);
}

TEST(DESTest, ConcurrentCallsDoNotShareASchedule) {
    // Both expected results are worked out before a thread starts, so they come from calls that
    // nothing could disturb.
    const std::string a = DES::EncryptStrHex("thread text A", "key-one");
    const std::string b = DES::EncryptStrHex("thread text B", "key-two");
    std::vector<std::thread> threads;
    // One counter for each thread: no two threads write the same element, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Alternates the two keys, with neighbouring threads starting on different ones,
                // so that a key schedule shared between calls would show up as a wrong result.
                const bool first = (i + t) % 2 == 0;
                const std::string hex = DES::EncryptStrHex(
                    first ? "thread text A" : "thread text B", first ? "key-one" : "key-two");
                if (hex != (first ? a : b) ||
                    DES::DecryptStrHex(hex, first ? "key-one" : "key-two") !=
                        (first ? "thread text A" : "thread text B")) {
                    ++failures[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    // The counters may be read only after all threads have ended.
    for (auto& th : threads) {
        th.join();
    }
    for (const int f : failures) {
        EXPECT_EQ(f, 0);
    }
}

}  // namespace
