/*
 * Runs data through OpenSSL's EVP cipher interface in one pass: Aes picks the cipher by key
 * length, and Crypt does the work with a context made and freed inside the call, so no state
 * carries over between calls.
 */
#include "support/OpenSslEcb.h"

namespace OpenSslEcb {

std::string Crypt(const EVP_CIPHER* cipher, const std::string& key, const std::string& data,
                  bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                      nullptr, encrypt ? 1 : 0);
    // With padding off the output is as long as the input: 32 bytes in give 32 out, where padding
    // would make encryption give 48.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::string out(data.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int len = 0;
    int fin = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                     reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &fin);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(len + fin));
    return out;
}

std::string Aes(const std::string& key, const std::string& data, bool encrypt) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                                                  : EVP_aes_256_ecb();
    return Crypt(cipher, key, data, encrypt);
}

}  // namespace OpenSslEcb
