#include "addin/encrypt/EncdDecdAvx2.h"

#if LS_ENCDDECD_AVX2

#include <immintrin.h>

#include "addin/encrypt/EncdDecdScalar.h"

// After W. Mula and D. Lemire, "Faster Base64 encoding and decoding using
// AVX2 instructions", 2018.

#define LS_AVX2_TARGET __attribute__((target("avx2")))

namespace EncdDecd::Avx2 {
namespace {

using namespace Scalar;

// The constants of the block encoder, made once per call of Encode.
struct TEncodeConstants {
    __m256i Spread;  // bytes b1 b0 b2 b1 of each group into its word
    __m256i Mask0;   // the first and third 6-bit fields
    __m256i Shift0;  // ... moved to their bytes by a high multiply
    __m256i Mask1;   // the second and fourth
    __m256i Shift1;  // ... moved by a low multiply
    __m256i Fifty1;  // value ranges for the character offsets
    __m256i TwentySix;
    __m256i Thirteen;
    __m256i Offsets;  // offset from value to character, by range
};

LS_AVX2_TARGET inline TEncodeConstants EncodeConstants() {
    return {
        _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5, 4,
                         7, 6, 8, 7, 10, 9, 11, 10),
        _mm256_set1_epi32(0x0FC0FC00),
        _mm256_set1_epi32(0x04000040),
        _mm256_set1_epi32(0x003F03F0),
        _mm256_set1_epi32(0x01000010),
        _mm256_set1_epi8(51),
        _mm256_set1_epi8(26),
        _mm256_set1_epi8(13),
        _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                         'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0)};
}

// 24 bytes to 32 characters, the bytes arranged with lane 0 holding bytes
// 0..11 and lane 1 bytes 12..23, each from the lane's start.
LS_AVX2_TARGET inline __m256i EncodeLanesAvx2(__m256i v, const TEncodeConstants& k) {
    // Each 32-bit word gets the bytes b1 b0 b2 b1 of its group b0 b1 b2.
    v = _mm256_shuffle_epi8(v, k.Spread);
    // The four 6-bit fields of the group into the word's four bytes.
    const __m256i t0 = _mm256_mulhi_epu16(_mm256_and_si256(v, k.Mask0), k.Shift0);
    const __m256i t1 = _mm256_mullo_epi16(_mm256_and_si256(v, k.Mask1), k.Shift1);
    const __m256i indices = _mm256_or_si256(t0, t1);
    // Values to characters: an offset chosen by range (0..25, 26..51,
    // 52..61, 62, 63).
    __m256i range = _mm256_subs_epu8(indices, k.Fifty1);
    const __m256i upper = _mm256_cmpgt_epi8(k.TwentySix, indices);
    range = _mm256_or_si256(range, _mm256_and_si256(upper, k.Thirteen));
    return _mm256_add_epi8(indices, _mm256_shuffle_epi8(k.Offsets, range));
}

// The 24 bytes from in on; reads in[0 .. 27].
LS_AVX2_TARGET inline void EncodeBlockAvx2(const std::uint8_t* in, char* out,
                                           const TEncodeConstants& k) {
    const __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeLanesAvx2(v, k));
}

// The groups before end, to the characters before outEnd: the block of the
// 24 bytes before end, of which the last `groups` groups (1 to 8) are
// stored (one 32-bit word of characters each). Reads end[-32 .. -1].
LS_AVX2_TARGET inline void EncodeBlockBeforeAvx2(const std::uint8_t* end, char* outEnd,
                                                 std::size_t groups, const TEncodeConstants& k) {
    const __m256i all = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - 32));
    // Words 2, 3, 4 (bytes -24 .. -13) to lane 0, words 5, 6, 7 to lane 1.
    const __m256i v = _mm256_permutevar8x32_epi32(all, _mm256_setr_epi32(2, 3, 4, 4, 5, 6, 7, 7));
    const __m256i chars = EncodeLanesAvx2(v, k);
    if (groups == 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(outEnd - 32), chars);
    } else {
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                _mm256_set1_epi32(7 - static_cast<int>(groups)));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(outEnd - 32), keep, chars);
    }
}

// 32 characters at s to their 24 bytes in the low 24 bytes of the result;
// the bits of `bad` are set where a character is not one of the 64.
LS_AVX2_TARGET inline __m256i DecodeLanesAvx2(const std::uint8_t* s, __m256i& bad) {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(in, 4), low4);
    const __m256i lo = _mm256_and_si256(in, low4);
    // A byte is one of the 64 characters exactly when the bit sets chosen
    // by its two nibbles do not meet.
    const __m256i byLo =
        _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                         0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                         0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i byHi =
        _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    bad = _mm256_or_si256(
        bad, _mm256_and_si256(_mm256_shuffle_epi8(byLo, lo), _mm256_shuffle_epi8(byHi, hi)));
    // Characters to values: an offset by high nibble, "/" told from "+".
    const __m256i slash = _mm256_cmpeq_epi8(in, _mm256_set1_epi8('/'));
    const __m256i roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i values =
        _mm256_add_epi8(in, _mm256_shuffle_epi8(roll, _mm256_add_epi8(slash, hi)));
    // Four 6-bit values to 24 bits per word, then the words' three bytes
    // together, most significant first.
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
    const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i packed = _mm256_shuffle_epi8(
        words, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
}

