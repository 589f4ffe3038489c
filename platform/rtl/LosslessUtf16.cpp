#include "platform/rtl/LosslessUtf16.h"

#include "platform/rtl/Utf8.h"

namespace LosslessUtf16 {

namespace {

constexpr char16_t ByteEscape = 0xDC00;
constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes` and
// its code point, or 0: overlong forms, surrogates and code points beyond
// U+10FFFF are not well-formed.
std::size_t Sequence(std::string_view bytes, char32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        code = code << 6 | (byte & 0x3F);
    }
    return length;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = Sequence(bytes, code);
        if (length == 0) {
            units += static_cast<char16_t>(ByteEscape | static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        if (code >= 0x10000) {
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
