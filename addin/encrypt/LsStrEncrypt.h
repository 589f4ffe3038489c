#pragma once
// Unit LsStrEncrypt: the system's own light-weight string cipher.
// A key-stream step with cipher-text feedback over a 16-bit state, then a
// 6-bit text encoding over the Base64 alphabet (its own bit order: least
// significant bits first, no padding, no line breaks). Pure functions; none
// fails; callable from any thread.
//
//   Encrypt(text, key) = EncodeText(EncryptBytes(text, key))
//   Decrypt(cipher, key) = DecryptBytes(DecodeText(cipher), key)
//
// Texts of any length work: the state arithmetic is modulo 65536 whatever
// the length, so texts longer than 65535 bytes round-trip like shorter ones.

#include <cstdint>
#include <string>

namespace LsStrEncrypt {

// The key-stream update s = ((s + c) * KeyMultiplier + KeyAddend) mod 65536
// of both directions. Fixed for the whole system: every cipher text ever
// written depends on them. These are the constants of the classic Borland
// string cipher this scheme follows; the multiplier is odd, so
// s -> s * KeyMultiplier + KeyAddend is a permutation of the 16-bit states.
constexpr std::uint16_t KeyMultiplier = 52845;
constexpr std::uint16_t KeyAddend = 22719;

std::string Encrypt(const std::string& text, std::uint16_t key);
std::string Decrypt(const std::string& cipher, std::uint16_t key);
std::string EncryptBytes(const std::string& bytes, std::uint16_t key);
std::string DecryptBytes(const std::string& bytes, std::uint16_t key);
std::string EncodeText(const std::string& bytes);
std::string DecodeText(const std::string& text);

}  // namespace LsStrEncrypt
