/*
 * Computes AES on 16-byte blocks, either with lookup tables built at compile time or through the
 * CPU routines in the NI namespace. A caller first expands a key into round keys, for encryption
 * or for decryption, and then passes that schedule to the matching block or ECB routine. Those
 * routines check the size where one is given, pick a pair of function pointers for an engine and
 * hand over a block count. The engine choice and the CPU check are the only state kept between
 * calls, in function-local statics set on first use.
 */
#include "addin/encrypt/ElAES.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "addin/encrypt/ElAESNi.h"
#include "platform/rtl/ByteOrder.h"

namespace ElAES {
namespace {

using ByteOrder::Load32LE;
using ByteOrder::Store32LE;

// ---------------------------------------------------------------------------
// GF(2^8) arithmetic of FIPS-197 section 4 (modulus x^8 + x^4 + x^3 + x + 1),
// and the tables made from it at compile time.

constexpr std::uint8_t XTime(std::uint8_t x) {
    // The bit shifted out of the top is folded back by the xor with 0x1B, so 0x80 becomes 0x1B
    // while 0x40 simply becomes 0x80.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

// Shift-and-add without carries: each set bit of b adds the matching doubling of a. For b = 3 the
// result is a ^ XTime(a); for b = 14 it is the xor of a doubled once, twice and three times.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            r ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

// s has to lie between 1 and 7. The shifts run in int, and the cast drops the bits that passed bit
// 7.
constexpr std::uint8_t Rotl8(std::uint8_t x, int s) {
    return static_cast<std::uint8_t>((x << s) | (x >> (8 - s)));
}

struct TByteTables {
    std::uint8_t S[256];
    std::uint8_t InvS[256];
};

// S-box of FIPS-197 5.1.1: the multiplicative inverse followed by the affine
// transformation. p runs through all non-zero elements as powers of 3 and q
// through their inverses (powers of 3^-1 = 0xF6).
constexpr TByteTables MakeByteTables() {
    TByteTables t{};
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    // Zero has no inverse and p never reaches it, so its entry is set by hand.
    t.S[0] = 0x63;
    do {
        // Multiplies p by 3. The four statements on q divide it by 3, which keeps q the inverse of
        // p: after the first pass p is 3, q is 0xF6 and S[3] becomes 0x7B.
        p = static_cast<std::uint8_t>(p ^ (p << 1) ^ ((p & 0x80) != 0 ? 0x1B : 0));
        q = static_cast<std::uint8_t>(q ^ (q << 1));
        q = static_cast<std::uint8_t>(q ^ (q << 2));
        q = static_cast<std::uint8_t>(q ^ (q << 4));
        if ((q & 0x80) != 0) {
            q ^= 0x09;
        }
        const std::uint8_t x = q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4);
        // The loop tests p only after this store, so the last pass, where p is back at 1, still
        // fills S[1].
        t.S[p] = x ^ 0x63;
    } while (p != 1);
    for (int i = 0; i < 256; ++i) {
        // S is a permutation of the 256 byte values, so this reaches every slot of InvS exactly
        // once.
        t.InvS[t.S[i]] = static_cast<std::uint8_t>(i);
    }
    return t;
}

alignas(64) constexpr TByteTables Bytes = MakeByteTables();
static_assert(Bytes.S[0x00] == 0x63 && Bytes.S[0x01] == 0x7C && Bytes.S[0x53] == 0xED &&
              Bytes.S[0xFF] == 0x16);  // FIPS-197 Figure 7
static_assert(Bytes.InvS[0x63] == 0x00 && Bytes.InvS[0xED] == 0x53);

// T-tables. A column of the state is held as a 32-bit word with row 0 in the
// least significant byte (the bytes of the block as they lie in memory, read
// little-endian). Te[0][x] is the contribution of a byte x in row 0 to the
// column after SubBytes and MixColumns: (2, 1, 1, 3) * S[x]; Te[r] is it
// rotated for row r. Td likewise with InvS and InvMixColumns (14, 9, 13, 11).
struct TWordTables {
    std::uint32_t Te[4][256];
    std::uint32_t Td[4][256];
};

constexpr std::uint32_t Column(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return std::uint32_t{b0} | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16) |
           (std::uint32_t{b3} << 24);
}

constexpr TWordTables MakeWordTables() {
    TWordTables t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = Bytes.S[x];
        const std::uint8_t v = Bytes.InvS[x];
        // For x = 0, s is 0x63, its double 0xC6 and its triple 0xA5, so e is 0xA56363C6; Te[1][0]
        // is that rotated by one byte, 0x6363C6A5.
        const std::uint32_t e = Column(Mul(s, 2), s, s, Mul(s, 3));
        const std::uint32_t d = Column(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
        for (int r = 0; r < 4; ++r) {
            t.Te[r][x] = std::rotl(e, 8 * r);
            t.Td[r][x] = std::rotl(d, 8 * r);
        }
    }
    return t;
}

// Built from Bytes, which therefore has to be defined above it.
alignas(64) constexpr TWordTables Words = MakeWordTables();

// ---------------------------------------------------------------------------
// Key schedule, FIPS-197 5.2 (bytes in the standard's order).

int RoundsFor(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return 10;
        case 24:
            return 12;
        case 32:
            return 14;
        default:
            throw EAESError("Invalid AES key size");
    }
}

