#pragma once
// ECB over a whole text for the block ciphers (DES, AES): the last block
// filled up with zero bytes (an empty text has no block, a multiple of the
// block size no extra), the cipher bytes written as upper-case hexadecimal.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/rtl/HexDigits.h"

namespace EcbHex {

// Blocks are encrypted into this much stack buffer at a time and written out
// as hexadecimal from there: the output is the only allocation.
constexpr std::size_t ChunkSize = 4096;

// Hex digits the cipher of `text` takes.
template <std::size_t BlockSize>
constexpr std::size_t HexSize(std::size_t textSize) {
    return 2 * ((textSize + BlockSize - 1) / BlockSize * BlockSize);
}

// Writes HexSize<BlockSize>(text.size()) digits to `out`. `encrypt(in, out,
// bytes)` encrypts whole blocks; in and out may be the same buffer.
template <std::size_t BlockSize, class Encrypt>
void EncryptZeroPadded(std::string_view text, Encrypt encrypt, char* out) {
    static_assert(ChunkSize % BlockSize == 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    const std::size_t whole = n - n % BlockSize;
    alignas(16) std::uint8_t chunk[ChunkSize];
    for (std::size_t done = 0; done < whole;) {
        const std::size_t size = std::min(ChunkSize, whole - done);
        encrypt(in + done, chunk, size);
        HexDigits::Encode(chunk, size, out);
        out += 2 * size;
        done += size;
    }
    if (whole != n) {
        alignas(16) std::uint8_t last[BlockSize] = {};
        std::memcpy(last, in + whole, n - whole);
        encrypt(last, last, BlockSize);
        HexDigits::Encode(last, BlockSize, out);
    }
}

}  // namespace EcbHex
