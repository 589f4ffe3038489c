#pragma once
// Upper-case hexadecimal digits of cipher bytes, shared by the DES and AES
// string layers; sized by the caller, so it allocates nothing.

#include <cstddef>
#include <cstdint>

namespace HexDigits {

// Two digits per byte into out (2 * n characters).
void Encode(const std::uint8_t* in, std::size_t n, char* out);

}  // namespace HexDigits
