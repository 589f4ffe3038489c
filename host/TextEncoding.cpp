/*
 * Tells a file's encoding from its bytes and converts between those bytes and UTF-16 text. Detect
 * picks the encoding, Decode drops the mark and hands the rest to the decoder for it, and Encode
 * goes the other way without writing a mark, which the caller gets from Mark. Bytes that do not
 * decode travel through the text as ByteEscape units, and the encoders turn these back into bytes.
 * Each decoder here therefore has to match its encoder, and a change to one needs the same change
 * in the other.
 */
#include "host/TextEncoding.h"

#include "host/ByteEscape.h"
#include "host/GbkCodec.h"
#include "platform/rtl/Utf8.h"

namespace TextEncoding {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// A single bad sequence makes the whole text not UTF-8. Plain ASCII gives false too, since it
// holds no evidence either way.
bool IsUtf8WithMultiByte(std::string_view bytes) {
    bool multiByte = false;
    while (!bytes.empty()) {
        if (static_cast<unsigned char>(bytes[0]) < 0x80) {
            bytes.remove_prefix(1);
            continue;
        }
        char32_t code = 0;
        const std::size_t length = Utf8::Sequence(bytes, code);
        if (length == 0) {
            return false;
        }
        multiByte = true;
        bytes.remove_prefix(length);
    }
    return multiByte;
}

void AppendCode(std::u16string& out, char32_t code) {
    if (code >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give 0xD83D, and its low ten bits,
        // 0x200, give 0xDE00. The low half can use the code itself, because 0x10000 has no bits
        // there.
        out += static_cast<char16_t>(0xD800 | (code - 0x10000) >> 10);
        out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            bytes.remove_prefix(1);
            continue;
        }
        char32_t code = 0;
        const std::size_t length = Utf8::Sequence(bytes, code);
        if (length == 0) {
            // Only the one byte is escaped, and decoding tries again at the next, so a broken
            // sequence does not swallow the valid text after it.
            out += ByteEscape::Of(byte);
            bytes.remove_prefix(1);
            continue;
        }
        if (ByteEscape::KeptInLine(code)) {
            AppendCode(out, code);
        } else {
            // The sequence is valid, but its character may not stand in the text as itself, so its
            // original bytes are held instead.
            ByteEscape::AppendEscaped(out, bytes.data(), length);
        }
        bytes.remove_prefix(length);
    }
}

void EncodeUtf8(std::u16string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (ByteEscape::IsHighSurrogate(unit) && i + 1 < text.size() &&
                   ByteEscape::IsLowSurrogate(text[i + 1])) {
            // Undoes AppendCode: 0xD83D and 0xDE00 give 0x3D << 10 | 0x200, which is 0xF600, and
            // with 0x10000 added U+1F600. The increment skips the second half.
            Utf8::Append(out, 0x10000 + ((unit & 0x3FF) << 10 | (text[++i] & 0x3FF)));
        } else if (ByteEscape::Is(unit)) {
            // Asked before the test for lone surrogates, so a unit that answers to both is written
            // as its byte and not replaced.
            out += ByteEscape::ByteOf(unit);
        } else if (ByteEscape::IsHighSurrogate(unit) || ByteEscape::IsLowSurrogate(unit)) {
            Utf8::Append(out, kReplacement);
        } else {
            Utf8::Append(out, unit);
        }
    }
}

// Needs two bytes at `at`. The bytes 41 00 are 0x0041 in little endian and 0x4100 in big endian.
char16_t UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, std::u16string& out) {
    std::size_t at = 0;
    while (at + 1 < bytes.size()) {
        const char16_t unit = UnitAt(bytes, at, bigEndian);
        // A pair needs four bytes left; a high half cut off by the end is held as bytes below.
        if (ByteEscape::IsHighSurrogate(unit) && at + 3 < bytes.size() &&
            ByteEscape::IsLowSurrogate(UnitAt(bytes, at + 2, bigEndian))) {
            out += unit;
            out += UnitAt(bytes, at + 2, bigEndian);
            at += 4;
            continue;
        }
        if (ByteEscape::IsHighSurrogate(unit) || ByteEscape::IsLowSurrogate(unit) ||
            !ByteEscape::KeptInLine(unit)) {
            ByteEscape::AppendEscaped(out, bytes.data() + at, 2);
        } else {
            out += unit;
        }
        at += 2;
    }
    // One byte is left over when the length is odd, otherwise none and nothing is appended.
    ByteEscape::AppendEscaped(out, bytes.data() + at, bytes.size() - at);
}

