// The system's own cipher texts: any text decodes and decrypts, and any bytes
// encode and decode to themselves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "addin/encrypt/LsStrEncrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::uint16_t key = size >= 2 ? static_cast<std::uint16_t>(data[0] << 8 | data[1]) : 0;
    LsStrEncrypt::Decrypt(bytes, key);
    FUZZ_CHECK(LsStrEncrypt::DecodeText(LsStrEncrypt::EncodeText(bytes)) == bytes);
    FUZZ_CHECK(LsStrEncrypt::Decrypt(LsStrEncrypt::Encrypt(bytes, key), key) == bytes);
    return 0;
}