// 32 characters to 24 bytes at d (storing 32); false, with nothing
// stored, if any of them is outside the 64 characters.
LS_AVX2_TARGET inline bool DecodeBlockAvx2(const std::uint8_t* s, std::uint8_t* d) {
    __m256i bad = _mm256_setzero_si256();
    const __m256i out = DecodeLanesAvx2(s, bad);
    if (_mm256_testz_si256(bad, bad) == 0) {
        return false;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
    return true;
}

// A MIME line as EncodeString writes it, 76 characters and CR LF, to its 57
// bytes at d: three blocks, the third overlapping the second (bytes 33..47
// are written twice, alike). False if the 78 characters are not such a
// line; the bytes at d are then garbage, and room for them is there: the
// 78 characters could at most give 57 bytes, and DecodeSlack more.
LS_AVX2_TARGET inline bool DecodeLineAvx2(const std::uint8_t* s, std::uint8_t* d) {
    __m256i bad = _mm256_setzero_si256();
    const __m256i a = DecodeLanesAvx2(s, bad);
    const __m256i b = DecodeLanesAvx2(s + 32, bad);
    const __m256i c = DecodeLanesAvx2(s + 44, bad);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 24), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 33), c);
    return _mm256_testz_si256(bad, bad) != 0 && s[LineChars] == '\r' && s[LineChars + 1] == '\n';
}

}  // namespace

// The whole text. A full line is three blocks, the third overlapping the
// second (groups 11..15 are written twice, the same characters both
// times); a last, shorter line takes blocks as far as they reach, then one
// more that reads back into bytes already encoded and stores only the
// groups still missing, when the text is long enough for it; the rest the
// portable way.
LS_AVX2_TARGET void Encode(const std::uint8_t* in, std::size_t n, char* out) {
    const TEncodeConstants k = EncodeConstants();
    const std::uint8_t* const begin = in;
    const std::uint8_t* const inEnd = in + n;
    for (std::size_t line = n / LineBytes; line != 0; --line, in += LineBytes) {
        EncodeBlockAvx2(in, out, k);
        EncodeBlockAvx2(in + 24, out + 32, k);
        EncodeBlockBeforeAvx2(in + LineBytes, out + LineChars, 8, k);
        out[LineChars] = '\r';
        out[LineChars + 1] = '\n';
        out += LineChars + 2;
    }
    std::size_t groups = static_cast<std::size_t>(inEnd - in) / 3;
    const std::size_t lineGroups = groups;
    for (; groups >= 8 && inEnd - in >= 28; groups -= 8, in += 24, out += 32) {
        EncodeBlockAvx2(in, out, k);
    }
    if (groups > 8) {
        // 8 or 9 groups short of the bytes a forward block reads past them.
        out = EncodeGroupsScalar(in, groups - 8, out, inEnd);
        in += 3 * (groups - 8);
        groups = 8;
    }
    if (groups != 0 && (in - begin) + 3 * static_cast<std::ptrdiff_t>(groups) >= 32) {
        in += 3 * groups;
        out += 4 * groups;
        EncodeBlockBeforeAvx2(in, out, groups, k);
        groups = 0;
    }
    EncodeTail(in, groups, out, inEnd, 4 * lineGroups);
}

LS_AVX2_TARGET std::size_t Decode(const std::uint8_t* s, const std::uint8_t* end, std::uint8_t* d) {
    std::uint8_t* const start = d;
    do {
        while (end - s >= static_cast<std::ptrdiff_t>(LineChars + 2) && DecodeLineAvx2(s, d)) {
            s += LineChars + 2;
            d += LineBytes;
        }
        while (end - s >= 32 && DecodeBlockAvx2(s, d)) {
            s += 32;
            d += 24;
        }
        // Up to a block's worth of groups the portable way (the rest of a
        // MIME line, or the groups before something to skip), then try
        // whole blocks again.
        FastGroups(s, end, d, 8);
    } while (AfterFastGroups(s, end, d));
    return static_cast<std::size_t>(d - start);
}

bool CpuHasAVX2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace EncdDecd::Avx2

#else

namespace EncdDecd::Avx2 {

bool CpuHasAVX2() {
    return false;
}

}  // namespace EncdDecd::Avx2

#endif
