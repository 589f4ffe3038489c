/*
 * Converts between hexadecimal and raw bytes, changes letter case, and makes random texts, with
 * std::string as the byte container throughout. The functions keep no state of their own:
 * RandomText takes its randomness from the caller's generator and advances it, so a reseeded
 * generator repeats a failing text.
 */
#include "support/CipherTestText.h"

#include <cctype>

namespace CipherTestText {

std::string FromHex(const std::string& hex) {
    std::string out;
    // An odd last digit is dropped: "4A6" gives the single byte 0x4A. A pair like "GG" makes
    // std::stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

std::string ToHex(const std::string& bytes) {
    return ToHex(Bytes(bytes), bytes.size());
}

std::string Upper(std::string s) {
    for (auto& c : s) {
        // toupper is undefined for negative values, which bytes from 0x80 up would be where char
        // is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string Lower(std::string s) {
    for (auto& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

std::uint8_t* Bytes(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

std::string RandomText(std::mt19937& rng, std::size_t length, TKind kind) {
    std::string s;
    std::uniform_int_distribution<int> byte(0, 255);
    while (s.size() < length) {
        switch (kind) {
            case TKind::Ascii:
                s.push_back(static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng)));
                break;
            case TKind::Gbk:
                // A double-byte character needs two free bytes, so the text ends at exactly
                // `length`; with one byte left, ASCII fills it. Otherwise 200 of 256 draws choose
                // the pair.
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
