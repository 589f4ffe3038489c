#pragma once
// The AES-NI engine of unit ElAES, for its dispatcher there. Compiled for the
// instructions whatever the build's target, so it is only called after
// CpuHasAESNI() said yes.

#include <cstddef>
#include <cstdint>

#include "addin/encrypt/ElAES.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define LS_ELAES_AESNI 1
#else
#define LS_ELAES_AESNI 0
#endif

namespace ElAES::NI {

// False where the build has no AES-NI engine.
bool CpuHasAESNI();

#if LS_ELAES_AESNI
// ECB over whole blocks, with a schedule for the direction.
void Encrypt(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
             std::size_t blocks);
void Decrypt(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
             std::size_t blocks);
#endif

}  // namespace ElAES::NI
