/*
 * Converts values between plain ANSI text and escaped XML text, and checks and compares names.
 * Escaping and decoding share one table of five named entities, so what one writes the other reads
 * back. Decoding also takes numeric references, leaves anything it does not recognise as written,
 * and does not look again at its own output.
 */
#include "platform/xml/XmlText.h"

#include "platform/rtl/Utf8.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

struct NamedEntity {
    std::string_view Name;
    char Byte;
};

constexpr std::array<NamedEntity, 5> NamedEntities{{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"apos", '\''},
    {"quot", '"'},
}};

// Longer bodies are no reference we decode; the bound keeps a value full of
// stray ampersands linear.
constexpr std::size_t LongestReferenceBody = 32;
constexpr char32_t FirstGbkReference = 255;
constexpr char32_t LargestCodePoint = 0x10FFFF;

// A table rather than comparisons: the writer looks at every byte.
constexpr std::array<bool, 256> IsEscaped = [] {
    std::array<bool, 256> escaped{};
    for (const NamedEntity& entity : NamedEntities) {
        escaped[static_cast<unsigned char>(entity.Byte)] = true;
    }
    return escaped;
}();

// The entity name of one of the five escaped bytes.
std::string_view EntityNameOf(char c) {
    for (const NamedEntity& entity : NamedEntities) {
        if (entity.Byte == c) {
            return entity.Name;
        }
    }
    return {};
}

bool IsGbkLeadByte(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and compare
    // below 0x81.
    return static_cast<unsigned char>(c) >= 0x81;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<char32_t> ParseCodePoint(std::string_view digits, int base) {
    std::uint32_t code = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, code, base);
    // from_chars succeeds even when it stops early, so the end is compared too: "12a" in base 10
    // is refused. A number too large for 32 bits comes back as an error.
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    // NUL and the surrogate halves are no characters.
    if (code == 0 || code > LargestCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return code;
}

std::optional<char32_t> NumericReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') {
        return std::nullopt;
    }
    // Only a small x means hexadecimal: "#x41" and "#65" both give 65, while "#X41" is tried as
    // decimal and refused.
    if (body[1] == 'x') {
        return ParseCodePoint(body.substr(2), 16);
    }
    return ParseCodePoint(body.substr(1), 10);
}

// Appends what the reference &body; stands for; false when it is none.
bool AppendReference(std::string& out, std::string_view body) {
    for (const NamedEntity& entity : NamedEntities) {
        if (body == entity.Name) {
            out += entity.Byte;
            return true;
        }
    }
    const std::optional<char32_t> code = NumericReference(body);
    if (!code) {
        return false;
    }
    // &#65; appends the byte 0x41 directly, while &#20013; (U+4E2D) goes through UTF-8 and becomes
    // the GBK pair D6 D0.
    if (*code < FirstGbkReference) {
        out += static_cast<char>(*code);
    } else {
        std::string utf8;
        Utf8::Append(utf8, *code);
        out += CodePage::Utf8ToAnsi(utf8);
    }
    return true;
}

}  // namespace

namespace XmlText {

void AppendEscaped(std::string& out, std::string_view value) {
    // Start of the bytes not yet copied, so that plain runs are appended whole: "a<b" copies "a",
    // adds "&lt;", sets this to 2 and copies "b" at the end. Going byte by byte cannot split a GBK
    // pair, as second bytes start at 0x40, above all five escaped characters.
    std::size_t done = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (IsEscaped[static_cast<unsigned char>(value[at])]) {
            out.append(value, done, at - done);
            out += '&';
            out += EntityNameOf(value[at]);
            out += ';';
            done = at + 1;
        }
    }
    out.append(value, done);
}

std::string DecodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t done = 0;
    for (std::size_t amp = raw.find('&'); amp != std::string_view::npos;
         amp = raw.find('&', amp + 1)) {
        // One byte more than the longest body, so that the ";" after a body of 32 bytes is still
        // found.
        const std::string_view rest = raw.substr(amp + 1, LongestReferenceBody + 1);
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) {
            // Nothing is copied yet: the ampersand stays in the pending run and goes out with it
            // later.
            continue;
        }
        out.append(raw, done, amp - done);
        if (AppendReference(out, rest.substr(0, semicolon))) {
            done = amp + 1 + semicolon + 1;
            // Set to the semicolon, so the search goes on just after it. In "&amp;lt;" the first
            // reference ends at 4, and "lt;" follows as plain text, giving "&lt;".
            amp = done - 1;
        } else {
            // Only the ampersand is passed over, since a real reference may start inside the
            // rejected body: "&x&lt;" gives "&x<".
            out += '&';
            done = amp + 1;
        }
    }
    out.append(raw, done);
    return out;
}

bool IsName(std::string_view name) {
    auto isStart = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
               c >= 0x80;
    };
    auto isPart = [&isStart](unsigned char c) {
        return isStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    // Digits, "-" and "." may follow but not lead: "a1" is a name, "1a" is not.
    if (name.empty() || !isStart(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    return std::all_of(name.begin() + 1, name.end(),
                       [&isPart](char c) { return isPart(static_cast<unsigned char>(c)); });
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A GBK pair must match exactly, because its second byte may look like a letter: C4 41 and
        // C4 61 are different characters, which folding case would make equal. A lead byte at the
        // very end has no partner and is compared alone.
        if (IsGbkLeadByte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace XmlText
