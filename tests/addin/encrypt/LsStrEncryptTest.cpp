// Unit LsStrEncrypt: the system's own cipher. Its format is ours,
// so the vectors are the documented examples plus cipher texts pinned here:
// programs outside decrypt them, so they must never change.

#include "addin/encrypt/LsStrEncrypt.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The key-stream constants as documented; every pinned cipher text below
// depends on them.
constexpr std::uint32_t DocumentedMultiplier = 52845;
// The addend keeps the stream moving: with state 0 and cipher byte 0 the product is 0, and the
// next state is 22719.
constexpr std::uint32_t DocumentedAddend = 22719;

// The key-stream step, written out independently.
std::string ReferenceEncryptBytes(const std::string& text, std::uint16_t key) {
    // A byte is XORed with the high byte of the state, and the resulting cipher byte goes into the
    // next state. Decryption knows that byte too, so it can follow the same states. For "a" under
    // key 0: c is 97, and 97 * 52845 + 22719 leaves 36876 modulo 65536, or 0x900C, so the next
    // byte is XORed with 0x90.
    std::string out;
    std::uint32_t s = key;
    for (const char ch : text) {
        const std::uint32_t c = (static_cast<unsigned char>(ch) ^ (s >> 8)) & 0xFF;
        out.push_back(static_cast<char>(c));
        // At most (65535 + 255) * 52845 + 22719, which still fits in 32 unsigned bits.
        s = ((s + c) * DocumentedMultiplier + DocumentedAddend) % 65536u;
    }
    return out;
}

// Text and Cipher are C strings, so a vector cannot hold a zero byte; other tests cover such
// texts. Source is a label for failure messages.
struct TVector {
    const char* Source;
    const char* Text;
    std::uint16_t Key;
    const char* Cipher;
};

const TVector Vectors[] = {
    // With a key below 256 the first byte passes unchanged, so a
    // one-byte text encrypts to EncodeText of that byte.
    {"one byte under a key below 256", "a", 0, "hB"},
    {"one byte under a key below 256", "a", 255, "hB"},
    // Pinned cipher texts of this system.
    {"pinned", "Hello, World!", 0, "IJgsDebT3rX6LuUXeC"},
    {"pinned", "Hello, World!", 65535, "3+nb6nGF/bBdYJPLCA"},
    {"pinned", "abc", 0x1234, "zl8Z"},
    {"pinned", "青岚工具", 12345, "3rAEm6y3ATC"},
    {"pinned", "", 4711, ""},
};

TEST(LsStrEncryptTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(std::string(v.Source) + ", key " + std::to_string(v.Key));
        EXPECT_EQ(LsStrEncrypt::Encrypt(v.Text, v.Key), v.Cipher);
        EXPECT_EQ(LsStrEncrypt::Decrypt(v.Cipher, v.Key), v.Text);
    }
}

TEST(LsStrEncryptTest, EncodingBitOrder) {
    // The first byte lies in the lowest bits and the lowest six bits come out first. "abc" is
    // 0x636261, which gives 33, 9, 54 and 24, or h, J, 2, Y. A lone "a" is 97 = 33 + 1 * 64, hence
    // "hB".
    EXPECT_EQ(LsStrEncrypt::EncodeText("abc"), "hJ2Y");  // standard Base64: "YWJj"
    EXPECT_EQ(LsStrEncrypt::EncodeText("a"), "hB");
    EXPECT_EQ(LsStrEncrypt::EncodeText("ab"), "hJG");
    EXPECT_EQ(LsStrEncrypt::DecodeText("hJ2Y"), "abc");
    EXPECT_EQ(LsStrEncrypt::DecodeText("hB"), "a");
    EXPECT_EQ(LsStrEncrypt::DecodeText("hJG"), "ab");
    EXPECT_EQ(LsStrEncrypt::EncodeText(std::string(3, '\0')), "AAAA");
    EXPECT_EQ(LsStrEncrypt::EncodeText("\xFF\xFF\xFF"), "////");
    EXPECT_EQ(LsStrEncrypt::EncodeText("\xFF"), "/D");
    EXPECT_EQ(LsStrEncrypt::EncodeText("\xFF\xFF"), "//P");
}

TEST(LsStrEncryptTest, CipherTextLengths) {
    // Three bytes give four characters; one byte left over gives two and two give three, with no
    // padding. Seven bytes make 4 + 4 + 2 = 10.
    const std::size_t expected[] = {0, 2, 3, 4, 6, 7, 8, 10};
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(LsStrEncrypt::Encrypt(std::string(n, 'x'), 999).size(), expected[n]) << n;
    }
}

TEST(LsStrEncryptTest, KeyStreamIsThePartsStep) {
    // A fixed seed gives the same texts and keys on each run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string text(static_cast<std::size_t>(byte(rng)), '\0');
        for (auto& c : text) {
            c = static_cast<char>(byte(rng));
        }
        const auto key =
            static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 65535)(rng));
        const std::string cipher = LsStrEncrypt::EncryptBytes(text, key);
        ASSERT_EQ(cipher, ReferenceEncryptBytes(text, key));
        ASSERT_EQ(LsStrEncrypt::DecryptBytes(cipher, key), text);
        // Ties the two layers together: Encrypt must be the byte cipher followed by the text
        // encoding.
        ASSERT_EQ(LsStrEncrypt::Encrypt(text, key), LsStrEncrypt::EncodeText(cipher));
    }
}

