#pragma once
// Unit EncdDecd: Base64 with the RFC 4648 alphabet and "="
// padding, in MIME lines: CR LF after every 76th character written, also
// when it is the last one.
//
// Decoding keeps only "A"-"Z", "a"-"z", "0"-"9", "+", "/" and "=" and skips
// every other byte wherever it stands; the kept characters are taken four
// at a time, one group after the other (text after a padded group goes on
// decoding). A group gives as many bytes as the number of its characters
// before its first "=" (or before its end), less one:
//   4 -> 3 bytes, 3 -> 2, 2 -> 1, 1 or 0 -> none.
// This covers the malformed inputs a strict decoder would refuse:
//   - a last group of fewer than four characters is read as if "=" filled
//     it up ("QQ" gives "A", "QUI" gives "AB", a lone "Q" gives nothing);
//   - "=" in the first or second place of a group: the group gives nothing;
//   - "=" in the third place followed by something other than "=": the
//     group gives its first byte only, the fourth character is dropped;
//   - the bits of a group's last data character beyond its last whole byte
//     are dropped ("QR==" gives "A", as "QQ==" does).
// Neither function fails, and no input reads or writes out of bounds.
//
// Both use AVX2 where the CPU has it (chosen once at run time) and portable
// table-driven code elsewhere, with the same results; the environment
// variable LS_CIPHERS_PORTABLE=1 keeps to the portable code (for tests).

#include <string>

namespace EncdDecd {

std::string EncodeString(const std::string& text);
std::string DecodeString(const std::string& text);

}  // namespace EncdDecd
