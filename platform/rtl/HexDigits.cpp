/*
 * Converts bytes to hexadecimal digits and back in buffers the caller owns. Encode does 16 bytes
 * at a time where SSE2 is available and the rest singly, with the same result. Decode looks each
 * character up in a table built at compile time from Value and stops at the first bad pair.
 */
#include "platform/rtl/HexDigits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace HexDigits {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

// Value() of every byte, 0xFF for a non-digit: one lookup per character, and
// one test per pair (a non-digit sets the top bit).
struct TValues {
    std::uint8_t V[256];
};

constexpr TValues MakeValues() {
    TValues t{};
    for (int c = 0; c < 256; ++c) {
        // The cast turns Value's -1 into 0xFF, while digits stay at 0x0F or below.
        t.V[c] = static_cast<std::uint8_t>(Value(static_cast<char>(c)));
    }
    return t;
}

constexpr TValues Values = MakeValues();

}  // namespace

void Encode(const std::uint8_t* in, std::size_t n, char* out) {
#if defined(__SSE2__)
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    // The step from '9' + 1 to 'A', added only to nibbles above 9: 10 + 48 + 7 is 65, 'A'.
    const __m128i gap = _mm_set1_epi8('A' - '0' - 10);
    auto ascii = [&](__m128i nibbles) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), gap);
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), letters);
    };
    for (; n >= 16; n -= 16, in += 16, out += 32) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // SSE2 has no shift of single bytes, so 16-bit lanes are shifted and the mask drops the
        // bits that came over from the neighbouring byte.
        const __m128i hi = ascii(_mm_and_si128(_mm_srli_epi16(v, 4), low4));
        const __m128i lo = ascii(_mm_and_si128(v, low4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(hi, lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(hi, lo));
    }
#endif
    for (; n != 0; --n, ++in, out += 2) {
        out[0] = Digits[*in >> 4];
        out[1] = Digits[*in & 0x0F];
    }
}

std::size_t Decode(const char* in, std::size_t pairs, std::uint8_t* out) {
    const auto* v = Values.V;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::uint8_t hi = v[static_cast<unsigned char>(in[2 * i])];
        const std::uint8_t lo = v[static_cast<unsigned char>(in[2 * i + 1])];
        // The bytes of earlier pairs are already in out by now; for "4AG0" that is 0x4A, and 1 is
        // returned.
        if (((hi | lo) & 0x80) != 0) {
            return i;
        }
        out[i] = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    return pairs;
}

}  // namespace HexDigits
