// Base64 texts: any text decodes, and any bytes encode and decode to
// themselves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "addin/encrypt/EncdDecd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    EncdDecd::DecodeString(bytes);
    FUZZ_CHECK(EncdDecd::DecodeString(EncdDecd::EncodeString(bytes)) == bytes);
    return 0;
}
