#pragma once
// Unit EncryptMethods: the methods of the encryption tool, one row each:
// the name the method list shows, how the method takes its key, its encrypt
// and decrypt calls and the function that the generated code line calls.
// A new method is a new row.

#include <span>
#include <string>

namespace EncryptMethods {

// What a method makes of the key field.
enum class TKeyUse {
    // The field's text as it stands at each call.
    Text,
    // No key at all.
    None,
    // A 16-bit number, in decimal digits: read from the field when
    // encrypting (6137 when the field holds no integer) and written back
    // there; decrypting uses the number of the last encryption, which starts
    // as the empty key, the number 0.
    Number16,
};

struct TEncryptMethod {
    // The method list's item, GBK.
    const char* Name;
    TKeyUse KeyUse;
    std::string (*Encrypt)(const std::string& plain, const std::string& key);
    std::string (*Decrypt)(const std::string& cipher, const std::string& key);
    // "Unit.Function" of the developer's program that decrypts the cipher text.
    const char* DecryptCall;
};

// In the order of the method list.
extern const std::span<const TEncryptMethod> Methods;

// The key an encryption takes from the key field's text.
std::string EncryptionKey(const TEncryptMethod& method, const std::string& keyText);

// True when decrypting takes the key of the method's last encryption, which
// the key field shows after encrypting but the user may change.
bool KeepsKey(const TEncryptMethod& method);

// The line of Pascal source that decrypts `cipher` made with `key`.
std::string CodeLine(const TEncryptMethod& method, const std::string& cipher,
                     const std::string& key);

}  // namespace EncryptMethods
