#pragma once
// 32- and 64-bit words loaded from and stored to bytes in a fixed order,
// whatever the CPU's own. Inline, so that the ciphers' inner loops keep
// them down to a move and a byte swap.

#include <bit>
#include <cstdint>
#include <cstring>

namespace ByteOrder {

namespace Detail {

inline std::uint32_t Swap(std::uint32_t v) {
    return __builtin_bswap32(v);
}

inline std::uint64_t Swap(std::uint64_t v) {
    return __builtin_bswap64(v);
}

template <typename T, std::endian Order>
inline T Load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (Order != std::endian::native) {
        v = Swap(v);
    }
    return v;
}

template <typename T, std::endian Order>
inline void Store(void* p, T v) {
    if constexpr (Order != std::endian::native) {
        v = Swap(v);
    }
    std::memcpy(p, &v, sizeof v);
}

}  // namespace Detail

// BE: most significant byte first; LE: least significant byte first.
inline std::uint32_t Load32BE(const void* p) {
    return Detail::Load<std::uint32_t, std::endian::big>(p);
}
inline std::uint32_t Load32LE(const void* p) {
    return Detail::Load<std::uint32_t, std::endian::little>(p);
}
inline std::uint64_t Load64BE(const void* p) {
    return Detail::Load<std::uint64_t, std::endian::big>(p);
}
inline std::uint64_t Load64LE(const void* p) {
    return Detail::Load<std::uint64_t, std::endian::little>(p);
}

inline void Store32BE(void* p, std::uint32_t v) {
    Detail::Store<std::uint32_t, std::endian::big>(p, v);
}
inline void Store32LE(void* p, std::uint32_t v) {
    Detail::Store<std::uint32_t, std::endian::little>(p, v);
}
inline void Store64LE(void* p, std::uint64_t v) {
    Detail::Store<std::uint64_t, std::endian::little>(p, v);
}

}  // namespace ByteOrder
