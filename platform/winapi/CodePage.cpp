#include "platform/winapi/CodePage.h"

#include "platform/rtl/AnsiText.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// One converter per direction and thread; iconv_open is too dear per call.
class Converter {
public:
    Converter(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) {
            iconv_close(FHandle);
        }
    }
    bool IsOpen() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; a character that cannot be converted is
    // skipped (its length told by `unitLength`) and `replacement` written.
    using UnitLength = std::size_t (*)(const char* at, std::size_t left);
    std::string Run(std::string_view input, UnitLength unitLength, std::string_view replacement) {
        std::string output;
        output.resize(input.size() * 2 + 16);
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t used = 0;
        while (inLeft > 0) {
            char* out = output.data() + used;
            std::size_t outLeft = output.size() - used;
            const std::size_t rc = iconv(FHandle, &in, &inLeft, &out, &outLeft);
            used = output.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: skip the bad unit and go on.
            const std::size_t skip = std::min(unitLength(in, inLeft), inLeft);
            in += skip;
            inLeft -= skip;
            output.replace(used, replacement.size(), replacement);
            used += replacement.size();
            if (output.size() < used + 16) {
                output.resize(output.size() * 2 + 16);
            }
        }
        output.resize(used);
        return output;
    }

private:
    iconv_t FHandle;
};

Converter& GbkToUtf16() {
    thread_local Converter converter("UTF-16LE", "CP936");
    return converter;
}
Converter& Utf16ToGbk() {
    thread_local Converter converter("CP936", "UTF-16LE");
    return converter;
}
Converter& GbkToUtf8() {
    thread_local Converter converter("UTF-8", "CP936");
    return converter;
}
Converter& Utf8ToGbk() {
    thread_local Converter converter("CP936", "UTF-8");
    return converter;
}

std::size_t GbkUnit(const char* at, std::size_t left) {
    const auto lead = static_cast<unsigned char>(at[0]);
    if (lead < 0x81 || lead > 0xFE || left < 2) {
        return 1;
    }
    const auto trail = static_cast<unsigned char>(at[1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::size_t Utf16Unit(const char* at, std::size_t left) {
    const auto high = static_cast<unsigned char>(at[1]);
    return high >= 0xD8 && high <= 0xDB && left >= 4 ? 4 : 2;
}

std::size_t Utf8Unit(const char* at, std::size_t left) {
    const auto lead = static_cast<unsigned char>(*at);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (std::size_t i = 1; i < length; ++i) {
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

QString FromAnsi(std::string_view ansi) {
    if (IsAscii(ansi)) {
        return QString::fromLatin1(ansi.data(), static_cast<qsizetype>(ansi.size()));
    }
    const std::string utf16 = GbkToUtf16().Run(ansi, GbkUnit, std::string_view("?\0", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.data()),
                   static_cast<qsizetype>(utf16.size() / 2));
}

std::string ToAnsi(const QString& text) {
    const std::string_view utf16(reinterpret_cast<const char*>(text.utf16()),
                                 static_cast<std::size_t>(text.size()) * 2);
    return Utf16ToGbk().Run(utf16, Utf16Unit, "?");
}

namespace CodePage {

std::string AnsiToUtf8(std::string_view ansi) {
    if (IsAscii(ansi)) {
        return std::string(ansi);
    }
    return GbkToUtf8().Run(ansi, GbkUnit, "?");
}

std::string Utf8ToAnsi(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    return Utf8ToGbk().Run(utf8, Utf8Unit, "?");
}

std::optional<std::string> CharsetToUtf8(std::string_view charset, std::string_view text) {
    if (IsUtf8Name(charset)) {
        return std::string(text);
    }
    Converter toUtf8("UTF-8", std::string(charset).c_str());
    if (!toUtf8.IsOpen()) {
        return std::nullopt;
    }
    return toUtf8.Run(text, OneByte, "?");
}

std::optional<std::string> CharsetToAnsi(std::string_view charset, std::string_view text) {
    std::optional<std::string> utf8 = CharsetToUtf8(charset, text);
    if (utf8) {
        *utf8 = Utf8ToAnsi(*utf8);
    }
    return utf8;
}

}  // namespace CodePage
