// AES cipher texts: any hexadecimal text decrypts or raises Exception, and
// any text encrypts and decrypts to itself under each key size.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "addin/encrypt/AES.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeyAndText input = SplitKeyAndText(data, size);
    const int keyBits = input.Choice % 3;
    try {
        AES::HexToStr(input.Text);
    } catch (const Exception&) {
    }
    try {
        AES::DecryptString(input.Text, input.Key, keyBits);
    } catch (const Exception&) {
    }
    FUZZ_CHECK(AES::HexToStr(AES::StrToHex(input.Text)) == input.Text);
    FUZZ_CHECK(AES::DecryptString(AES::EncryptString(input.Text, input.Key, keyBits), input.Key,
                                  keyBits) == input.Text);
    return 0;
}
