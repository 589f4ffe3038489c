#pragma once
// Unit DES: a text encrypted with DES (FIPS PUB 46-3) in ECB mode
// under a key text, as cipher bytes or upper-case hexadecimal digits, and back.
//
// DES key: the key text's first 8 bytes, zero bytes appended to a shorter
// one; the lowest bit of each key byte takes no part (permuted choice 1).
// Encryption appends zero bytes to the text up to a multiple of 8 (an empty
// text stays empty) and refuses a text whose last byte is 0; decryption takes
// the whole 8-byte blocks and removes every zero byte from the end.
//
// Errors (class Exception): "Error: the last AnsiChar is NULL AnsiChar."
// (EncryptStr, EncryptStrHex), "Error: not a Hex Ansistring" (HexToInt,
// DecryptStrHex).
//
// The key schedule (SubKeys) is not one process-wide table but kept per call (each
// call builds its own schedule on its stack): the same results, and a call
// never sees another call's half-built schedule, so the functions may be
// called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/SysUtils.h"

namespace DES {

std::string EncryptStr(const std::string& text, const std::string& key);
std::string DecryptStr(const std::string& cipher, const std::string& key);
std::string EncryptStrHex(const std::string& text, const std::string& key);
std::string DecryptStrHex(const std::string& hex, const std::string& key);
// Digits of either case, most significant first; the value wraps modulo 2^32
// past 8 digits.
int HexToInt(const std::string& hex);

// The block cipher itself, for the string functions above, tests and
// benchmarks. The 16 round subkeys (48 bits each) in round order, each held
// as two words of four 6-bit groups (S-box inputs 1, 3, 5, 7 and 2, 4, 6, 8).
struct TSubKeys {
    std::uint32_t Words[32];
};

constexpr std::size_t BlockSize = 8;

void MakeSubKeys(const std::uint8_t key[8], TSubKeys& subKeys);
// ECB over whole blocks: encryption applies the subkeys 1 to 16, decryption
// 16 to 1. in and out may be the same buffer.
void EncryptECB(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);
void DecryptECB(const TSubKeys& subKeys, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);

}  // namespace DES
