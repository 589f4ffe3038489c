#pragma once
// The portable pieces of unit EncdDecd, inline: its portable engine (in
// EncdDecd.cpp) is made of them, and the AVX2 engine (EncdDecdAvx2.cpp) does
// the ends of a text with them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/rtl/ByteOrder.h"

namespace EncdDecd::Scalar {

using ByteOrder::Load64BE;
using ByteOrder::Store32LE;
using ByteOrder::Store64LE;

inline constexpr char Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::size_t LineChars = 76;                 // characters before each CR LF
inline constexpr std::size_t LineBytes = LineChars / 4 * 3;  // 57 bytes make a full line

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

alignas(64) inline constexpr TPairTable Pairs = MakePairTable();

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

// ---------------------------------------------------------------------------
// Decoding, portable. Class of every byte: its value for the 64 characters
// of the alphabet, Pad for "=", Skip for everything else.

inline constexpr std::uint8_t Pad = 64;
inline constexpr std::uint8_t Skip = 0xFF;
inline constexpr std::uint32_t Flag = 0x80000000u;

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

alignas(64) inline constexpr TDecodeTables DecodeTable = MakeDecodeTables();

inline std::uint32_t FastGroup(const std::uint8_t* s) {
    return DecodeTable.Place[0][s[0]] | DecodeTable.Place[1][s[1]] | DecodeTable.Place[2][s[2]] |
           DecodeTable.Place[3][s[3]];
}

// Output room the decoders need beyond the bytes they produce: the scalar
// path stores 4 bytes for 3, the AVX2 path 32 for 24 (and, trying a whole
// line, 65 for the 57 that 78 more characters can give at most).
inline constexpr std::size_t DecodeSlack = 8;

// One group of kept characters from s on, skipping the others; the group
// may be cut short by the end of the text. Returns false at the end.
inline bool SlowGroup(const std::uint8_t*& s, const std::uint8_t* end, std::uint8_t*& d) {
    std::uint8_t v[4] = {};
    std::size_t kept = 0;
    std::size_t firstPad = 4;
    while (kept < 4 && s != end) {
        const std::uint8_t c = DecodeTable.Class[*s++];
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
    if (DecodeTable.Class[*s] == Skip) {
        ++s;
        return true;
    }
    // A padded group in a row, "xx==" or "xxx=": one or two bytes.
    if (end - s >= 4 && s[3] == '=') {
        const bool two = s[2] != '=';
        const std::uint32_t x = DecodeTable.Place[0][s[0]] | DecodeTable.Place[1][s[1]] |
                                (two ? DecodeTable.Place[2][s[2]] : 0);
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

}  // namespace EncdDecd::Scalar
