/*
 * Encrypts and decrypts strings with DES in ECB mode, as raw bytes or as hexadecimal text. The
 * string functions turn the key text into sixteen round subkeys with MakeSubKeys and pass whole
 * blocks to CryptECB, which works on two at a time. The S-boxes and permutation P are merged at
 * compile time into lookup tables, and the subkeys are laid out to fit them, so table, subkey and
 * half-block layouts must change together. Padding is zero bytes without a stored length;
 * decryption strips trailing zeros, so encryption refuses a text that ends in one.
 */
#include "addin/encrypt/DES.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "addin/encrypt/EcbHex.h"
#include "platform/rtl/ByteOrder.h"
#include "platform/rtl/HexDigits.h"

namespace DES {
namespace {

using ByteOrder::Load32BE;
using ByteOrder::Store32BE;

// ---------------------------------------------------------------------------
// The tables of FIPS PUB 46-3. Bit numbers count from 1 at the most
// significant bit, as the standard does.

constexpr std::uint8_t SBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

// Permutation P.
constexpr std::uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Permuted choice 1 (64 key bits to C0 and D0, 28 bits each).
constexpr std::uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                  10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                  63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                  14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Permuted choice 2 (C and D to the 48-bit round subkey).
constexpr std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                  26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                  51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left shifts of C and D before each round.
constexpr std::uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Sets one bit per value, so a row holding 0 to 15 once each gives 0xFFFF. A mistyped entry that
// repeats a value is caught at compile time; two entries swapped within a row are not.
constexpr bool SBoxRowsArePermutations() {
    for (const auto& box : SBoxes) {
        for (const auto& row : box) {
            unsigned seen = 0;
            for (const auto v : row) {
                seen |= 1u << v;
            }
            if (seen != 0xFFFF) {
                return false;
            }
        }
    }
    return true;
}
static_assert(SBoxRowsArePermutations());

// ---------------------------------------------------------------------------
// SP tables: S-box j (0-based) looked up by its 6-bit input and its output
// passed through P, as a 32-bit half block. During the rounds the halves are
// held rotated left by one bit (that is what the initial permutation below
// leaves, see Outerbridge's d3des), so the tables are rotated alike. The
// expansion E is then two rotations: S-box inputs 1, 3, 5, 7 sit in bits
// 29..24, 21..16, 13..8, 5..0 of the half rotated right by 4, inputs 2, 4, 6,
// 8 at the same places of the half itself.

struct TSPTables {
    // First index: the S-box, from 0. Second: its six input bits as they come from the half block,
    // so no row and column split is needed during the rounds.
    std::uint32_t SP[8][64];
};

constexpr TSPTables MakeSPTables() {
    TSPTables t{};
    for (int j = 0; j < 8; ++j) {
        for (int v = 0; v < 64; ++v) {
            // The outer two input bits choose the row, the middle four the column. Input 50
            // (110010) gives row 2, column 9, where the first S-box holds 12.
            const int row = ((v >> 4) & 2) | (v & 1);
            const int col = (v >> 1) & 0x0F;
            // S-box j's four output bits are bits 4j+1 .. 4j+4 of the half.
            const std::uint32_t s = std::uint32_t{SBoxes[j][row][col]} << (28 - 4 * j);
            std::uint32_t p = 0;
            for (int i = 0; i < 32; ++i) {
                // P[i] names the source bit of output bit i + 1, counted from the top, hence the
                // shift by 32 - P[i]. The 12 from above in the first S-box sets bits 1 and 2,
                // which P moves to bits 9 and 17: 0x00808000, stored rotated as 0x01010000.
                p |= ((s >> (32 - P[i])) & 1u) << (31 - i);
            }
            t.SP[j][v] = std::rotl(p, 1);
        }
    }
    return t;
}

alignas(64) constexpr TSPTables Tables = MakeSPTables();

// The initial permutation IP as a network of bit-group swaps (Outerbridge,
// Hoey); leaves L and R rotated left by one bit.
inline void InitialPermutation(std::uint32_t& l, std::uint32_t& r) {
    std::uint32_t t;
    // Each step exchanges two groups of bits: t holds where they differ, and XOR with t turns each
    // group into the other. Here the high nibbles of l change places with the low nibbles of r:
    // bytes AB and CD give t = 07 and become DB and CA.
    t = ((l >> 4) ^ r) & 0x0F0F0F0Fu;
    r ^= t;
    l ^= t << 4;
    t = ((l >> 16) ^ r) & 0x0000FFFFu;
    r ^= t;
    l ^= t << 16;
    t = ((r >> 2) ^ l) & 0x33333333u;
    l ^= t;
    r ^= t << 2;
    t = ((r >> 8) ^ l) & 0x00FF00FFu;
    l ^= t;
    r ^= t << 8;
    // Rotating r first brings the last single-bit groups to the same positions in both words, so
    // this swap needs no shift. l may be rotated only after it.
    r = std::rotl(r, 1);
    t = (l ^ r) & 0xAAAAAAAAu;
    r ^= t;
    l ^= t;
    l = std::rotl(l, 1);
}

// IP^-1 of the pre-output block (a, b) = (R16, L16), both rotated.
inline void FinalPermutation(std::uint32_t& a, std::uint32_t& b) {
    std::uint32_t t;
    // The steps of InitialPermutation backwards, with a in the place of l and b in that of r. Each
    // swap undoes itself, so only the order and the rotations are reversed; a change to one
    // function needs its mirror in the other.
    a = std::rotr(a, 1);
    t = (a ^ b) & 0xAAAAAAAAu;
    a ^= t;
    b ^= t;
    b = std::rotr(b, 1);
    t = ((b >> 8) ^ a) & 0x00FF00FFu;
    a ^= t;
    b ^= t << 8;
    t = ((b >> 2) ^ a) & 0x33333333u;
    a ^= t;
    b ^= t << 2;
    t = ((a >> 16) ^ b) & 0x0000FFFFu;
    b ^= t;
    a ^= t << 16;
    t = ((a >> 4) ^ b) & 0x0F0F0F0Fu;
    b ^= t;
    a ^= t << 4;
}

// The cipher function f of a (rotated) half and one round's subkey words.
inline std::uint32_t F(std::uint32_t half, const std::uint32_t* k) {
    const auto& sp = Tables.SP;
    // k[0] holds the key bits for S-boxes 1, 3, 5, 7 and k[1] those for 2, 4, 6, 8, in the
    // positions the lookups read.
    const std::uint32_t a = std::rotr(half, 4) ^ k[0];
    const std::uint32_t b = half ^ k[1];
    // Each table fills four bit positions that no other table uses, so the XORs simply put the 32
    // output bits together.
    return sp[0][(a >> 24) & 0x3F] ^ sp[2][(a >> 16) & 0x3F] ^ sp[4][(a >> 8) & 0x3F] ^
           sp[6][a & 0x3F] ^ sp[1][(b >> 24) & 0x3F] ^ sp[3][(b >> 16) & 0x3F] ^
           sp[5][(b >> 8) & 0x3F] ^ sp[7][b & 0x3F];
}

// Handles the odd block that CryptECB has left over. Both input words are read before anything is
// written, so in and out may be the same block.
template <bool Decrypt>
inline void CryptBlock(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t l = Load32BE(in);
    std::uint32_t r = Load32BE(in + 4);
    InitialPermutation(l, r);
    const std::uint32_t* k = subKeys.Words;
    // Two rounds per pass: the halves take turns as input and target instead of being swapped
    // after each round. Decryption is the same network with the subkeys from last to first.
    for (int round = 0; round < 16; round += 2) {
        if constexpr (Decrypt) {
            l ^= F(r, k + 2 * (15 - round));
            r ^= F(l, k + 2 * (14 - round));
        } else {
            l ^= F(r, k + 2 * round);
            r ^= F(l, k + 2 * (round + 1));
        }
    }
    // r goes first because DES leaves out the swap after the last round; with l first the block
    // would not decrypt.
    FinalPermutation(r, l);
    Store32BE(out, r);
    Store32BE(out + 4, l);
}

// Two blocks side by side: a round depends on the one before, so a single
// block is bound by the latency of its chain of table lookups; a second,
// independent chain fills the gaps.
template <bool Decrypt>
inline void CryptTwoBlocks(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out) {
    // All 16 input bytes are loaded before the first store, which lets DecryptStrHex decrypt in
    // place.
    std::uint32_t l0 = Load32BE(in);
    std::uint32_t r0 = Load32BE(in + 4);
    std::uint32_t l1 = Load32BE(in + 8);
    std::uint32_t r1 = Load32BE(in + 12);
    InitialPermutation(l0, r0);
    InitialPermutation(l1, r1);
    const std::uint32_t* k = subKeys.Words;
    for (int round = 0; round < 16; round += 2) {
        // Both blocks use the same two subkeys in each pass. For decryption at round 2 these are
        // the word pairs at 26 and 24, the subkeys of rounds 14 and 13.
        const std::uint32_t* k0 = Decrypt ? k + 2 * (15 - round) : k + 2 * round;
        const std::uint32_t* k1 = Decrypt ? k + 2 * (14 - round) : k + 2 * (round + 1);
        // The r lines use the l values just computed, so the two l lines must stay in front of
        // them.
        l0 ^= F(r0, k0);
        l1 ^= F(r1, k0);
        r0 ^= F(l0, k1);
        r1 ^= F(l1, k1);
    }
    FinalPermutation(r0, l0);
    FinalPermutation(r1, l1);
    Store32BE(out, r0);
    Store32BE(out + 4, l0);
    Store32BE(out + 8, r1);
    Store32BE(out + 12, l1);
}

template <bool Decrypt>
void CryptECB(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out,
              std::size_t blocks) {
    // Five blocks run as two pairs and a single one; zero blocks do nothing.
    for (; blocks >= 2; blocks -= 2, in += 2 * BlockSize, out += 2 * BlockSize) {
        CryptTwoBlocks<Decrypt>(subKeys, in, out);
    }
    if (blocks != 0) {
        CryptBlock<Decrypt>(subKeys, in, out);
    }
}

// ---------------------------------------------------------------------------
// The string layer.

[[noreturn]] void NotHex() {
    throw Exception("Error: not a Hex Ansistring");
}

void PrepareKey(const std::string& key, TSubKeys& subKeys) {
    std::uint8_t raw[8] = {};
    // Only the first eight characters count, and a shorter key is filled with zero bytes: "abc"
    // becomes 61 62 63 00 00 00 00 00.
    std::memcpy(raw, key.data(), std::min<std::size_t>(key.size(), 8));
    MakeSubKeys(raw, subKeys);
}

void CheckLastByte(const std::string& text) {
    // Decryption could not tell such a zero from padding and would drop it. Zeros inside the text
    // are kept and need no check.
    if (!text.empty() && text.back() == '\0') {
        throw Exception("Error: the last AnsiChar is NULL AnsiChar.");
    }
}

void TrimTrailingZeros(std::string& s) {
    std::size_t n = s.size();
    // Testing n first ends the loop on a string of nothing but zeros, which becomes empty.
    while (n != 0 && s[n - 1] == '\0') {
        --n;
    }
    s.resize(n);
}

}  // namespace

void MakeSubKeys(const std::uint8_t key[8], TSubKeys& subKeys) {
    std::uint64_t k = 0;
    for (int i = 0; i < 8; ++i) {
        // The first key byte ends up on top, so bit 1 of the tables is the most significant bit of
        // k.
        k = (k << 8) | key[i];
    }
    std::uint64_t cd = 0;
    for (int i = 0; i < 56; ++i) {
        // PC1 names no multiple of 8, so the lowest bit of every key byte, the parity bit of DES,
        // has no effect. Its first entry, 57, takes bit 57 (shift 7) to the top of the 56 bits.
        cd |= ((k >> (64 - PC1[i])) & 1u) << (55 - i);
    }
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
    std::uint32_t d = static_cast<std::uint32_t>(cd & 0x0FFFFFFFu);
    for (int round = 0; round < 16; ++round) {
        const int s = Shifts[round];
        // A rotation within 28 bits: the mask drops what the left shift pushes above them, and the
        // right shift brings it back at the bottom. The sixteen shifts add up to 28, so c and d
        // end where they began.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFFu;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFFu;
        const std::uint64_t joined = (std::uint64_t{c} << 28) | d;
        std::uint64_t sub = 0;
        for (int i = 0; i < 48; ++i) {
            // PC2 counts from the top of the 56 joined bits: its first entry, 14, reads at shift
            // 42 and goes to bit 47.
            sub |= ((joined >> (56 - PC2[i])) & 1u) << (47 - i);
        }
        std::uint32_t odd = 0;
        std::uint32_t even = 0;
        for (int g = 0; g < 8; ++g) {
            const auto group = static_cast<std::uint32_t>((sub >> (42 - 6 * g)) & 0x3F);
            // Group g is the input key of S-box g + 1, and two neighbouring groups share a shift,
            // one in each word. Groups 0 and 1 go to bit 24, 2 and 3 to 16, 4 and 5 to 8, 6 and 7
            // to 0, which are the places F reads.
            const int shift = 24 - 8 * (g / 2);
            if (g % 2 == 0) {
                // An even g, counted from 0, is an odd S-box number, which explains the name of
                // the word.
                odd |= group << shift;
            } else {
                even |= group << shift;
            }
        }
        subKeys.Words[2 * round] = odd;
        subKeys.Words[2 * round + 1] = even;
    }
}

void EncryptECB(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks) {
    CryptECB<false>(subKeys, in, out, blocks);
}

void DecryptECB(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks) {
    CryptECB<true>(subKeys, in, out, blocks);
}

std::string EncryptStr(const std::string& text, const std::string& key) {
    CheckLastByte(text);
    TSubKeys subKeys;
    PrepareKey(key, subKeys);
    const std::size_t n = text.size();
    const std::size_t whole = n / BlockSize;
    // Rounded up to whole blocks: 13 characters give 16 bytes, 16 stay 16, and an empty text gives
    // an empty result.
    std::string result((n + BlockSize - 1) / BlockSize * BlockSize, '\0');
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    auto* out = reinterpret_cast<std::uint8_t*>(result.data());
    EncryptECB(subKeys, in, out, whole);
    // With 13 characters the last five are copied into a zeroed block, so that no byte behind the
    // text is read.
    if (n % BlockSize != 0) {
        std::uint8_t last[BlockSize] = {};
        std::memcpy(last, in + whole * BlockSize, n % BlockSize);
        EncryptECB(subKeys, last, out + whole * BlockSize, 1);
    }
    return result;
}

std::string DecryptStr(const std::string& cipher, const std::string& key) {
    TSubKeys subKeys;
    PrepareKey(key, subKeys);
    // Bytes behind the last whole block are ignored: 20 cipher bytes give two blocks and at most
    // 16 characters.
    const std::size_t blocks = cipher.size() / BlockSize;
    std::string result(blocks * BlockSize, '\0');
    DecryptECB(subKeys, reinterpret_cast<const std::uint8_t*>(cipher.data()),
               reinterpret_cast<std::uint8_t*>(result.data()), blocks);
    TrimTrailingZeros(result);
    return result;
}

std::string EncryptStrHex(const std::string& text, const std::string& key) {
    CheckLastByte(text);
    TSubKeys subKeys;
    PrepareKey(key, subKeys);
    std::string result(EcbHex::HexSize<BlockSize>(text.size()), '\0');
    EcbHex::EncryptZeroPadded<BlockSize>(
        text,
        [&subKeys](const std::uint8_t* in, std::uint8_t* out, std::size_t bytes) {
            // EcbHex counts in bytes, EncryptECB in blocks.
            EncryptECB(subKeys, in, out, bytes / BlockSize);
        },
        result.data());
    return result;
}

std::string DecryptStrHex(const std::string& hex, const std::string& key) {
    // Every pair is converted (and checked) before any block is decrypted; a
    // last unpaired character is neither used nor examined.
    const std::size_t pairs = hex.size() / 2;
    // One buffer serves for the converted cipher bytes and, after decryption in place, for the
    // text.
    std::string result(pairs, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(result.data());
    if (HexDigits::Decode(hex.data(), pairs, bytes) != pairs) {
        NotHex();
    }
    TSubKeys subKeys;
    PrepareKey(key, subKeys);
    const std::size_t blocks = pairs / BlockSize;
    DecryptECB(subKeys, bytes, bytes, blocks);
    // Cuts off converted bytes that fill no block and so were never decrypted; with ten pairs, two
    // bytes go. This must come before the trimming, which would otherwise stop at them and leave
    // the padding in.
    result.resize(blocks * BlockSize);
    TrimTrailingZeros(result);
    return result;
}

int HexToInt(const std::string& hex) {
    const std::optional<std::uint64_t> value = HexDigits::Number(hex);
    if (!value) {
        NotHex();
    }
    // Keeps the low 32 bits and reads them as signed, so "FFFFFFFF" gives -1.
    return static_cast<int>(static_cast<std::uint32_t>(*value));
}

}  // namespace DES
