#pragma once
// Test-side helpers of the cipher tests, independent of the units' own code:
// hexadecimal vectors and random texts of the kinds a developer encrypts.

#include <cstddef>
#include <random>
#include <string>

namespace CipherTestText {

inline std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

enum class TKind { Ascii, Gbk, Binary };

// Random texts: printable ASCII, GBK Chinese (double-byte characters of the
// GB2312 area mixed with ASCII), or any bytes including zero bytes.
inline std::string RandomText(std::mt19937& rng, std::size_t length, TKind kind) {
    std::string s;
    std::uniform_int_distribution<int> byte(0, 255);
    while (s.size() < length) {
        switch (kind) {
            case TKind::Ascii:
                s.push_back(static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng)));
                break;
            case TKind::Gbk:
                if (length - s.size() >= 2 && byte(rng) < 200) {
                    s.push_back(
                        static_cast<char>(std::uniform_int_distribution<int>(0xB0, 0xF7)(rng)));
                    s.push_back(
                        static_cast<char>(std::uniform_int_distribution<int>(0xA1, 0xFE)(rng)));
                } else {
                    s.push_back(
                        static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng)));
                }
                break;
            case TKind::Binary:
                s.push_back(static_cast<char>(byte(rng) < 40 ? 0 : byte(rng)));
                break;
        }
    }
    return s;
}

}  // namespace CipherTestText
