// Unit EncdDecd: Base64 in MIME lines. RFC 4648 vectors, OpenSSL's
// EVP_EncodeBlock as an independent oracle (line breaks aside), the edge
// edge cases and the malformed inputs we decide.

#include "addin/encrypt/EncdDecd.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

std::string WithoutLineBreaks(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c != '\r' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

std::string OpenSslEncode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Lines of at most 76 characters, each followed by CR LF when it has 76.
void ExpectMimeLines(const std::string& encoded) {
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t crlf = encoded.find("\r\n", start);
        if (crlf == std::string::npos) {
            EXPECT_LT(encoded.size() - start, 76u);
            return;
        }
        EXPECT_EQ(crlf - start, 76u);
        start = crlf + 2;
    }
}

// ---------------------------------------------------------------------------

struct TVector {
    const char* Source;
    const char* Text;
    const char* Encoded;
};

const TVector Vectors[] = {
    {"RFC 4648 section 10", "", ""},
    {"RFC 4648 section 10", "f", "Zg=="},
    {"RFC 4648 section 10", "fo", "Zm8="},
    {"RFC 4648 section 10", "foo", "Zm9v"},
    {"RFC 4648 section 10", "foob", "Zm9vYg=="},
    {"RFC 4648 section 10", "fooba", "Zm9vYmE="},
    {"RFC 4648 section 10", "foobar", "Zm9vYmFy"},
};

TEST(EncdDecdTest, KnownAnswerVectors) {
    for (const auto& v : Vectors) {
        SCOPED_TRACE(std::string(v.Source) + ": \"" + v.Text + "\"");
        EXPECT_EQ(EncdDecd::EncodeString(v.Text), v.Encoded);
        EXPECT_EQ(EncdDecd::DecodeString(v.Encoded), v.Text);
    }
}

TEST(EncdDecdTest, AgreesWithOpenSsl) {
    std::mt19937 rng(4648);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {4095, 4096, 4097, 65536 + 1, (1u << 20) + 2});
    for (const std::size_t n : lengths) {
        std::string text(n, '\0');
        for (auto& c : text) {
            c = static_cast<char>(byte(rng) < 30 ? 0 : byte(rng));
        }
        SCOPED_TRACE("length " + std::to_string(n));
        const std::string encoded = EncdDecd::EncodeString(text);
        const std::string expected = OpenSslEncode(text);
        ASSERT_EQ(WithoutLineBreaks(encoded), expected);
        ASSERT_EQ(encoded.size(), expected.size() + 2 * (expected.size() / 76));
        ExpectMimeLines(encoded);
        ASSERT_EQ(EncdDecd::DecodeString(encoded), text);
        ASSERT_EQ(EncdDecd::DecodeString(expected), text);
    }
}

// ---------------------------------------------------------------------------
// Edge cases.

TEST(EncdDecdTest, LineBreakAfterEvery76thCharacter) {
    const std::string b57(57, 'x');
    const std::string e57 = EncdDecd::EncodeString(b57);
    EXPECT_EQ(e57.size(), 78u);
    EXPECT_EQ(e57.substr(76), "\r\n");
    EXPECT_EQ(e57.find('='), std::string::npos);

    const std::string e58 = EncdDecd::EncodeString(std::string(58, 'x'));
    EXPECT_EQ(e58.size(), 82u);
    EXPECT_EQ(e58.substr(76, 2), "\r\n");
    EXPECT_EQ(e58.substr(80), "==");

    // 55 and 56 bytes also give exactly 76 characters, the padding counted.
    const std::string e56 = EncdDecd::EncodeString(std::string(56, 'x'));
    EXPECT_EQ(e56.size(), 78u);
    EXPECT_EQ(e56.substr(75), "=\r\n");
    const std::string e55 = EncdDecd::EncodeString(std::string(55, 'x'));
    EXPECT_EQ(e55.substr(72), "eA==\r\n");
    // 54 bytes: 72 characters, no break.
    EXPECT_EQ(EncdDecd::EncodeString(std::string(54, 'x')).size(), 72u);
    // Two full lines.
    const std::string e114 = EncdDecd::EncodeString(std::string(114, 'x'));
    EXPECT_EQ(e114.size(), 156u);
    EXPECT_EQ(e114.substr(76, 2), "\r\n");
    EXPECT_EQ(e114.substr(154), "\r\n");
}

