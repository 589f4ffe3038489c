// DES cipher texts: any hexadecimal text decrypts or raises Exception, and
// any text without a closing NUL encrypts and decrypts to itself.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "addin/encrypt/DES.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeyAndText input = SplitKeyAndText(data, size);
    try {
        DES::HexToInt(input.Text);
    } catch (const Exception&) {
    }
    try {
        DES::DecryptStrHex(input.Text, input.Key);
    } catch (const Exception&) {
    }
    if (!input.Text.empty() && input.Text.back() != '\0') {
        FUZZ_CHECK(DES::DecryptStrHex(DES::EncryptStrHex(input.Text, input.Key), input.Key) ==
                   input.Text);
    }
    return 0;
}
