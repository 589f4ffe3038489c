/*
 * Converts between GBK bytes and UTF-16 so that decoding and encoding again gives the same bytes.
 * Two-byte codes go through tables built on first use; four-byte codes and characters outside the
 * tables go through iconv. CharacterOf decides for both which codes are accepted: only those that
 * convert back to themselves. Decode holds each byte it cannot accept as a ByteEscape unit, which
 * Encode turns back into that byte.
 */
#include "host/GbkCodec.h"

#include "host/ByteEscape.h"
#include "platform/rtl/IconvConverter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace GbkCodec {

namespace {

constexpr unsigned kLeadFirst = 0x81;
constexpr unsigned kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x40;
constexpr unsigned kTrailLast = 0xFE;
// 191 places for each lead byte. The one for 0x7F, which is no trail byte, stays unused so that
// the index needs no gap.
constexpr unsigned kTrails = kTrailLast - kTrailFirst + 1;
constexpr unsigned kDigitFirst = 0x30;
constexpr unsigned kDigitLast = 0x39;

bool IsLead(unsigned byte) {
    return byte >= kLeadFirst && byte <= kLeadLast;
}

bool IsTrail(unsigned byte) {
    return byte >= kTrailFirst && byte <= kTrailLast && byte != 0x7F;
}

bool IsDigit(unsigned byte) {
    return byte >= kDigitFirst && byte <= kDigitLast;
}

// Each thread has its own converter, as an iconv descriptor must not be used by two threads at
// once.
IconvConverter& ToUtf16() {
    thread_local IconvConverter converter("UTF-16LE", "GB18030");
    return converter;
}

IconvConverter& FromUtf16() {
    thread_local IconvConverter converter("GB18030", "UTF-16LE");
    return converter;
}

// Joins the bytes low half first, as UTF-16LE has them: 4A 55 becomes U+554A. The casts to
// unsigned char keep a byte from 0x80 up from being sign-extended into the other half.
std::u16string UnitsOf(const std::string& utf16le) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                       static_cast<unsigned char>(utf16le[i + 1]) << 8);
    }
    return units;
}

std::string BytesOf(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The one character `code` stands for, when it writes back to `code`.
std::optional<std::u16string> CharacterOf(std::string_view code) {
    const std::optional<std::string> utf16 = ToUtf16().Exact(code);
    if (!utf16) {
        return std::nullopt;
    }
    std::u16string units = UnitsOf(*utf16);
    const bool single = units.size() == 1 && !ByteEscape::IsHighSurrogate(units[0]) &&
                        !ByteEscape::IsLowSurrogate(units[0]);
    const bool pair = units.size() == 2 && ByteEscape::IsHighSurrogate(units[0]) &&
                      ByteEscape::IsLowSurrogate(units[1]);
    // A code for an ASCII character is refused because Encode writes units below 0x80 as a single
    // byte, which would not bring the longer code back.
    if ((!single && !pair) || (single && (units[0] < 0x80 || !ByteEscape::KeptInLine(units[0])))) {
        return std::nullopt;
    }
    // Several codes may stand for one character, but only one of them is written back. The others
    // are refused here, and Decode then holds them as bytes.
    const std::optional<std::string> back = FromUtf16().Exact(BytesOf(units));
    if (!back || *back != code) {
        return std::nullopt;
    }
    return units;
}

// The two-byte codes both ways, built once from the system's GB18030.
struct TwoByteTables {
    // Zero means "no accepted code" in both tables. It cannot be mistaken for an entry: accepted
    // characters start at 0x80 and codes at 0x8140.
    std::array<char16_t, (kLeadLast - kLeadFirst + 1) * kTrails> Characters{};
    std::vector<std::uint16_t> Codes = std::vector<std::uint16_t>(0x10000, 0);

    TwoByteTables() {
        for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
            for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                if (!IsTrail(trail)) {
                    continue;
                }
                const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const std::optional<std::u16string> character =
                    CharacterOf(std::string_view(code, 2));
                if (character && character->size() == 1) {
                    Characters[Index(lead, trail)] = (*character)[0];
                    Codes[(*character)[0]] = static_cast<std::uint16_t>(lead << 8 | trail);
                }
            }
        }
    }

    static std::size_t Index(unsigned lead, unsigned trail) {
        // For B0 A1: (0xB0 - 0x81) * 191 + (0xA1 - 0x40) = 47 * 191 + 97 = 9074.
        return (lead - kLeadFirst) * kTrails + (trail - kTrailFirst);
    }
};

// Built at the first character past ASCII: an ASCII text, such as the
// scratch page the host starts with, costs no table.
const TwoByteTables& Tables() {
    static const TwoByteTables tables;
    return tables;
}

// GB18030's four-byte form: lead, digit, lead, digit.
bool IsFourByte(std::string_view bytes, std::size_t at) {
    // Looks only at the three bytes after the lead, which the caller has checked. The length comes
    // first, so a form cut off at the end of the text reads nothing past it.
    return at + 3 < bytes.size() && IsDigit(static_cast<unsigned char>(bytes[at + 1])) &&
           IsLead(static_cast<unsigned char>(bytes[at + 2])) &&
           IsDigit(static_cast<unsigned char>(bytes[at + 3]));
}

}  // namespace

void Decode(std::string_view bytes, std::u16string& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            ++at;
            continue;
        }
        if (IsLead(byte) && at + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[at + 1]);
            if (IsTrail(trail)) {
                if (const char16_t character =
                        Tables().Characters[TwoByteTables::Index(byte, trail)]) {
                    out += character;
                    at += 2;
                    continue;
                }
            } else if (IsFourByte(bytes, at)) {
                if (const auto character = CharacterOf(bytes.substr(at, 4))) {
                    out += *character;
                    at += 4;
                    continue;
                }
            }
        }
        // Reached for 0x80, 0xFF, a lead without a fitting second byte and a code that was
        // refused. Only one byte is taken, so the next is read afresh: 81 20 gives a held 81 and
        // then a space.
        out += ByteEscape::Of(byte);
        ++at;
    }
}

void Encode(std::u16string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        const bool pair = ByteEscape::IsHighSurrogate(unit) && i + 1 < text.size() &&
                          ByteEscape::IsLowSurrogate(text[i + 1]);
        // Checked before the tables, so a held byte goes out as itself. A unit that opens a
        // surrogate pair is part of a character and is left out of this test.
        if (!pair && ByteEscape::Is(unit)) {
            out += ByteEscape::ByteOf(unit);
            continue;
        }
        const std::uint16_t twoBytes = pair ? 0 : Tables().Codes[unit];
        if (twoBytes != 0) {
            out += static_cast<char>(twoBytes >> 8);
            out += static_cast<char>(twoBytes & 0xFF);
            continue;
        }
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        // Steps over the low surrogate; the loop's own increment passes the high one.
        i += pair ? 1 : 0;
        const std::optional<std::string> code = FromUtf16().Exact(BytesOf(character));
        // Only a code that Decode would accept is written. U+1F600 becomes 94 39 FC 36: 39 is no
        // trail, FC is a lead and 36 a digit, so it reads back as one four-byte code.
        if (code && code->size() == 4 && CharacterOf(*code) == std::u16string(character)) {
            out += *code;
        } else {
            out += '?';
        }
    }
}

}  // namespace GbkCodec