void InvMixColumn(const std::uint8_t* in, std::uint8_t* out) {
    // All four bytes are read before the first write, so in and out may be the same column.
    const std::uint8_t a0 = in[0], a1 = in[1], a2 = in[2], a3 = in[3];
    out[0] = Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9);
    out[1] = Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13);
    out[2] = Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11);
    out[3] = Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14);
}

// ---------------------------------------------------------------------------
// Portable engine.

// Both directions in one round structure: column j takes row i from column
// j + i (ShiftRows) or j - i (InvShiftRows). The loops unroll to the
// classic four-word form.
template <bool Inverse>
inline void CryptBlockPortable(const TAESExpandedKey& key, const std::uint32_t (&T)[4][256],
                               const std::uint8_t (&S)[256], const std::uint8_t* in,
                               std::uint8_t* out) {
    // The + 4 keeps j - i from going negative before the mask wraps it: column 0, row 1 comes from
    // column 3 when decrypting and from column 1 when encrypting.
    constexpr auto From = [](int j, int i) { return (Inverse ? j - i + 4 : j + i) & 3; };
    const std::uint8_t* rk = key.RoundKeys[0];
    std::uint32_t s[4];
    for (int j = 0; j < 4; ++j) {
        // The whole block is taken into s before anything is written to out, which is what lets
        // callers work in place.
        s[j] = Load32LE(in + 4 * j) ^ Load32LE(rk + 4 * j);
    }
    // Runs Rounds - 1 times, nine for a 16-byte key; the final round follows separately below.
    for (int r = 1; r < key.Rounds; ++r) {
        rk += BlockSize;
        // Each new column draws on all four old ones, so s must stay unchanged until t is
        // complete.
        std::uint32_t t[4];
        for (int j = 0; j < 4; ++j) {
            t[j] = T[0][s[From(j, 0)] & 0xFF] ^ T[1][(s[From(j, 1)] >> 8) & 0xFF] ^
                   T[2][(s[From(j, 2)] >> 16) & 0xFF] ^ T[3][s[From(j, 3)] >> 24] ^
                   Load32LE(rk + 4 * j);
        }
        for (int j = 0; j < 4; ++j) {
            s[j] = t[j];
        }
    }
    rk += BlockSize;
    for (int j = 0; j < 4; ++j) {
        // The last round has no column mixing, so it looks bytes up in the plain S table; T would
        // mix them.
        Store32LE(out + 4 * j, Column(S[s[From(j, 0)] & 0xFF], S[(s[From(j, 1)] >> 8) & 0xFF],
                                      S[(s[From(j, 2)] >> 16) & 0xFF], S[s[From(j, 3)] >> 24]) ^
                                   Load32LE(rk + 4 * j));
    }
}

