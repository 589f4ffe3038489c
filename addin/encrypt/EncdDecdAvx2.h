#pragma once
// The AVX2 engine of unit EncdDecd, for its dispatcher there. Compiled for
// the instructions whatever the build's target, so it is only called after
// CpuHasAVX2() said yes.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LS_ENCDDECD_AVX2 1
#else
#define LS_ENCDDECD_AVX2 0
#endif

namespace EncdDecd::Avx2 {

// False where the build has no AVX2 engine.
bool CpuHasAVX2();

#if LS_ENCDDECD_AVX2
// The engine's halves of EncodeString and DecodeString.
void Encode(const std::uint8_t* in, std::size_t n, char* out);
std::size_t Decode(const std::uint8_t* s, const std::uint8_t* end, std::uint8_t* d);
#endif

}  // namespace EncdDecd::Avx2