TEST(EncdDecdTest, PaddingOfTheLastGroup) {
    EXPECT_EQ(EncdDecd::EncodeString("a"), "YQ==");
    EXPECT_EQ(EncdDecd::EncodeString("ab"), "YWI=");
    EXPECT_EQ(EncdDecd::EncodeString("abc"), "YWJj");
    EXPECT_EQ(EncdDecd::EncodeString(std::string("\0", 1)), "AA==");
    EXPECT_EQ(EncdDecd::EncodeString("\xFF\xFF\xFF"), "////");
    EXPECT_EQ(EncdDecd::EncodeString("\xFB\xEF\xBE"), "++++");
    EXPECT_EQ(EncdDecd::EncodeString("青岚"), "x+DhsA==");  // GBK C7E0 E1B0
}

TEST(EncdDecdTest, DecodingWithOrWithoutLineBreaks) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text.push_back(static_cast<char>(i * 7));
    }
    const std::string encoded = EncdDecd::EncodeString(text);
    EXPECT_EQ(EncdDecd::DecodeString(encoded), text);
    EXPECT_EQ(EncdDecd::DecodeString(WithoutLineBreaks(encoded)), text);
}

TEST(EncdDecdTest, DecodingSkipsEverythingOutsideTheAlphabet) {
    EXPECT_EQ(EncdDecd::DecodeString(" Zm9v\r\nYmFy "), "foobar");
    EXPECT_EQ(EncdDecd::DecodeString("Z m 9 v Y m F y"), "foobar");
    EXPECT_EQ(EncdDecd::DecodeString("Zm\t9v-Y_m.F*y!"), "foobar");
    EXPECT_EQ(EncdDecd::DecodeString(std::string("Zm\0"
                                                 "9v\x80\xFFYmFy",
                                                 11)),
              "foobar");
    EXPECT_EQ(EncdDecd::DecodeString("\r\n \t"), "");
    EXPECT_EQ(EncdDecd::DecodeString(""), "");
    // GBK text around the groups (its bytes are all outside the alphabet).
    EXPECT_EQ(EncdDecd::DecodeString("青岚Zm9v工具Zg=="), "foof");
}

TEST(EncdDecdTest, JoinedTextsDecodeToTheJoinedTexts) {
    const std::string a = EncdDecd::EncodeString("ab");  // ends with "="
    const std::string b = EncdDecd::EncodeString("cdef");
    const std::string c = EncdDecd::EncodeString("g");  // ends with "=="
    EXPECT_EQ(EncdDecd::DecodeString(a + b + c + a), "abcdefgab");
    const std::string big(100, 'z');
    EXPECT_EQ(EncdDecd::DecodeString(EncdDecd::EncodeString(big) + c + EncdDecd::EncodeString(big)),
              big + "g" + big);
}

// ---------------------------------------------------------------------------
// Malformed input, as decided in EncdDecd.h: a group gives one byte fewer
// than its characters before the first "=" (a short last group as if "="
// filled it).

