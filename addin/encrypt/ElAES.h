#pragma once
// Unit ElAES: the AES block cipher exactly as FIPS-197 defines it (128-, 192-
// and 256-bit keys; 10, 12, 14 rounds; the standard's byte order for keys and
// blocks) and its electronic-codebook routines (NIST SP 800-38A), over byte
// buffers. Unit AES adds key handling, length prefix, padding and
// hexadecimal text on top.
//
// Two engines compute the same function: the CPU's AES instructions (AES-NI),
// used where the CPU has them, chosen once at run time; and a portable
// table-driven engine (T-tables, generated at compile time from the field
// arithmetic of FIPS-197 section 4). Both read the same expanded keys.
//
// Nothing here allocates, and nothing keeps state between calls but the
// engine choice, which is made once, thread-safely.

#include <cstddef>
#include <cstdint>

#include "platform/rtl/SysUtils.h"

// Raised by the ECB routines for a buffer that is not a whole number of
// blocks ("Invalid buffer size for decryption" / "... for encryption").
LS_DECLARE_EXCEPTION(EAESError, Exception);

namespace ElAES {

using ::EAESError;

constexpr std::size_t BlockSize = 16;
constexpr int MaxRounds = 14;

// Round keys in the standard's byte order: RoundKeys[r] is the 16-byte key
// added after round r (round 0: before the first round). For decryption the
// schedule is the one of FIPS-197 5.3.5, "equivalent inverse cipher":
// the encryption keys in reverse order, InvMixColumns applied to the inner
// ones (the form the AESDEC instruction expects, too).
struct TAESExpandedKey {
    alignas(16) std::uint8_t RoundKeys[MaxRounds + 1][BlockSize];
    int Rounds;  // 10, 12 or 14
};

// key: 16, 24 or 32 bytes (keyBytes); other sizes raise EAESError.
void ExpandAESKeyForEncryption(const std::uint8_t* key, std::size_t keyBytes,
                               TAESExpandedKey& expanded);
void ExpandAESKeyForDecryption(const std::uint8_t* key, std::size_t keyBytes,
                               TAESExpandedKey& expanded);
// The decryption schedule from an encryption schedule.
void ExpandAESKeyForDecryption(const TAESExpandedKey& encryption, TAESExpandedKey& expanded);

enum class TAESEngine {
    Portable,  // T-tables, any CPU
    AESNI,     // x86 AES instructions
};

// The engine that the routines without an engine argument use: AES-NI when
// the CPU has it, else portable; the environment variable
// LS_CIPHERS_PORTABLE=1 keeps to the portable engine (for tests). Decided
// once per process.
TAESEngine ActiveAESEngine();
bool AESEngineAvailable(TAESEngine engine);

// One block; in and out may be the same buffer.
void EncryptAES(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out);
void DecryptAES(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out);

// ECB over size bytes (a multiple of 16, else EAESError "Invalid buffer size
// for encryption" / "... decryption"). in and out may be the same buffer
// (in place) but must not otherwise overlap.
void EncryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size);
void DecryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size);
// The same with a given engine (tests and benchmarks compare the two).
// Asking for an engine that is not available raises EAESError.
void EncryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size, TAESEngine engine);
void DecryptAESECB(const TAESExpandedKey& key, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t size, TAESEngine engine);

}  // namespace ElAES
