/*
 * Runs AES over whole 16-byte blocks, each independent of the others, with the processor's own AES
 * instructions. Encrypt and Decrypt fix the direction at compile time, Crypt turns the key's round
 * count into a template argument, and CryptNIRounds does the work with the round keys it is
 * handed. No key schedule is derived or inverted here. Where the engine is compiled out, only a
 * CpuHasAESNI that answers false remains, so callers can ask without a conditional of their own.
 */
#include "addin/encrypt/ElAESNi.h"

#if LS_ELAES_AESNI

#include <immintrin.h>

// Enables the instructions per function, leaving the rest of the build at its baseline. The
// always_inline helpers carry it too, since they must match the target of the function they are
// inlined into.
#define LS_AESNI_TARGET __attribute__((target("aes,sse4.1")))

namespace ElAES::NI {
namespace {

template <bool Decrypt>
LS_AESNI_TARGET __attribute__((always_inline)) inline __m128i NIRound(__m128i b, __m128i k) {
    // aesdec applies InvMixColumns before it adds the key, so the middle round keys of a
    // decryption schedule must already have been through InvMixColumns and stand in the order of
    // use, from rk[0] on.
    if constexpr (Decrypt) {
        return _mm_aesdec_si128(b, k);
    } else {
        return _mm_aesenc_si128(b, k);
    }
}

template <bool Decrypt>
LS_AESNI_TARGET __attribute__((always_inline)) inline __m128i NILast(__m128i b, __m128i k) {
    // The final AES round has no MixColumns step, hence the separate instruction.
    if constexpr (Decrypt) {
        return _mm_aesdeclast_si128(b, k);
    } else {
        return _mm_aesenclast_si128(b, k);
    }
}

// Eight blocks in flight, so that the instructions' latency is hidden behind
// their throughput.
template <std::size_t Nr, bool Decrypt>
LS_AESNI_TARGET void CryptNIRounds(const TAESExpandedKey& key, const std::uint8_t* in,
                                   std::uint8_t* out, std::size_t blocks) {
    __m128i rk[Nr + 1];
    for (std::size_t i = 0; i <= Nr; ++i) {
        // An aligned load: RoundKeys must lie on a 16-byte boundary, or this faults. The data
        // pointers below may have any alignment.
        rk[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(key.RoundKeys[i]));
    }
    const auto* src = reinterpret_cast<const __m128i*>(in);
    auto* dst = reinterpret_cast<__m128i*>(out);
    // All eight blocks are loaded before the first store, so in and out may be the same buffer.
    for (; blocks >= 8; blocks -= 8, src += 8, dst += 8) {
        __m128i b0 = _mm_xor_si128(_mm_loadu_si128(src + 0), rk[0]);
        __m128i b1 = _mm_xor_si128(_mm_loadu_si128(src + 1), rk[0]);
        __m128i b2 = _mm_xor_si128(_mm_loadu_si128(src + 2), rk[0]);
        __m128i b3 = _mm_xor_si128(_mm_loadu_si128(src + 3), rk[0]);
        __m128i b4 = _mm_xor_si128(_mm_loadu_si128(src + 4), rk[0]);
        __m128i b5 = _mm_xor_si128(_mm_loadu_si128(src + 5), rk[0]);
        __m128i b6 = _mm_xor_si128(_mm_loadu_si128(src + 6), rk[0]);
        __m128i b7 = _mm_xor_si128(_mm_loadu_si128(src + 7), rk[0]);
        // Round key 0 is already mixed in and key Nr is left for the last round: with Nr = 10 this
        // runs 9 times.
        for (std::size_t r = 1; r < Nr; ++r) {
            const __m128i k = rk[r];
            b0 = NIRound<Decrypt>(b0, k);
            b1 = NIRound<Decrypt>(b1, k);
            b2 = NIRound<Decrypt>(b2, k);
            b3 = NIRound<Decrypt>(b3, k);
            b4 = NIRound<Decrypt>(b4, k);
            b5 = NIRound<Decrypt>(b5, k);
            b6 = NIRound<Decrypt>(b6, k);
            b7 = NIRound<Decrypt>(b7, k);
        }
        _mm_storeu_si128(dst + 0, NILast<Decrypt>(b0, rk[Nr]));
        _mm_storeu_si128(dst + 1, NILast<Decrypt>(b1, rk[Nr]));
        _mm_storeu_si128(dst + 2, NILast<Decrypt>(b2, rk[Nr]));
        _mm_storeu_si128(dst + 3, NILast<Decrypt>(b3, rk[Nr]));
        _mm_storeu_si128(dst + 4, NILast<Decrypt>(b4, rk[Nr]));
        _mm_storeu_si128(dst + 5, NILast<Decrypt>(b5, rk[Nr]));
        _mm_storeu_si128(dst + 6, NILast<Decrypt>(b6, rk[Nr]));
        _mm_storeu_si128(dst + 7, NILast<Decrypt>(b7, rk[Nr]));
    }
    // The 0 to 7 blocks left over: 19 blocks make two passes above and three here.
    for (; blocks != 0; --blocks, ++src, ++dst) {
        __m128i b = _mm_xor_si128(_mm_loadu_si128(src), rk[0]);
        for (std::size_t r = 1; r < Nr; ++r) {
            b = NIRound<Decrypt>(b, rk[r]);
        }
        _mm_storeu_si128(dst, NILast<Decrypt>(b, rk[Nr]));
    }
}

template <bool Decrypt>
void Crypt(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
           std::size_t blocks) {
    switch (key.Rounds) {
        case 10:
            CryptNIRounds<10, Decrypt>(key, in, out, blocks);
            break;
        case 12:
            CryptNIRounds<12, Decrypt>(key, in, out, blocks);
            break;
        // Any count but 10 or 12 lands here and reads 15 round keys, so Rounds must be 14 in that
        // case.
        default:
            CryptNIRounds<14, Decrypt>(key, in, out, blocks);
            break;
    }
}

}  // namespace

void Encrypt(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
             std::size_t blocks) {
    Crypt<false>(key, in, out, blocks);
}

void Decrypt(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
             std::size_t blocks) {
    Crypt<true>(key, in, out, blocks);
}

bool CpuHasAESNI() {
    __builtin_cpu_init();
    // SSE4.1 is tested as well because the target attribute lets the compiler use it anywhere in
    // the engine.
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
}

}  // namespace ElAES::NI

#else

namespace ElAES::NI {

bool CpuHasAESNI() {
    return false;
}

}  // namespace ElAES::NI

#endif
