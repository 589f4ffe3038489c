#include "addin/encrypt/AES.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "addin/encrypt/ElAES.h"
#include "addin/encrypt/HexDigits.h"

namespace AES {
namespace {

using ElAES::BlockSize;
using ElAES::TAESExpandedKey;

constexpr std::size_t PrefixSize = 8;
// Blocks are encrypted into this much stack buffer at a time and written out
// as hexadecimal from there: the output is the only allocation.
constexpr std::size_t ChunkSize = 4096;

struct TDigitValues {
    std::uint8_t V[256];
};

constexpr TDigitValues MakeDigitValues() {
    TDigitValues t{};
    for (auto& v : t.V) {
        v = 0xFF;
    }
    for (int c = '0'; c <= '9'; ++c) {
        t.V[c] = static_cast<std::uint8_t>(c - '0');
    }
    for (int c = 'A'; c <= 'F'; ++c) {
        t.V[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        t.V[c + ('a' - 'A')] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return t;
}

constexpr TDigitValues DigitValues = MakeDigitValues();

[[noreturn]] void NotAnInteger(const char* taken, std::size_t count) {
    throw EConvertError("'0x" + std::string(taken, count) + "' is not a valid integer value");
}

// HexToStr over n characters into (n + 1) / 2 bytes: pairs from the start, a
// last single character read as a one-digit value.
void HexDecode(const char* in, std::size_t n, std::uint8_t* out) {
    const auto* v = DigitValues.V;
    for (; n >= 2; n -= 2, in += 2, ++out) {
        const std::uint8_t hi = v[static_cast<unsigned char>(in[0])];
        const std::uint8_t lo = v[static_cast<unsigned char>(in[1])];
        if (((hi | lo) & 0x80) != 0) {
            NotAnInteger(in, 2);
        }
        *out = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    if (n == 1) {
        const std::uint8_t d = v[static_cast<unsigned char>(in[0])];
        if ((d & 0x80) != 0) {
            NotAnInteger(in, 1);
        }
        *out = d;
    }
}

std::size_t KeyBytesFor(int keyBits) {
    switch (keyBits) {
        case 1:
            return 24;
        case 2:
            return 32;
        default:
            return 16;
    }
}

// The key text's first bytes over a zero buffer of the selected size.
void PrepareKey(const std::string& key, int keyBits, bool decrypt, TAESExpandedKey& expanded) {
    const std::size_t keyBytes = KeyBytesFor(keyBits);
    std::uint8_t raw[32] = {};
    std::memcpy(raw, key.data(), std::min(key.size(), keyBytes));
    if (decrypt) {
        ElAES::ExpandAESKeyForDecryption(raw, keyBytes, expanded);
    } else {
        ElAES::ExpandAESKeyForEncryption(raw, keyBytes, expanded);
    }
}

}  // namespace

std::string EncryptString(const std::string& text, const std::string& key, int KeyBits) {
    TAESExpandedKey expanded;
    PrepareKey(key, KeyBits, false, expanded);

    const std::size_t n = text.size();
    const std::size_t blocks = (n + BlockSize - 1) / BlockSize;
    std::string result(2 * (PrefixSize + blocks * BlockSize), '\0');
    char* out = result.data();

    std::uint8_t prefix[PrefixSize];
    auto length = static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
    for (auto& b : prefix) {
        b = static_cast<std::uint8_t>(length);
        length >>= 8;
    }
    HexDigits::Encode(prefix, PrefixSize, out);
    out += 2 * PrefixSize;

    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t whole = n - n % BlockSize;
    alignas(16) std::uint8_t chunk[ChunkSize];
    for (std::size_t done = 0; done < whole;) {
        const std::size_t size = std::min(ChunkSize, whole - done);
        ElAES::EncryptAESECB(expanded, in + done, chunk, size);
        HexDigits::Encode(chunk, size, out);
        out += 2 * size;
        done += size;
    }
    if (whole != n) {
        alignas(16) std::uint8_t last[BlockSize] = {};
        std::memcpy(last, in + whole, n - whole);
        ElAES::EncryptAESECB(expanded, last, last, BlockSize);
        HexDigits::Encode(last, BlockSize, out);
    }
    return result;
}

std::string DecryptString(const std::string& hex, const std::string& key, int KeyBits) {
    const std::size_t n = hex.size();
    const std::size_t bytes = (n + 1) / 2;
    std::uint8_t prefix[PrefixSize];
    if (bytes < PrefixSize) {
        HexDecode(hex.data(), n, prefix);  // a bad digit is reported first
        throw EReadError("Stream read error");
    }
    const std::size_t prefixChars = std::min(n, 2 * PrefixSize);
    HexDecode(hex.data(), prefixChars, prefix);
    std::string result(bytes - PrefixSize, '\0');
    auto* body = reinterpret_cast<std::uint8_t*>(result.data());
    HexDecode(hex.data() + prefixChars, n - prefixChars, body);

    std::uint64_t stored = 0;
    for (std::size_t i = PrefixSize; i-- > 0;) {
        stored = (stored << 8) | prefix[i];
    }
    const auto length = static_cast<std::int64_t>(stored);

    TAESExpandedKey expanded;
    PrepareKey(key, KeyBits, true, expanded);
    if (result.empty()) {
        return result;
    }
    if (result.size() % BlockSize != 0) {
        throw EAESError("Invalid buffer size for decryption");
    }
    ElAES::DecryptAESECB(expanded, body, body, result.size());
    const std::size_t keep =
        length <= 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(stored, result.size()));
    result.resize(keep);
    return result;
}

std::string StrToHex(const std::string& bytes) {
    std::string result(2 * bytes.size(), '\0');
    HexDigits::Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      result.data());
    return result;
}

std::string HexToStr(const std::string& hex) {
    std::string result((hex.size() + 1) / 2, '\0');
    HexDecode(hex.data(), hex.size(), reinterpret_cast<std::uint8_t*>(result.data()));
    return result;
}

}  // namespace AES
