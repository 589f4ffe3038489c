#pragma once
// The independent oracle of the block cipher tests: OpenSSL's ECB without
// padding over whole blocks.

#include <openssl/evp.h>

#include <string>

namespace OpenSslEcb {

std::string Crypt(const EVP_CIPHER* cipher, const std::string& key, const std::string& data,
                  bool encrypt);
// AES-128, -192 or -256 by the key's size (16, 24 or 32 bytes).
std::string Aes(const std::string& key, const std::string& data, bool encrypt);

}  // namespace OpenSslEcb
