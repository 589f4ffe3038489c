/*
 * Turns bytes into printable text and back in two independent layers, a XOR against a running
 * 16-bit state and a packing of three bytes into four characters. Both directions feed the cipher
 * byte into the state, so with the same key they pass through the same states.
 */
#include "addin/encrypt/LsStrEncrypt.h"

#include <cstddef>

namespace LsStrEncrypt {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(KeyMultiplier % 2 == 1, "the multiplier must be odd");

// Value of every byte for decoding: the alphabet's characters their place,
// every other byte 0.
struct TValueTable {
    std::uint8_t Value[256];
};

constexpr TValueTable MakeValueTable() {
    TValueTable t{};
    for (int v = 0; v < 64; ++v) {
        // Bytes outside the alphabet keep the 0 from the initialisation and so decode like 'A'.
        t.Value[static_cast<unsigned char>(Alphabet[v])] = static_cast<std::uint8_t>(v);
    }
    return t;
}

constexpr TValueTable Values = MakeValueTable();

// The sum is widened to 32 unsigned bits because (65535 + 255) * 52845 is 3476672550, too much for
// a signed int but below 2^32. The cast back keeps the low 16 bits.
inline std::uint16_t Next(std::uint16_t s, std::uint8_t c) {
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(s) + c) * KeyMultiplier +
                                      KeyAddend);
}

}  // namespace

std::string EncryptBytes(const std::string& bytes, std::uint16_t key) {
    std::string result(bytes.size(), '\0');
    std::uint16_t s = key;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Key 6137 has the high byte 23, so 'A' (65) becomes 86; the next state is (6137 + 86) *
        // 52845 + 22719 mod 65536 = 17506, whose high byte 68 serves the second byte.
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i]) ^ (s >> 8));
        result[i] = static_cast<char>(c);
        s = Next(s, c);
    }
    return result;
}

std::string DecryptBytes(const std::string& bytes, std::uint16_t key) {
    std::string result(bytes.size(), '\0');
    std::uint16_t s = key;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        result[i] = static_cast<char>(c ^ (s >> 8));
        s = Next(s, c);
    }
    return result;
}

std::string EncodeText(const std::string& bytes) {
    const std::size_t n = bytes.size();
    const std::size_t tail = n % 3;
    // A rest of one byte takes two characters and a rest of two takes three: 4 bytes give 4 + 2 =
    // 6.
    std::string result(n / 3 * 4 + (tail == 0 ? 0 : tail + 1), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* out = result.data();
    for (std::size_t i = 0; i < n; i += 3) {
        const std::size_t group = n - i < 3 ? n - i : 3;
        std::uint32_t x = in[i];
        if (group > 1) {
            x |= std::uint32_t{in[i + 1]} << 8;
        }
        if (group > 2) {
            x |= std::uint32_t{in[i + 2]} << 16;
        }
        // The byte 65 alone gives the 6-bit values 1 and 1, "BB".
        for (std::size_t k = 0; k <= group; ++k) {
            *out++ = Alphabet[(x >> (6 * k)) & 0x3F];
        }
    }
    return result;
}

std::string DecodeText(const std::string& text) {
    const std::size_t n = text.size();
    const std::size_t tail = n % 4;
    // A single character left over holds fewer than eight bits and yields no byte.
    std::string result(n / 4 * 3 + (tail == 0 ? 0 : tail - 1), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* out = result.data();
    for (std::size_t i = 0; i < n; i += 4) {
        const std::size_t group = n - i < 4 ? n - i : 4;
        std::uint32_t x = 0;
        for (std::size_t k = 0; k < group; ++k) {
            x |= std::uint32_t{Values.Value[in[i + k]]} << (6 * k);
        }
        for (std::size_t k = 0; k + 1 < group; ++k) {
            *out++ = static_cast<char>((x >> (8 * k)) & 0xFF);
        }
    }
    return result;
}

std::string Encrypt(const std::string& text, std::uint16_t key) {
    return EncodeText(EncryptBytes(text, key));
}

std::string Decrypt(const std::string& cipher, std::uint16_t key) {
    return DecryptBytes(DecodeText(cipher), key);
}

}  // namespace LsStrEncrypt
