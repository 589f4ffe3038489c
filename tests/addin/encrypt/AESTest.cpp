// Unit AES: the hexadecimal cipher text format over ElAES, with
// published vectors, OpenSSL's libcrypto as an independent oracle, and the
// edge cases of the format.

#include "addin/encrypt/AES.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "addin/encrypt/ElAES.h"
#include "support/CipherTestText.h"
#include "support/OpenSslEcb.h"

namespace {

using namespace CipherTestText;

// The 8-byte little-endian length prefix as hexadecimal.
std::string PrefixHex(std::int64_t length) {
    std::string bytes;
    // The unsigned copy makes the shift fill with zeros and gives a negative length its two's
    // complement bytes: 300 becomes "2C01000000000000" and -1 becomes sixteen F digits.
    auto v = static_cast<std::uint64_t>(length);
    for (int i = 0; i < 8; ++i, v >>= 8) {
        bytes.push_back(static_cast<char>(v & 0xFF));
    }
    return ToHex(bytes);
}

// The argument is a selector, not a number of bits: 1 gives 24 bytes, 2 gives 32, and everything
// else gives 16.
std::size_t KeyBytes(int keyBits) {
    return keyBits == 1 ? 24 : keyBits == 2 ? 32 : 16;
}

// ---------------------------------------------------------------------------
// Known answers through the string format: a 16-byte text is one block
// behind the prefix "1000000000000000".

struct TVector {
    const char* Source;
    // The selector 0, 1 or 2 that EncryptString takes, as in KeyBytes; Key must hold 16, 24 or 32
    // bytes to match.
    int KeyBits;
    const char* Key;
    const char* Plain;
    const char* Cipher;
};

// A new row needs a Plain of exactly 16 bytes, because the test puts a fixed length prefix before
// every Cipher.
const TVector Vectors[] = {
    {"FIPS-197 Appendix C.1 (AES-128)", 0, "000102030405060708090a0b0c0d0e0f",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 Appendix C.2 (AES-192)", 1, "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 Appendix C.3 (AES-256)", 2,
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"FIPS-197 Appendix B (cipher example)", 0, "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
};

TEST(AESTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(v.Source);
        const std::string key = FromHex(v.Key);
        const std::string plain = FromHex(v.Plain);
        // The table is in lower case and EncryptString is expected to write upper case, so the
        // cipher is converted before the comparison.
        const std::string expected = "1000000000000000" + Upper(v.Cipher);
        EXPECT_EQ(AES::EncryptString(plain, key, v.KeyBits), expected);
        EXPECT_EQ(AES::DecryptString(expected, key, v.KeyBits), plain);
        EXPECT_EQ(AES::DecryptString(Lower(expected), key, v.KeyBits), plain);
    }
}

// ---------------------------------------------------------------------------
// Oracle.

TEST(AESTest, AgreesWithOpenSsl) {
    // The fixed seed repeats the same texts and keys on each run, so a failure can be reproduced.
    std::mt19937 rng(1972);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 100; ++n) {
        lengths.push_back(n);
    }
    // The long texts also end off a block edge, except 4096: 65539 leaves 3 bytes in the last
    // block and 1048581 leaves 5.
    lengths.insert(lengths.end(), {4095, 4096, 4097, 65536 + 3, (1u << 20) + 5});
    for (const std::size_t n : lengths) {
        for (const TKind kind : {TKind::Ascii, TKind::Gbk, TKind::Binary}) {
            for (int keyBits = 0; keyBits <= 2; ++keyBits) {
                const std::string text = RandomText(rng, n, kind);
                // Key lengths run from 0 to 40, past the 32 bytes of the largest key, so that both
                // cutting and zero filling occur.
                const std::string key =
                    RandomText(rng, std::uniform_int_distribution<std::size_t>(0, 40)(rng), kind);
                SCOPED_TRACE("length " + std::to_string(n) + ", KeyBits " +
                             std::to_string(keyBits) + ", key " + ToHex(key));
                // The key rule is rebuilt here without the unit's code: with selector 0 a 40-byte
                // key keeps its first 16 bytes, and a 5-byte key gains 11 zero bytes.
                std::string material = key.substr(0, KeyBytes(keyBits));
                material.resize(KeyBytes(keyBits), '\0');
                std::string padded = text;
                // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16, and 0 stay 0.
                padded.resize((n + 15) / 16 * 16, '\0');
                // The prefix holds the text's own length n, not the padded length; decryption
                // needs it to drop the filling.
                const std::string expected = PrefixHex(static_cast<std::int64_t>(n)) +
                                             ToHex(OpenSslEcb::Aes(material, padded, true));
                const std::string cipher = AES::EncryptString(text, key, keyBits);
                // The assertion leaves the test at the first mismatch, so one fault does not
                // repeat itself through all 954 combinations.
                ASSERT_EQ(cipher, expected);
                ASSERT_EQ(AES::DecryptString(cipher, key, keyBits), text);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Edge cases.

TEST(AESTest, EmptyTextIsThePrefixAlone) {
    // No cipher block follows the prefix, so neither the key nor its size shows in the result.
    EXPECT_EQ(AES::EncryptString("", "key"), "0000000000000000");
    EXPECT_EQ(AES::DecryptString("0000000000000000", "key"), "");
    EXPECT_EQ(AES::EncryptString("", "key", 2), "0000000000000000");
}

TEST(AESTest, LengthsAtBlockEdges) {
    for (std::size_t n = 1; n <= 40; ++n) {
        const std::string text(n, 'q');
        const std::string hex = AES::EncryptString(text, "key");
        // 16 digits of prefix and 32 for each block begun: 16 characters give 48 digits, 17 give
        // 80.
        EXPECT_EQ(hex.size(), 16 + 32 * ((n + 15) / 16)) << n;
        EXPECT_EQ(AES::DecryptString(hex, "key"), text) << n;
    }
    EXPECT_EQ(AES::EncryptString(std::string(16, 'q'), "k").size(), 48u);
    EXPECT_EQ(AES::EncryptString(std::string(17, 'q'), "k").size(), 80u);
}

TEST(AESTest, PrefixIsTheLengthLeastSignificantByteFirst) {
    EXPECT_EQ(AES::EncryptString("12345", "k").substr(0, 16), "0500000000000000");
    // 300 is 0x012C, so the prefix starts 2C 01; 70000 is 0x011170 and starts 70 11 01.
    EXPECT_EQ(AES::EncryptString(std::string(300, 'x'), "k").substr(0, 16), "2C01000000000000");
    EXPECT_EQ(AES::EncryptString(std::string(70000, 'x'), "k").substr(0, 16), "7011010000000000");
}

TEST(AESTest, KeyIsCutAndZeroFilled) {
    const std::string text = "青岚字符串加密工具";
    const std::string k16 = "0123456789abcdef";
    // The key of 20 characters loses "tail", and "short" with 11 zero bytes makes up the 16 of the
    // next check.
    EXPECT_EQ(AES::EncryptString(text, k16), AES::EncryptString(text, k16 + "tail"));
    EXPECT_EQ(AES::EncryptString(text, "short"),
              AES::EncryptString(text, std::string("short") + std::string(11, '\0')));
    EXPECT_EQ(AES::EncryptString(text, ""), AES::EncryptString(text, std::string(16, '\0')));
    // The keys differ only in their 16th character, which shows that the last byte still counts.
    EXPECT_NE(AES::EncryptString(text, k16), AES::EncryptString(text, "0123456789abcdeF"));
    // 192 and 256 bits take 24 and 32 bytes of the key text.
    const std::string k32 = "0123456789abcdef0123456789ABCDEF";
    EXPECT_EQ(AES::EncryptString(text, k32.substr(0, 24), 1), AES::EncryptString(text, k32, 1));
    // With selector 2 the 24-character key is filled with 8 zero bytes, while the long one
    // supplies 8 more characters, so the results must differ.
    EXPECT_NE(AES::EncryptString(text, k32.substr(0, 24), 2), AES::EncryptString(text, k32, 2));
    EXPECT_NE(AES::EncryptString(text, k16, 0), AES::EncryptString(text, k16, 1));
    // Key bits of different sizes are not interchangeable when decrypting.
    EXPECT_NE(AES::DecryptString(AES::EncryptString(text, k32, 2), k32, 0), text);
}

TEST(AESTest, OutputIsUpperCaseAndLowerCaseIsRead) {
    const std::string text = "Mixed 大小写 case";
    const std::string hex = AES::EncryptString(text, "key");
    // This also rules out spaces, line breaks and other separators in the output.
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(AES::DecryptString(Lower(hex), "key"), text);
}

// A cipher block and its plain block under the all-"k" key, from OpenSSL.
struct TBlock {
    // Exactly 16 bytes, so the key is used as it stands, with no cutting or filling.
    std::string Key = std::string(16, 'k');
    std::string Cipher;
    std::string Plain;
};

// Works backwards: the cipher block is chosen and OpenSSL decrypts it to find the plain text.
// Encrypting a chosen text would leave no control over the cipher's last byte.
TBlock BlockEndingIn(unsigned char lastByte) {
    TBlock b;
    b.Cipher = FromHex("00112233445566778899AABBCCDDEE00");
    b.Cipher.back() = static_cast<char>(lastByte);
    b.Plain = OpenSslEcb::Aes(b.Key, b.Cipher, false);
    return b;
}

TEST(AESTest, OddHexLengthReadsTheLastCharacterAsOneDigit) {
    // "AB" makes one byte and the left-over "C" is read as 0x0C, not as 0xC0.
    EXPECT_EQ(AES::HexToStr("ABC"), std::string("\xAB\x0C", 2));
    EXPECT_EQ(AES::HexToStr("f"), std::string("\x0F", 1));
    // 15 characters make the 8-byte prefix, its last byte from one digit.
    EXPECT_EQ(AES::DecryptString("000000000000000", "k"), "");
    // A cipher whose last byte is below 16 can lose the leading "0".
    const TBlock b = BlockEndingIn(0x0A);
    const std::string full = PrefixHex(16) + ToHex(b.Cipher);
    ASSERT_EQ(full.substr(full.size() - 2), "0A");
    // Replacing the final "0A" with "A" leaves an odd number of digits that still reads as the
    // same bytes.
    const std::string odd = full.substr(0, full.size() - 2) + "A";
    EXPECT_EQ(AES::DecryptString(full, b.Key), b.Plain);
    EXPECT_EQ(AES::DecryptString(odd, b.Key), b.Plain);
    // Odd otherwise: the bytes after the prefix are not whole blocks.
    EXPECT_THROW(AES::DecryptString(full + "0", b.Key), EAESError);
}

TEST(AESTest, StoredLengthDecidesTheResultLength) {
    const TBlock b = BlockEndingIn(0x42);
    const std::string blocks = ToHex(b.Cipher);
    EXPECT_EQ(AES::DecryptString(PrefixHex(16) + blocks, b.Key), b.Plain);
    // The block is decrypted whole and the result is then cut to the 3 bytes that the prefix
    // states.
    EXPECT_EQ(AES::DecryptString(PrefixHex(3) + blocks, b.Key), b.Plain.substr(0, 3));
    EXPECT_EQ(AES::DecryptString(PrefixHex(0) + blocks, b.Key), "");
    EXPECT_EQ(AES::DecryptString(PrefixHex(1000) + blocks, b.Key), b.Plain);  // clamped
    // The prefix is read as a signed number, and a negative length gives an empty text, not an
    // error.
    EXPECT_EQ(AES::DecryptString(PrefixHex(-1) + blocks, b.Key), "");
    EXPECT_EQ(AES::DecryptString(PrefixHex(INT64_MIN) + blocks, b.Key), "");
    // Blocks are decrypted independently of one another in ECB, so the same cipher block twice
    // gives the same plain block twice. The huge length is cut to the 32 bytes present.
    EXPECT_EQ(AES::DecryptString(PrefixHex(INT64_MAX) + blocks + blocks, b.Key), b.Plain + b.Plain);
    // The zero bytes filling the last block do not appear.
    EXPECT_EQ(AES::DecryptString(AES::EncryptString("abc", "k"), "k"), "abc");
    // Zero bytes of the text itself, at its end too, do.
    const std::string zeros("a\0b\0\0", 5);
    EXPECT_EQ(AES::DecryptString(AES::EncryptString(zeros, "k"), "k"), zeros);
}

template <typename E, typename F>
void ExpectFailure(F&& f, const std::string& message) {
    // The expected class is caught first and its message compared in full; another standard
    // exception lands in the second handler and is reported as the wrong class.
    try {
        f();
        ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const E& e) {
        EXPECT_EQ(std::string(e.what()), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong exception class: " << e.what();
    }
}

TEST(AESTest, Failures) {
    ExpectFailure<EConvertError>([] { AES::DecryptString("ZZ00000000000000", "k"); },
                                 "'0xZZ' is not a valid integer value");
    // The text is converted in pairs and the message quotes the failing pair: here the last one,
    // "0g".
    ExpectFailure<EConvertError>([] { AES::DecryptString("000000000000000g", "k"); },
                                 "'0x0g' is not a valid integer value");
    ExpectFailure<EConvertError>([] { AES::DecryptString("0000000000000000 1", "k"); },
                                 "'0x 1' is not a valid integer value");
    // After ten good pairs the "x" stands alone, so the message quotes a single character.
    ExpectFailure<EConvertError>([] { AES::DecryptString("00000000000000000000x", "k"); },
                                 "'0xx' is not a valid integer value");
    ExpectFailure<EConvertError>([] { AES::HexToStr("-1"); },
                                 "'0x-1' is not a valid integer value");
    // A "0x" in front is not skipped: it is taken as the first pair of digits.
    ExpectFailure<EConvertError>([] { AES::HexToStr("0x10"); },
                                 "'0x0x' is not a valid integer value");
    // A bad digit is reported before a short text is.
    ExpectFailure<EConvertError>([] { AES::DecryptString("q", "k"); },
                                 "'0xq' is not a valid integer value");

    // These texts make 0, 7 and 7 bytes, the last from six pairs and a single digit, so the 8-byte
    // prefix cannot be read.
    ExpectFailure<EReadError>([] { AES::DecryptString("", "k"); }, "Stream read error");
    ExpectFailure<EReadError>([] { AES::DecryptString("00000000000000", "k"); },
                              "Stream read error");
    ExpectFailure<EReadError>([] { AES::DecryptString("0000000000000", "k"); },
                              "Stream read error");

    const std::string prefix = PrefixHex(16);
    // After the prefix come 1, 17 and 15 bytes in turn, none of them a multiple of 16.
    ExpectFailure<EAESError>([&] { AES::DecryptString(prefix + "00", "k"); },
                             "Invalid buffer size for decryption");
    ExpectFailure<EAESError>([&] { AES::DecryptString(prefix + std::string(34, '0'), "k"); },
                             "Invalid buffer size for decryption");
    ExpectFailure<EAESError>([&] { AES::DecryptString(prefix + std::string(30, '0'), "k"); },
                             "Invalid buffer size for decryption");
    // The three are of the Exception family.
    EXPECT_THROW(AES::DecryptString("", "k"), Exception);
    EXPECT_THROW(AES::DecryptString(prefix + "00", "k"), Exception);
    EXPECT_THROW(AES::DecryptString("ZZ", "k"), Exception);
}

TEST(AESTest, WrongKeyGivesWrongBytesWithoutError) {
    const std::string hex = AES::EncryptString("secret text", "right key");
    std::string wrong;
    EXPECT_NO_THROW(wrong = AES::DecryptString(hex, "wrong key"));
    // The format carries nothing to check the key by, and the length stands unencrypted in the
    // prefix, so a wrong key still gives 11 bytes.
    EXPECT_EQ(wrong.size(), 11u);
    EXPECT_NE(wrong, "secret text");
}

TEST(AESTest, StrToHexAndHexToStr) {
    EXPECT_EQ(AES::StrToHex(""), "");
    EXPECT_EQ(AES::HexToStr(""), "");
    // The length is given because the text begins with a zero byte, and the literal is split so
    // that "ab" is not read as part of the \x10 escape.
    EXPECT_EQ(AES::StrToHex(std::string("\x00\xFF\x10"
                                        "ab",
                                        5)),
              "00FF106162");
    EXPECT_EQ(AES::HexToStr("00ff106162"), std::string("\x00\xFF\x10"
                                                       "ab",
                                                       5));
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // All 256 byte values go through the conversion and are compared with the separate ToHex of
    // the test helpers.
    EXPECT_EQ(AES::StrToHex(all), ToHex(all));
    EXPECT_EQ(AES::HexToStr(AES::StrToHex(all)), all);
    EXPECT_EQ(AES::HexToStr(Lower(AES::StrToHex(all))), all);
}

}  // namespace
