/*
 * Converts text between GBK, UTF-8, UTF-16 and named character sets through iconv. Each conversion
 * hands the converter a "?" as replacement and a function that measures the unit at a position in
 * the source encoding. Pure ASCII input to the GBK and UTF-8 conversions skips iconv, as its bytes
 * mean the same in both. Text in a named set reaches GBK in two steps, through UTF-8.
 */
#include "platform/winapi/CodePage.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/IconvConverter.h"

#include <cstring>
#include <string>

namespace {

// One converter per direction and thread.
IconvConverter& GbkToUtf16() {
    // An iconv descriptor carries state and must not be used by two threads at once, hence one per
    // thread. Naming the byte order keeps a byte order mark out of the output.
    thread_local IconvConverter converter("UTF-16LE", "CP936");
    return converter;
}
IconvConverter& Utf16ToGbk() {
    thread_local IconvConverter converter("CP936", "UTF-16LE");
    return converter;
}
IconvConverter& GbkToUtf8() {
    thread_local IconvConverter converter("UTF-8", "CP936");
    return converter;
}
IconvConverter& Utf8ToGbk() {
    thread_local IconvConverter converter("CP936", "UTF-8");
    return converter;
}

// Two bytes only for a valid lead and trail: B0 A1 counts as 2, but B0 31 as 1, so the digit after
// a stray lead byte is kept. Needs at least one byte left.
std::size_t GbkUnit(const char* at, std::size_t left) {
    const auto lead = static_cast<unsigned char>(at[0]);
    if (lead < 0x81 || lead > 0xFE || left < 2) {
        return 1;
    }
    const auto trail = static_cast<unsigned char>(at[1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// The high byte comes second in little-endian order; D8 to DB there opens a surrogate pair of four
// bytes. U+1F600 is 3D D8 00 DE, so it measures 4. Needs at least two bytes left.
std::size_t Utf16Unit(const char* at, std::size_t left) {
    const auto high = static_cast<unsigned char>(at[1]);
    return high >= 0xD8 && high <= 0xDB && left >= 4 ? 4 : 2;
}

std::size_t Utf8Unit(const char* at, std::size_t left) {
    const auto lead = static_cast<unsigned char>(*at);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (std::size_t i = 1; i < length; ++i) {
        // A broken sequence ends before the first byte that does not continue it: E4 B8 41
        // measures 2, leaving the "A" to be read by itself.
        if (i >= left || (static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) {
            return i;
        }
    }
    return length;
}

// Other character sets go to UTF-8 first, where every character converts,
// so a bad unit of theirs costs one byte.
std::size_t OneByte(const char*, std::size_t) {
    return 1;
}

bool IsUtf8Name(std::string_view charset) {
    const std::string name = AnsiText::LowerAscii(charset);
    return name == "utf-8" || name == "utf8";
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace CodePage {

std::u16string AnsiToUtf16(std::string_view ansi) {
    if (IsAscii(ansi)) {
        return std::u16string(ansi.begin(), ansi.end());
    }
    // The replacement is "?" in UTF-16LE, two bytes; without the explicit length the view would
    // stop at the zero.
    const std::string bytes = GbkToUtf16().Lenient(ansi, GbkUnit, std::string_view("?\0", 2));
    std::u16string utf16(bytes.size() / 2, u'\0');
    std::memcpy(utf16.data(), bytes.data(), utf16.size() * 2);
    return utf16;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    return Utf16ToGbk().Lenient(bytes, Utf16Unit, "?");
}

std::string AnsiToUtf8(std::string_view ansi) {
    if (IsAscii(ansi)) {
        return std::string(ansi);
    }
    return GbkToUtf8().Lenient(ansi, GbkUnit, "?");
}

std::string Utf8ToAnsi(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    return Utf8ToGbk().Lenient(utf8, Utf8Unit, "?");
}

std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view text) {
    if (IsUtf8Name(charset)) {
        // Returned as it came, so malformed UTF-8 is not replaced at this point.
        return std::string(text);
    }
    IconvConverter toUtf8("UTF-8", std::string(charset).c_str());
    // A character set iconv does not know gives no result, which differs from an empty text.
    if (!toUtf8.IsOpen()) {
        return std::nullopt;
    }
    return toUtf8.Lenient(text, OneByte, "?");
}

std::optional<std::string> CharsetToAnsi(std::string_view charset, std::string_view text) {
    std::optional<std::string> utf8 = CharsetToUtf8(charset, text);
    if (utf8) {
        *utf8 = Utf8ToAnsi(*utf8);
    }
    return utf8;
}

}  // namespace CodePage
