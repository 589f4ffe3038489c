/*
 * Carries bytes through UTF-16 and back. FromUtf8 takes one valid sequence at a time and escapes a
 * single byte where there is none, then tries again at the next byte. ToUtf8 reverses this,
 * telling real surrogate pairs from escaped bytes by what stands before them.
 */
#include "platform/rtl/LosslessUtf16.h"

#include "platform/rtl/Utf8.h"

namespace LosslessUtf16 {

namespace {

constexpr char16_t ByteEscape = 0xDC00;
constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string units;
    // Enough for the whole result: a byte gives at most one unit, and the four bytes of a pair
    // give two.
    units.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = Utf8::Sequence(bytes, code);
        if (length == 0) {
            units += static_cast<char16_t>(ByteEscape | static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        if (code >= 0x10000) {
            // The shift binds tighter than the |. U+1F600 less 0x10000 is 0xF600, whose upper bits
            // give 0xD83D and whose low ten give 0xDE00.
            units += static_cast<char16_t>(0xD800 | (code - 0x10000) >> 10);
            units += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
        bytes.remove_prefix(length);
    }
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // Pairs are tested first, because the second half of one may itself lie in 0xDC80..0xDCFF
        // and would otherwise be taken for a byte.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            Utf8::Append(bytes, 0x10000 + ((unit & 0x3FF) << 10 | (units[++i] & 0x3FF)));
        } else if (unit >= (ByteEscape | 0x80) && unit <= (ByteEscape | 0xFF)) {
            bytes += static_cast<char>(unit & 0xFF);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            Utf8::Append(bytes, Replacement);
        } else {
            Utf8::Append(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace LosslessUtf16
