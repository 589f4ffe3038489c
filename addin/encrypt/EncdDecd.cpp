#include "addin/encrypt/EncdDecd.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/ByteOrder.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LS_ENCDDECD_AVX2 1
#else
#define LS_ENCDDECD_AVX2 0
#endif

namespace EncdDecd {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t LineChars = 76;                 // characters before each CR LF
constexpr std::size_t LineBytes = LineChars / 4 * 3;  // 57 bytes make a full line

using ByteOrder::Load64BE;
using ByteOrder::Store32LE;
using ByteOrder::Store64LE;

// ---------------------------------------------------------------------------
// Encoding, portable: 12 bits at a time, through a table of the two
// characters of every 12-bit value (first character in the low byte, as
// they lie in memory).

struct TPairTable {
    std::uint16_t Pair[4096];
};

constexpr TPairTable MakePairTable() {
    TPairTable t{};
    for (int v = 0; v < 4096; ++v) {
        t.Pair[v] = static_cast<std::uint16_t>(
            static_cast<unsigned char>(Alphabet[v >> 6]) |
            (static_cast<unsigned>(static_cast<unsigned char>(Alphabet[v & 0x3F])) << 8));
    }
    return t;
}

alignas(64) constexpr TPairTable Pairs = MakePairTable();

// Whole groups of three bytes: 4 * groups characters, no line break. Reads
// nothing at or past inEnd.
inline char* EncodeGroupsScalar(const std::uint8_t* in, std::size_t groups, char* out,
                                const std::uint8_t* inEnd) {
    const auto* pair = Pairs.Pair;
    // Two groups per step with one 8-byte load.
    for (; groups >= 2 && inEnd - in >= 8; groups -= 2, in += 6, out += 8) {
        const std::uint64_t v = Load64BE(in) >> 16;  // 48 bits
        Store64LE(out, std::uint64_t{pair[(v >> 36) & 0xFFF]} |
                           (std::uint64_t{pair[(v >> 24) & 0xFFF]} << 16) |
                           (std::uint64_t{pair[(v >> 12) & 0xFFF]} << 32) |
                           (std::uint64_t{pair[v & 0xFFF]} << 48));
    }
    for (; groups != 0; --groups, in += 3, out += 4) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        const std::uint16_t hi = pair[v >> 12];
        const std::uint16_t lo = pair[v & 0xFFF];
        std::memcpy(out, &hi, 2);
        std::memcpy(out + 2, &lo, 2);
    }
    return out;
}

// The last line: groups whole groups from in on (the line's earlier ones
// written already), the padded group of the last one or two bytes, and CR
// LF if the line has exactly 76 characters (55 to 57 bytes).
inline void EncodeTail(const std::uint8_t* in, std::size_t groups, char* out,
                       const std::uint8_t* inEnd, std::size_t wholeGroupChars) {
    out = EncodeGroupsScalar(in, groups, out, inEnd);
    in += 3 * groups;
    const auto rest = static_cast<std::size_t>(inEnd - in);  // 0, 1 or 2
    std::size_t lineChars = wholeGroupChars;
    if (rest != 0) {
        const std::uint32_t b0 = in[0];
        const std::uint32_t b1 = rest == 2 ? in[1] : 0;
        const std::uint32_t v = (b0 << 16) | (b1 << 8);
        out[0] = Alphabet[v >> 18];
        out[1] = Alphabet[(v >> 12) & 0x3F];
        out[2] = rest == 2 ? Alphabet[(v >> 6) & 0x3F] : '=';
        out[3] = '=';
        out += 4;
        lineChars += 4;
    }
    if (lineChars == LineChars) {
        out[0] = '\r';
        out[1] = '\n';
    }
}

