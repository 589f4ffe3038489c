#pragma once
// Test-side helpers of the cipher tests, independent of the units' own code:
// hexadecimal vectors and random texts of the kinds a developer encrypts.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace CipherTestText {

// Pairs of digits of either case to bytes.
std::string FromHex(const std::string& hex);
// Two upper-case digits per byte.
std::string ToHex(const std::string& bytes);
std::string ToHex(const std::uint8_t* bytes, std::size_t n);

std::string Upper(std::string s);
std::string Lower(std::string s);

// A text's bytes, for the units that take byte buffers.
const std::uint8_t* Bytes(const std::string& s);
std::uint8_t* Bytes(std::string& s);

enum class TKind { Ascii, Gbk, Binary };

// Random texts: printable ASCII, GBK Chinese (double-byte characters of the
// GB2312 area mixed with ASCII), or any bytes including zero bytes.
std::string RandomText(std::mt19937& rng, std::size_t length, TKind kind);

}  // namespace CipherTestText
