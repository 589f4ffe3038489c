/*
 * Converts between bytes and Base64 text: the two public functions size the output buffer and hand
 * raw pointers to an engine, AVX2 or portable, that Codec picks on first use. The engines get no
 * output capacity, so memory safety rests on the sizes computed in EncodeString and DecodeString.
 */
#include "addin/encrypt/EncdDecd.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "addin/encrypt/EncdDecdAvx2.h"
#include "addin/encrypt/EncdDecdScalar.h"

namespace EncdDecd {
namespace {

using namespace Scalar;

void EncodeScalar(const std::uint8_t* in, std::size_t n, char* out) {
    const std::uint8_t* const inEnd = in + n;
    // Full lines only; 57 bytes leave nothing for the tail, which then adds no second CR LF.
    for (std::size_t line = n / LineBytes; line != 0; --line, in += LineBytes) {
        out = EncodeGroupsScalar(in, LineBytes / 3, out, inEnd);
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    // With 56 bytes, 18 groups give 72 characters and the padded group makes 76, so EncodeTail
    // still ends the line.
    const std::size_t groups = static_cast<std::size_t>(inEnd - in) / 3;
    EncodeTail(in, groups, out, inEnd, 4 * groups);
}

std::size_t DecodeScalar(const std::uint8_t* s, const std::uint8_t* end, std::uint8_t* d) {
    std::uint8_t* const start = d;
    // Each turn that goes on has consumed at least one byte in AfterFastGroups, so the loop ends.
    do {
        FastGroups(s, end, d, SIZE_MAX);
    } while (AfterFastGroups(s, end, d));
    return static_cast<std::size_t>(d - start);
}

using TEncode = void (*)(const std::uint8_t*, std::size_t, char*);
using TDecode = std::size_t (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*);

struct TCodec {
    TEncode Encode;
    TDecode Decode;
};

const TCodec& Codec() {
    // Initialised once, even with several threads; later changes to the environment variable have
    // no effect.
    static const TCodec codec = [] {
#if LS_ENCDDECD_AVX2
        // LS_CIPHERS_PORTABLE=1 keeps to the portable code (its tests).
        const char* portable = std::getenv("LS_CIPHERS_PORTABLE");
        const bool forcePortable = portable != nullptr && std::strcmp(portable, "1") == 0;
        if (!forcePortable && Avx2::CpuHasAVX2()) {
            return TCodec{&Avx2::Encode, &Avx2::Decode};
        }
#endif
        return TCodec{&EncodeScalar, &DecodeScalar};
    }();
    return codec;
}

}  // namespace

std::string EncodeString(const std::string& text) {
    const std::size_t n = text.size();
    const std::size_t chars = (n + 2) / 3 * 4;
    // Must be exact, as nothing trims it: 58 bytes give 80 characters and one line break, 82 in
    // all.
    std::string result(chars + 2 * (chars / LineChars), '\0');
    Codec().Encode(reinterpret_cast<const std::uint8_t*>(text.data()), n, result.data());
    return result;
}

std::string DecodeString(const std::string& text) {
    const std::size_t n = text.size();
    // At most n / 4 whole groups of 3 bytes and a short one of at most 2.
    std::string result(n / 4 * 3 + 2 + DecodeSlack, '\0');
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size =
        Codec().Decode(s, s + n, reinterpret_cast<std::uint8_t*>(result.data()));
    // Cuts off the unused room: "QUJDRA==" gets a 16-byte buffer and keeps 4 bytes, "ABCD".
    result.resize(size);
    return result;
}

}  // namespace EncdDecd
