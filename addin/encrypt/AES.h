#pragma once
// Unit AES: a text encrypted with AES (unit ElAES) in ECB mode
// under a key text, written as upper-case hexadecimal digits, and back.
//
// Cipher data (the bytes behind the hexadecimal text):
//   offset 0, 8 bytes:  the plain text's length, signed 64-bit, least
//                       significant byte first;
//   offset 8:           the cipher blocks of the plain text cut into 16-byte
//                       blocks, the last one filled up with zero bytes (an
//                       empty text has no block, a multiple of 16 no extra).
// AES key: KeyBits 0, 1, 2 select 128, 192, 256 bits; the key text's first
// bytes over a zero buffer of that size (shorter: zero-filled, longer: cut).
// Callers pass only 0, 1 and 2; any other value is taken as 0 (128 bits).
//
// Errors: EConvertError "'0x..' is not a valid integer value" (a pair of the
// hexadecimal text that is not hexadecimal digits), EReadError "Stream read
// error" (fewer than 8 bytes), EAESError "Invalid buffer size for
// decryption" (the bytes after the prefix are not whole blocks).
// No state is kept between calls; each call prepares its own key schedule.

#include <string>

#include "platform/rtl/SysUtils.h"

namespace AES {

std::string EncryptString(const std::string& text, const std::string& key, int KeyBits = 0);
std::string DecryptString(const std::string& hex, const std::string& key, int KeyBits = 0);

// Two upper-case hexadecimal digits per byte, high digit first.
std::string StrToHex(const std::string& bytes);
// Pairs of hexadecimal digits of either case to bytes; a last single digit
// of an odd-length text is one byte of its own value.
std::string HexToStr(const std::string& hex);

}  // namespace AES