TEST(LsStrEncryptTest, RoundTripForEveryKey) {
    // The length is given because the text has a zero inside: 18 bytes of Chinese, the zero and 16
    // letters and spaces make 35.
    const std::string text = std::string("青岚字符串加密工具\0with a zero byte", 35);
    // The counter is wider than the key, since a 16-bit one would wrap after 65533 and never end
    // the loop. Steps of 13 miss 65535, which is checked separately below.
    for (std::uint32_t key = 0; key <= 65535; key += 13) {
        const auto k = static_cast<std::uint16_t>(key);
        ASSERT_EQ(LsStrEncrypt::Decrypt(LsStrEncrypt::Encrypt(text, k), k), text) << key;
    }
    EXPECT_EQ(LsStrEncrypt::Decrypt(LsStrEncrypt::Encrypt(text, 65535), 65535), text);
}

TEST(LsStrEncryptTest, RoundTripForAllLengths) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t n = 0; n <= 300; ++n) {
        std::string text(n, '\0');
        for (auto& c : text) {
            c = static_cast<char>(byte(rng));
        }
        // The largest product, 300 * 211 = 63300, still fits in 16 bits.
        const auto key = static_cast<std::uint16_t>(n * 211);
        ASSERT_EQ(LsStrEncrypt::Decrypt(LsStrEncrypt::Encrypt(text, key), key), text) << n;
    }
}

TEST(LsStrEncryptTest, TextsLongerThan65535BytesRoundTrip) {
    std::string text(70000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    const std::string cipher = LsStrEncrypt::Encrypt(text, 0xBEEF);
    // 23333 full groups give 93332 characters, and the one byte left over adds two.
    EXPECT_EQ(cipher.size(), 70000 / 3 * 4 + 2);
    EXPECT_EQ(LsStrEncrypt::Decrypt(cipher, 0xBEEF), text);
    EXPECT_EQ(LsStrEncrypt::EncryptBytes(text, 0xBEEF), ReferenceEncryptBytes(text, 0xBEEF));
}

TEST(LsStrEncryptTest, EmptyTexts) {
    EXPECT_EQ(LsStrEncrypt::Encrypt("", 1), "");
    EXPECT_EQ(LsStrEncrypt::Decrypt("", 1), "");
    EXPECT_EQ(LsStrEncrypt::EncodeText(""), "");
    EXPECT_EQ(LsStrEncrypt::DecodeText(""), "");
}

TEST(LsStrEncryptTest, WrongKeyGivesWrongTextWithoutError) {
    const std::string text = "The quick brown fox";
    const std::string cipher = LsStrEncrypt::Encrypt(text, 0x1234);
    std::string wrong;
    EXPECT_NO_THROW(wrong = LsStrEncrypt::Decrypt(cipher, 0x5678));
    // The length depends on the number of characters alone, so a wrong key cannot be noticed by
    // it.
    EXPECT_EQ(wrong.size(), text.size());
    EXPECT_NE(wrong, text);
    // Same high byte: the first byte still comes out right, the rest not.
    const std::string sameHigh = LsStrEncrypt::Decrypt(cipher, 0x12FF);
    EXPECT_EQ(sameHigh[0], 'T');
    EXPECT_NE(sameHigh.substr(1), text.substr(1));
}

TEST(LsStrEncryptTest, CharactersOutsideTheAlphabetCountAsZero) {
    // Padding from standard Base64 is not skipped: each "=" counts as six zero bits, so four
    // characters still give three bytes.
    EXPECT_EQ(LsStrEncrypt::DecodeText("hB=="), std::string("a\0\0", 3));
    EXPECT_EQ(LsStrEncrypt::DecodeText("h B"), LsStrEncrypt::DecodeText("hAB"));
    EXPECT_EQ(LsStrEncrypt::DecodeText("h=B"), LsStrEncrypt::DecodeText("hAB"));
    EXPECT_EQ(LsStrEncrypt::DecodeText("hJ\r\n"), LsStrEncrypt::DecodeText("hJAA"));
    EXPECT_EQ(LsStrEncrypt::DecodeText("\xC7\xE0"), std::string(1, '\0'));
    EXPECT_NO_THROW(LsStrEncrypt::Decrypt("== \r\n\t\xFF!", 77));
    // Eight characters make two full groups, hence six bytes, though none of them belongs to the
    // alphabet.
    EXPECT_EQ(LsStrEncrypt::Decrypt("== \r\n\t\xFF!", 77).size(), 6u);
}

TEST(LsStrEncryptTest, ASingleCharacterInTheLastGroupIsLost) {
    // One character carries just six bits, too few for a byte, so the fifth is dropped without an
    // error.
    EXPECT_EQ(LsStrEncrypt::DecodeText("hJ2Yh"), "abc");
    EXPECT_EQ(LsStrEncrypt::DecodeText("h"), "");
    const std::string cipher = LsStrEncrypt::Encrypt("abc", 4242);
    EXPECT_EQ(LsStrEncrypt::Decrypt(cipher + "Q", 4242), "abc");
    // Bits above the emitted bytes are dropped: "hB" and "hR" both give "a"
    // (R is B with its bit 4 set, which would be bit 10 of x).
    EXPECT_EQ(LsStrEncrypt::DecodeText("hR"), "a");
}

TEST(LsStrEncryptTest, ConstantsAsDocumented) {
    // An odd multiplier can be undone modulo 65536, so two different sums of state and cipher byte
    // never lead to the same next state.
    static_assert(LsStrEncrypt::KeyMultiplier % 2 == 1);
    EXPECT_EQ(LsStrEncrypt::KeyMultiplier, DocumentedMultiplier);
    EXPECT_EQ(LsStrEncrypt::KeyAddend, DocumentedAddend);
}

}  // namespace