inline void EncryptBlockPortable(const TAESExpandedKey& key, const std::uint8_t* in,
                                 std::uint8_t* out) {
    // The direction flag, word table and byte table belong together; the decrypting call below
    // swaps all three.
    CryptBlockPortable<false>(key, Words.Te, Bytes.S, in, out);
}

inline void DecryptBlockPortable(const TAESExpandedKey& key, const std::uint8_t* in,
                                 std::uint8_t* out) {
    CryptBlockPortable<true>(key, Words.Td, Bytes.InvS, in, out);
}

void EncryptPortable(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                     std::size_t blocks) {
    for (; blocks != 0; --blocks, in += BlockSize, out += BlockSize) {
        EncryptBlockPortable(key, in, out);
    }
}

void DecryptPortable(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                     std::size_t blocks) {
    for (; blocks != 0; --blocks, in += BlockSize, out += BlockSize) {
        DecryptBlockPortable(key, in, out);
    }
}

using TCryptFn = void (*)(const TAESExpandedKey&, const std::uint8_t*, std::uint8_t*, std::size_t);

// Both directions are chosen as a pair, so one lookup settles the engine for encrypting and
// decrypting.
struct TEngineOps {
    TCryptFn Encrypt;
    TCryptFn Decrypt;
};

// Does not test the CPU itself; callers settle availability first. Without LS_ELAES_AESNI either
// value gives the portable pair.
TEngineOps OpsOf(TAESEngine engine) {
#if LS_ELAES_AESNI
    if (engine == TAESEngine::AESNI) {
        return {&NI::Encrypt, &NI::Decrypt};
    }
#endif
    (void)engine;
    return {&EncryptPortable, &DecryptPortable};
}

const TEngineOps& ActiveOps() {
    // Initialised on the first call and then fixed, so later calls cost no new engine decision.
    static const TEngineOps ops = OpsOf(ActiveAESEngine());
    return ops;
}

// A size of 0 passes and leads to a call with zero blocks.
void CheckSize(std::size_t size, const char* message) {
    if (size % BlockSize != 0) {
        throw EAESError(message);
    }
}

TCryptFn EngineFn(TAESEngine engine, bool decrypt) {
    // Has to come before the lookup: running AES instructions on a CPU that lacks them would stop
    // the process with an illegal instruction.
    if (!AESEngineAvailable(engine)) {
        throw EAESError("AES engine not available on this CPU");
    }
    const TEngineOps ops = OpsOf(engine);
    return decrypt ? ops.Decrypt : ops.Encrypt;
}

}  // namespace

void ExpandAESKeyForEncryption(const std::uint8_t* key, std::size_t keyBytes,
                               TAESExpandedKey& expanded) {
    // Throws on a bad key size before expanded is touched.
    const int rounds = RoundsFor(keyBytes);
    const int nk = static_cast<int>(keyBytes / 4);
    // Counts 4-byte words, four for each round key and one key more than there are rounds: 44, 52
    // or 60.
    const int words = 4 * (rounds + 1);
    // Clears the round keys a shorter key leaves unused. It runs before the key is copied, so key
    // must not point into expanded.
    std::memset(&expanded, 0, sizeof expanded);
    expanded.Rounds = rounds;
    std::uint8_t* w = &expanded.RoundKeys[0][0];
    // A 24- or 32-byte key fills round key 0 and runs on into round key 1; w treats the rows as
    // one run of words.
    std::memcpy(w, key, keyBytes);
    std::uint8_t rcon = 0x01;
    for (int i = nk; i < words; ++i) {
        const std::uint8_t* prev = w + 4 * (i - 1);
        std::uint8_t t[4] = {prev[0], prev[1], prev[2], prev[3]};
        if (i % nk == 0) {
            // SubWord(RotWord(w)) xor Rcon
            const std::uint8_t t0 = t[0];
            t[0] = Bytes.S[t[1]] ^ rcon;
            t[1] = Bytes.S[t[2]];
            t[2] = Bytes.S[t[3]];
            t[3] = Bytes.S[t0];
            // Doubling in the field rather than plain shifting matters for 16-byte keys, whose ten
            // uses end with 0x80, 0x1B and 0x36.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            for (auto& b : t) {
                b = Bytes.S[b];
            }
        }
        const std::uint8_t* back = w + 4 * (i - nk);
        for (int j = 0; j < 4; ++j) {
            w[4 * i + j] = back[j] ^ t[j];
        }
    }
}