TEST(EncdDecdTest, MalformedInput) {
    // A last group of fewer than four characters.
    EXPECT_EQ(EncdDecd::DecodeString("Q"), "");
    EXPECT_EQ(EncdDecd::DecodeString("QQ"), "A");
    EXPECT_EQ(EncdDecd::DecodeString("QUI"), "AB");
    EXPECT_EQ(EncdDecd::DecodeString("Zm9vQ"), "foo");
    EXPECT_EQ(EncdDecd::DecodeString("Zm9vQQ"), "fooA");
    EXPECT_EQ(EncdDecd::DecodeString("Zm9vQUI"), "fooAB");
    EXPECT_EQ(EncdDecd::DecodeString("QQ="), "A");
    // "=" in the first or second place: the group gives nothing.
    EXPECT_EQ(EncdDecd::DecodeString("===="), "");
    EXPECT_EQ(EncdDecd::DecodeString("=QUJD"), "");  // group "=QUJ", then "D"
    EXPECT_EQ(EncdDecd::DecodeString("Q===Zm9v"), "foo");
    EXPECT_EQ(EncdDecd::DecodeString("=AAAZm9v"), "foo");
    EXPECT_EQ(EncdDecd::DecodeString("="), "");
    EXPECT_EQ(EncdDecd::DecodeString("=="), "");
    // "=" third, a data character fourth: the first byte only.
    EXPECT_EQ(EncdDecd::DecodeString("QQ=BZm9v"), "Afoo");
    // Bits beyond the last whole byte are dropped.
    EXPECT_EQ(EncdDecd::DecodeString("QR=="), "A");
    EXPECT_EQ(EncdDecd::DecodeString("QUJ="), "AB");
    // Padding inside a run of groups.
    EXPECT_EQ(EncdDecd::DecodeString("QQ==QQ==QQ=="), "AAA");
}

// A plain decoder of the rules in EncdDecd.h, character by character.
std::string Reference(const std::string& s) {
    std::string kept;
    for (const char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '=') {
            kept.push_back(c);
        }
    }
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < kept.size(); i += 4) {
        const std::string group = kept.substr(i, 4);
        std::size_t data = group.find('=');
        if (data == std::string::npos) {
            data = group.size();
        }
        std::uint32_t x = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t v = k < data ? alphabet.find(group[k]) : 0;
            x = (x << 6) | static_cast<std::uint32_t>(v);
        }
        for (std::size_t k = 0; k + 1 < data; ++k) {
            out.push_back(static_cast<char>(x >> (16 - 8 * k)));
        }
    }
    return out;
}

TEST(EncdDecdTest, RandomInputStaysInBounds) {
    // Any mixture of alphabet, "=", line breaks and other bytes decodes
    // without error to at most three bytes per four kept characters, and
    // never differs from a plain reference decoder of the same rules.
    const std::string pool =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=====\r\n \t.-\x80\xFF";
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 120)(rng);
        std::string s(n, '\0');
        for (auto& c : s) {
            c = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
        }
        const std::string decoded = EncdDecd::DecodeString(s);
        ASSERT_LE(decoded.size(), n / 4 * 3 + 2) << s;
        ASSERT_EQ(decoded, Reference(s)) << s;
    }
}

TEST(EncdDecdTest, EveryByteValueInEveryPlace) {
    // Each of the 256 byte values at each place of a long run of alphabet
    // characters (so the wide paths see it at every lane), and at each place
    // of a short text.
    std::string base;
    for (int i = 0; i < 96; ++i) {
        base.push_back(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7) % 64]);
    }
    for (int c = 0; c < 256; ++c) {
        for (std::size_t at = 0; at <= base.size(); ++at) {
            std::string inserted = base;
            inserted.insert(at, 1, static_cast<char>(c));
            ASSERT_EQ(EncdDecd::DecodeString(inserted), Reference(inserted)) << c << " at " << at;
            std::string replaced = base;
            if (at < base.size()) {
                replaced[at] = static_cast<char>(c);
                ASSERT_EQ(EncdDecd::DecodeString(replaced), Reference(replaced))
                    << c << " for " << at;
            }
        }
    }
}

TEST(EncdDecdTest, EncodingAllLengthsAroundTheLines) {
    // Every length up to four lines against OpenSSL, byte values of all kinds.
    std::string text;
    for (int i = 0; i < 260; ++i) {
        text.push_back(static_cast<char>((i * 97 + 13) & 0xFF));
    }
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::string part = text.substr(0, n);
        const std::string encoded = EncdDecd::EncodeString(part);
        ASSERT_EQ(WithoutLineBreaks(encoded), OpenSslEncode(part)) << n;
        ExpectMimeLines(encoded);
        ASSERT_EQ(EncdDecd::DecodeString(encoded), part) << n;
    }
}

}  // namespace