void AppendUnit(std::string& out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void EncodeUtf16(std::u16string_view text, bool bigEndian, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = ByteEscape::IsHighSurrogate(unit) && i + 1 < text.size() &&
                          ByteEscape::IsLowSurrogate(text[i + 1]);
        if (pair) {
            AppendUnit(out, unit, bigEndian);
            AppendUnit(out, text[++i], bigEndian);
        } else if (ByteEscape::Is(unit) && i + 1 < text.size() && ByteEscape::Is(text[i + 1])) {
            // Two held bytes go out in the order they were read, whatever the byte order, since
            // DecodeUtf16 escaped them straight from the file.
            out += ByteEscape::ByteOf(unit);
            out += ByteEscape::ByteOf(text[++i]);
        } else if (ByteEscape::Is(unit)) {
            // A lone held byte in the middle would shift every unit after it by one byte, so there
            // a whole replacement unit is written.
            if (i + 1 == text.size()) {
                out += ByteEscape::ByteOf(unit);
            } else {
                AppendUnit(out, static_cast<char16_t>(kReplacement), bigEndian);
            }
        } else {
            // Lone surrogates that are not held bytes come here as well and are written unchanged,
            // whereas EncodeUtf8 replaces them.
            AppendUnit(out, unit, bigEndian);
        }
    }
}

}  // namespace

TEncoding Detect(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        return TEncoding::Utf8Bom;
    }
    if (bytes.starts_with(kUtf16LeMark)) {
        return TEncoding::Utf16Le;
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        return TEncoding::Utf16Be;
    }
    // An empty file or one of plain ASCII comes out as GBK.
    return IsUtf8WithMultiByte(bytes) ? TEncoding::Utf8 : TEncoding::Gbk;
}

std::string_view Mark(TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Utf8Bom:
            return kUtf8Mark;
        case TEncoding::Utf16Le:
            return kUtf16LeMark;
        case TEncoding::Utf16Be:
            return kUtf16BeMark;
        case TEncoding::Gbk:
        case TEncoding::Utf8:
            break;
    }
    return {};
}

const char* Name(TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Gbk:
            return "GBK";
        case TEncoding::Utf8:
            return "UTF-8";
        case TEncoding::Utf8Bom:
            return "UTF-8 BOM";
        case TEncoding::Utf16Le:
            return "UTF-16LE";
        case TEncoding::Utf16Be:
            return "UTF-16BE";
    }
    return "";
}

std::u16string Decode(std::string_view bytes, TEncoding encoding) {
    const std::string_view mark = Mark(encoding);
    // A missing mark is accepted. For GBK and plain UTF-8 the mark is empty, so the test holds and
    // nothing is removed.
    if (bytes.starts_with(mark)) {
        bytes.remove_prefix(mark.size());
    }
    std::u16string text;
    text.reserve(bytes.size());
    switch (encoding) {
        case TEncoding::Gbk:
            GbkCodec::Decode(bytes, text);
            break;
        case TEncoding::Utf8:
        case TEncoding::Utf8Bom:
            DecodeUtf8(bytes, text);
            break;
        case TEncoding::Utf16Le:
        case TEncoding::Utf16Be:
            DecodeUtf16(bytes, encoding == TEncoding::Utf16Be, text);
            break;
    }
    return text;
}

void Encode(std::u16string_view text, TEncoding encoding, std::string& out) {
    switch (encoding) {
        case TEncoding::Gbk:
            GbkCodec::Encode(text, out);
            break;
        case TEncoding::Utf8:
        case TEncoding::Utf8Bom:
            EncodeUtf8(text, out);
            break;
        case TEncoding::Utf16Le:
        case TEncoding::Utf16Be:
            EncodeUtf16(text, encoding == TEncoding::Utf16Be, out);
            break;
    }
}

}  // namespace TextEncoding
