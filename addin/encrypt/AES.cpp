/*
 * Turns a text into hexadecimal cipher text with a length prefix, and back. Encryption writes the
 * prefix digits and lets EcbHex append the padded blocks as digits. Decryption converts all digits
 * first, then decrypts in place and cuts the result to the stored length, which is how the zero
 * padding is told from zeros of the text.
 */
#include "addin/encrypt/AES.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "addin/encrypt/EcbHex.h"
#include "addin/encrypt/ElAES.h"
#include "platform/rtl/ByteOrder.h"
#include "platform/rtl/HexDigits.h"

namespace AES {
namespace {

using ElAES::BlockSize;
using ElAES::TAESExpandedKey;

constexpr std::size_t PrefixSize = 8;

[[noreturn]] void NotAnInteger(const char* taken, std::size_t count) {
    throw EConvertError("'0x" + std::string(taken, count) + "' is not a valid integer value");
}

// HexToStr over n characters into (n + 1) / 2 bytes: pairs from the start, a
// last single character read as a one-digit value.
void HexDecode(const char* in, std::size_t n, std::uint8_t* out) {
    // "414" has one pair and a single digit left over, and gives the bytes 0x41 and 0x04.
    const std::size_t pairs = n / 2;
    const std::size_t done = HexDigits::Decode(in, pairs, out);
    if (done != pairs) {
        // Decode stops at the first bad pair, so twice its count is the offset of the two
        // characters to report.
        NotAnInteger(in + 2 * done, 2);
    }
    if (n % 2 != 0) {
        const int digit = HexDigits::Value(in[n - 1]);
        if (digit < 0) {
            NotAnInteger(in + n - 1, 1);
        }
        out[pairs] = static_cast<std::uint8_t>(digit);
    }
}

// The largest result, 32, is also the size of the raw buffer in PrepareKey; the two must grow
// together.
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
    // With 16 key bytes, "abc" becomes 61 62 63 and thirteen zero bytes; of a 20-character key the
    // last four are ignored.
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
    // For "hello" these are 16 prefix digits and 32 digits for one block, 48 in all. The prefix
    // starts with 05, the low byte of the length.
    std::string result(2 * PrefixSize + EcbHex::HexSize<BlockSize>(n), '\0');

    std::uint8_t prefix[PrefixSize];
    ByteOrder::Store64LE(prefix, static_cast<std::uint64_t>(static_cast<std::int64_t>(n)));
    HexDigits::Encode(prefix, PrefixSize, result.data());
    EcbHex::EncryptZeroPadded<BlockSize>(
        text,
        [&expanded](const std::uint8_t* in, std::uint8_t* out, std::size_t bytes) {
            ElAES::EncryptAESECB(expanded, in, out, bytes);
        },
        result.data() + 2 * PrefixSize);
    return result;
}

std::string DecryptString(const std::string& hex, const std::string& key, int KeyBits) {
    const std::size_t n = hex.size();
    const std::size_t bytes = (n + 1) / 2;
    std::uint8_t prefix[PrefixSize];
    if (bytes < PrefixSize) {
        // At most 14 characters get here, so at most seven bytes go into the eight-byte prefix.
        HexDecode(hex.data(), n, prefix);  // a bad digit is reported first
        throw EReadError("Stream read error");
    }
    // 15 characters also pass the test above: the eighth prefix byte then comes from the single
    // last digit and the body is empty.
    const std::size_t prefixChars = std::min(n, 2 * PrefixSize);
    HexDecode(hex.data(), prefixChars, prefix);
    std::string result(bytes - PrefixSize, '\0');
    auto* body = reinterpret_cast<std::uint8_t*>(result.data());
    HexDecode(hex.data() + prefixChars, n - prefixChars, body);

    const std::uint64_t stored = ByteOrder::Load64LE(prefix);
    const auto length = static_cast<std::int64_t>(stored);

    TAESExpandedKey expanded;
    PrepareKey(key, KeyBits, true, expanded);
    // Without blocks the result is empty whatever length the prefix states.
    if (result.empty()) {
        return result;
    }
    if (result.size() % BlockSize != 0) {
        throw EAESError("Invalid buffer size for decryption");
    }
    ElAES::DecryptAESECB(expanded, body, body, result.size());
    // A stored length of zero or less gives an empty text, and one beyond the body keeps the whole
    // body, so resize never grows the string. For "hello" 5 of 16 bytes stay.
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
    // Rounded up, to leave room for the byte that HexDecode makes of a last single digit.
    std::string result((hex.size() + 1) / 2, '\0');
    HexDecode(hex.data(), hex.size(), reinterpret_cast<std::uint8_t*>(result.data()));
    return result;
}

}  // namespace AES