void EncodeScalar(const std::uint8_t* in, std::size_t n, char* out) {
    const std::uint8_t* const inEnd = in + n;
    for (std::size_t line = n / LineBytes; line != 0; --line, in += LineBytes) {
        out = EncodeGroupsScalar(in, LineBytes / 3, out, inEnd);
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    const std::size_t groups = static_cast<std::size_t>(inEnd - in) / 3;
    EncodeTail(in, groups, out, inEnd, 4 * groups);
}

// ---------------------------------------------------------------------------
// Decoding, portable. Class of every byte: its value for the 64 characters
// of the alphabet, Pad for "=", Skip for everything else.

constexpr std::uint8_t Pad = 64;
constexpr std::uint8_t Skip = 0xFF;
constexpr std::uint32_t Flag = 0x80000000u;

struct TDecodeTables {
    std::uint8_t Class[256];
    // The fast path: a character's bits at their place in the three output
    // bytes (little-endian word), for its position 0..3 in the group; Flag
    // for anything but the 64 characters.
    std::uint32_t Place[4][256];
};

constexpr TDecodeTables MakeDecodeTables() {
    TDecodeTables t{};
    for (int c = 0; c < 256; ++c) {
        t.Class[c] = Skip;
        for (auto& place : t.Place) {
            place[c] = Flag;
        }
    }
    t.Class[static_cast<unsigned char>('=')] = Pad;
    for (std::uint32_t v = 0; v < 64; ++v) {
        const auto c = static_cast<unsigned char>(Alphabet[v]);
        t.Class[c] = static_cast<std::uint8_t>(v);
        // 24 bits v0 v1 v2 v3 (6 each) -> bytes b0 b1 b2.
        t.Place[0][c] = v << 2;
        t.Place[1][c] = (v >> 4) | ((v & 0x0F) << 12);
        t.Place[2][c] = ((v >> 2) << 8) | ((v & 0x03) << 22);
        t.Place[3][c] = v << 16;
    }
    return t;
}

alignas(64) constexpr TDecodeTables Decode = MakeDecodeTables();

inline std::uint32_t FastGroup(const std::uint8_t* s) {
    return Decode.Place[0][s[0]] | Decode.Place[1][s[1]] | Decode.Place[2][s[2]] |
           Decode.Place[3][s[3]];
}

// Output room the decoders need beyond the bytes they produce: the scalar
// path stores 4 bytes for 3, the AVX2 path 32 for 24 (and, trying a whole
// line, 65 for the 57 that 78 more characters can give at most).
constexpr std::size_t DecodeSlack = 8;

// One group of kept characters from s on, skipping the others; the group
// may be cut short by the end of the text. Returns false at the end.
inline bool SlowGroup(const std::uint8_t*& s, const std::uint8_t* end, std::uint8_t*& d) {
    std::uint8_t v[4] = {};
    std::size_t kept = 0;
    std::size_t firstPad = 4;
    while (kept < 4 && s != end) {
        const std::uint8_t c = Decode.Class[*s++];
        if (c == Skip) {
            continue;
        }
        if (c == Pad) {
            if (firstPad == 4) {
                firstPad = kept;
            }
            v[kept++] = 0;
        } else {
            v[kept++] = c;
        }
    }
    const std::size_t data = firstPad < kept ? firstPad : kept;
    const std::uint32_t x = (std::uint32_t{v[0]} << 18) | (std::uint32_t{v[1]} << 12) |
                            (std::uint32_t{v[2]} << 6) | v[3];
    for (std::size_t i = 0; i + 1 < data; ++i) {
        *d++ = static_cast<std::uint8_t>(x >> (16 - 8 * i));
    }
    return kept == 4;
}

// Groups of four alphabet characters in a row, at most maxGroups of them;
// stops before the first group holding anything else.
inline void FastGroups(const std::uint8_t*& s, const std::uint8_t* end, std::uint8_t*& d,
                       std::size_t maxGroups) {
    for (; maxGroups >= 2 && end - s >= 8; maxGroups -= 2) {
        const std::uint32_t x = FastGroup(s);
        const std::uint32_t y = FastGroup(s + 4);
        if (((x | y) & Flag) != 0) {
            break;
        }
        Store32LE(d, x);
        Store32LE(d + 3, y);
        d += 6;
        s += 8;
    }
    for (; maxGroups != 0 && end - s >= 4; --maxGroups) {
        const std::uint32_t x = FastGroup(s);
        if ((x & Flag) != 0) {
            break;
        }
        Store32LE(d, x);
        d += 3;
        s += 4;
    }
}

// After the fast groups: a skipped byte at a group boundary is passed over
// and fast decoding resumes (the CR LF of MIME lines); anything else is
// decoded one group at a time. Returns false when the text is used up.
inline bool AfterFastGroups(const std::uint8_t*& s, const std::uint8_t* end, std::uint8_t*& d) {
    if (s == end) {
        return false;
    }
    if (Decode.Class[*s] == Skip) {
        ++s;
        return true;
    }
    // A padded group in a row, "xx==" or "xxx=": one or two bytes.
    if (end - s >= 4 && s[3] == '=') {
        const bool two = s[2] != '=';
        const std::uint32_t x =
            Decode.Place[0][s[0]] | Decode.Place[1][s[1]] | (two ? Decode.Place[2][s[2]] : 0);
        if ((x & Flag) == 0) {
            d[0] = static_cast<std::uint8_t>(x);
            d[1] = static_cast<std::uint8_t>(x >> 8);
            d += two ? 2 : 1;
            s += 4;
            return true;
        }
    }
    return SlowGroup(s, end, d);
}

std::size_t DecodeScalar(const std::uint8_t* s, const std::uint8_t* end, std::uint8_t* d) {
    std::uint8_t* const start = d;
    do {
        FastGroups(s, end, d, SIZE_MAX);
    } while (AfterFastGroups(s, end, d));
    return static_cast<std::size_t>(d - start);
}

// ---------------------------------------------------------------------------
// AVX2, chosen at run time where the CPU has it (W. Mula and D. Lemire,
// "Faster Base64 encoding and decoding using AVX2 instructions", 2018).

#if LS_ENCDDECD_AVX2

#define LS_AVX2_TARGET __attribute__((target("avx2")))

// The constants of the block encoder, made once per call of EncodeAvx2.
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

// The whole text. A full line is three blocks, the third overlapping the
// second (groups 11..15 are written twice, the same characters both
// times); a last, shorter line takes blocks as far as they reach, then one
// more that reads back into bytes already encoded and stores only the
// groups still missing, when the text is long enough for it; the rest the
// portable way.
LS_AVX2_TARGET void EncodeAvx2(const std::uint8_t* in, std::size_t n, char* out) {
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

LS_AVX2_TARGET std::size_t DecodeAvx2(const std::uint8_t* s, const std::uint8_t* end,
                                      std::uint8_t* d) {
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

#endif

using TEncode = void (*)(const std::uint8_t*, std::size_t, char*);
using TDecode = std::size_t (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*);

struct TCodec {
    TEncode Encode;
    TDecode Decode;
};

const TCodec& Codec() {
    static const TCodec codec = [] {
#if LS_ENCDDECD_AVX2
        // LS_CIPHERS_PORTABLE=1 keeps to the portable code (its tests).
        const char* portable = std::getenv("LS_CIPHERS_PORTABLE");
        const bool forcePortable = portable != nullptr && std::strcmp(portable, "1") == 0;
        if (!forcePortable && CpuHasAVX2()) {
            return TCodec{&EncodeAvx2, &DecodeAvx2};
        }
#endif
        return TCodec{&EncodeScalar, &DecodeScalar};
    }();
    return codec;
}

}  // namespace

std::string EncodeString(const std::string& text) {
    const std::size_t n = text.size();
    const std::size_t chars = (n + 2) / 3 * 4;
    std::string result(chars + 2 * (chars / LineChars), '\0');
    Codec().Encode(reinterpret_cast<const std::uint8_t*>(text.data()), n, result.data());
    return result;
}

std::string DecodeString(const std::string& text) {
    const std::size_t n = text.size();
    // At most n / 4 whole groups of 3 bytes and a short one of at most 2.
    std::string result(n / 4 * 3 + 2 + DecodeSlack, '\0');
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size =
        Codec().Decode(s, s + n, reinterpret_cast<std::uint8_t*>(result.data()));
    result.resize(size);
    return result;
}

}  // namespace EncdDecd