void ExpandAESKeyForDecryption(const TAESExpandedKey& encryption, TAESExpandedKey& expanded) {
    // Built in a local and copied at the end, so encryption and expanded may be the same object;
    // writing directly would overwrite keys still to be read.
    TAESExpandedKey result;
    std::memset(&result, 0, sizeof result);
    const int nr = encryption.Rounds;
    result.Rounds = nr;
    std::memcpy(result.RoundKeys[0], encryption.RoundKeys[nr], BlockSize);
    for (int i = 1; i < nr; ++i) {
        for (int c = 0; c < 4; ++c) {
            // With 10 rounds, result key 1 comes from encryption key 9 and key 9 from key 1. The
            // first and last keys are copied unmixed.
            InvMixColumn(encryption.RoundKeys[nr - i] + 4 * c, result.RoundKeys[i] + 4 * c);
        }
    }
    std::memcpy(result.RoundKeys[nr], encryption.RoundKeys[0], BlockSize);
    expanded = result;
}

void ExpandAESKeyForDecryption(const std::uint8_t* key, std::size_t keyBytes,
                               TAESExpandedKey& expanded) {
    TAESExpandedKey encryption;
    ExpandAESKeyForEncryption(key, keyBytes, encryption);
    ExpandAESKeyForDecryption(encryption, expanded);
}

bool AESEngineAvailable(TAESEngine engine) {
    if (engine == TAESEngine::Portable) {
        return true;
    }
    // The CPU is asked once, and only when an engine other than the portable one is first queried.
    static const bool hasAESNI = NI::CpuHasAESNI();
    return hasAESNI;
}

TAESEngine ActiveAESEngine() {
    static const TAESEngine engine = [] {
        const char* portable = std::getenv("LS_CIPHERS_PORTABLE");
        // Only the exact text "1" forces the portable engine; an unset variable or any other value
        // leaves the choice to the CPU check.
        if (portable != nullptr && std::strcmp(portable, "1") == 0) {
            return TAESEngine::Portable;
        }
        return AESEngineAvailable(TAESEngine::AESNI) ? TAESEngine::AESNI : TAESEngine::Portable;
    }();
    return engine;
}

void EncryptAES(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out) {
    ActiveOps().Encrypt(key, in, out, 1);
}

void DecryptAES(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out) {
    // key must come from ExpandAESKeyForDecryption. Both kinds of schedule share one type, so a
    // mix-up is not detected and gives wrong bytes.
    ActiveOps().Decrypt(key, in, out, 1);
}

void EncryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size) {
    // Checked before any block is processed, so a refused call leaves out unchanged.
    CheckSize(size, "Invalid buffer size for encryption");
    ActiveOps().Encrypt(key, in, out, size / BlockSize);
}

void DecryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size) {
    CheckSize(size, "Invalid buffer size for decryption");
    ActiveOps().Decrypt(key, in, out, size / BlockSize);
}

void EncryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size, TAESEngine engine) {
    // The size is tested before the engine, so a call wrong in both reports the size.
    CheckSize(size, "Invalid buffer size for encryption");
    EngineFn(engine, false)(key, in, out, size / BlockSize);
}

void DecryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size, TAESEngine engine) {
    CheckSize(size, "Invalid buffer size for decryption");
    EngineFn(engine, true)(key, in, out, size / BlockSize);
}

}  // namespace ElAES
