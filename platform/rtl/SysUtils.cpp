/*
 * Small string helpers in the manner of Delphi's: printf-style formatting, trimming, cutting file
 * names apart and reading integers. The three Extract functions share NameStart, which finds where
 * the last path component begins. StrToIntDef relies on TryStrToInt leaving its output alone on
 * failure.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace SysUtils {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it gets a copy and the original is left for the
    // writing.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0) {
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    va_end(args);
    return result;
}

std::string Trim(std::string_view text) {
    // Control characters count as blanks too. The cast keeps bytes from 0x80 up, negative where
    // char is signed, from being trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // In a text of blanks only, first is the end and last the beginning, so the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

namespace {

std::size_t NameStart(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string ExtractFilePath(std::string_view fileName) {
    return std::string(fileName.substr(0, NameStart(fileName)));
}

std::string ExtractFileName(std::string_view fileName) {
    return std::string(fileName.substr(NameStart(fileName)));
}

std::string ExtractFileExt(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    // A dot before the name belongs to a folder: "a.b/c" has no extension. A leading dot does
    // count, so ".profile" is all extension.
    return dot == std::string_view::npos || dot < NameStart(fileName)
               ? std::string()
               : std::string(fileName.substr(dot));
}

bool TryStrToInt(const std::string& text, std::int32_t& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // Leading blanks are skipped, as Delphi's Val skips them.
    while (at != end && *at == ' ') {
        ++at;
    }
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) {
        ++at;
    }
    const bool hex = at != end && *at == '$';
    if (hex) {
        ++at;
    }
    std::uint64_t magnitude = 0;
    // Reading into an unsigned type makes from_chars refuse a second sign, as in "--5".
    const auto [stop, error] = std::from_chars(at, end, magnitude, hex ? 16 : 10);
    // Hexadecimal may fill all 32 bits, so "$FFFFFFFF" is -1; decimal reaches 2147483647, or
    // 2147483648 after a minus.
    const std::uint64_t limit = hex        ? std::numeric_limits<std::uint32_t>::max()
                                : negative ? std::uint64_t{1} << 31
                                           : std::numeric_limits<std::int32_t>::max();
    if (at == end || error != std::errc() || stop != end || magnitude > limit) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negated while unsigned, where wrapping is defined: 2147483648 becomes the lowest int32
    // without signed overflow.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback) {
    std::int32_t value = fallback;
    TryStrToInt(text, value);
    return value;
}

}  // namespace SysUtils
