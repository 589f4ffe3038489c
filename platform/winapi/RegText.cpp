/*
 * Reads and writes a registry tree as .reg text. Parse turns the bytes into UTF-8 lines and walks
 * them once: a key line creates its path and becomes the current key, the value lines after it are
 * stored there, and a malformed line ends the parse with an ERegistryException. Format walks the
 * tree and gives UTF-16LE with a byte order mark. Strings that quotes cannot hold are written as
 * hex bytes; other types keep their text, with hex lists joined on reading and wrapped again on
 * writing.
 */
#include "platform/winapi/RegText.h"

#include <vector>

#include "platform/rtl/HexDigits.h"
#include "platform/rtl/LosslessUtf16.h"
#include "platform/rtl/SysUtils.h"

namespace RegText {

namespace {

constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view RootName = "HKEY_CURRENT_USER";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view Utf16Bom = "\xFF\xFE";
constexpr std::string_view StringAsHex = "hex(1):";
constexpr std::string_view LineEnd = "\r\n";
// regedit breaks a line of hex bytes after the comma that reaches this
// column, and indents the next by two spaces.
constexpr std::size_t HexLineBreak = 77;
constexpr std::string_view HexContinuation = "\\\r\n  ";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && RegHive::SameName(text.substr(0, prefix.size()), prefix);
}

// Data a quoted string cannot hold goes as hex(1): UTF-16LE bytes.
bool NeedsHex(std::string_view data) {
    // The explicit length keeps the leading NUL in the set; without it the literal would count as
    // empty.
    return data.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

std::string Utf16LeFromUtf8(std::string_view text) {
    std::string bytes;
    for (const char16_t unit : LosslessUtf16::FromUtf8(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// An odd last byte is left out.
std::string Utf8FromUtf16Le(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte comes first. The casts to unsigned char stop a byte of 0x80 or more from
        // sign-extending over the other half.
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return LosslessUtf16::ToUtf8(units);
}

// "01,02,03"
std::string HexList(std::string_view bytes) {
    std::string list;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        list += SysUtils::Format(i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(bytes[i]));
    }
    return list;
}

// Holds one parse: FLines are views into FText and FKey points into FRoot, so the object must stay
// where it is and serves a single Run.
class Parser {
public:
    // Utf8Text drops an odd last byte without a word, so the constructor notes it from the raw
    // bytes and Run reports it.
    Parser(std::string_view bytes, std::string_view sourceName)
        : FSourceName(sourceName),
          FText(Utf8Text(bytes)),
          FHalfUnitLeft(bytes.substr(0, Utf16Bom.size()) == Utf16Bom && bytes.size() % 2 != 0) {
        std::string_view text = FText;
        if (text.substr(0, Utf8Bom.size()) == Utf8Bom) {
            text.remove_prefix(Utf8Bom.size());
        }
        while (!text.empty()) {
            const auto end = text.find('\n');
            FLines.push_back(Trim(text.substr(0, end)));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
    }

    RegHive::Key Run() {
        if (FHalfUnitLeft) {
            FLine = FLines.empty() ? 0 : FLines.size() - 1;
            Fail("UTF-16 text that ends in half a character");
        }
        if (FLines.empty() || FLines[0] != Header) {
            Fail(std::string("expected \"").append(Header).append("\""));
        }
        // FLine is a member because Bytes moves it forward over continuation lines; the loop then
        // resumes after the value.
        for (FLine = 1; FLine < FLines.size(); ++FLine) {
            const std::string_view line = FLines[FLine];
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                Section(line);
            } else if (line.front() == '"' || line.front() == '@') {
                ValueLine(line);
            } else {
                Fail("neither a key nor a value");
            }
        }
        return std::move(FRoot);
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw ERegistryException(SysUtils::Format(
            "Registry file '%.*s' is malformed at line %zu: %s",
            static_cast<int>(FSourceName.size()), FSourceName.data(), FLine + 1, reason.c_str()));
    }

    // "[HKEY_CURRENT_USER\Software\Foo]" gives the path Software, Foo; the bare root gives an
    // empty path, which leads to the root itself. A key that appears twice is continued, not
    // replaced.
    void Section(std::string_view line) {
        if (line.back() != ']') {
            Fail("a key line must end with ']'");
        }
        std::string_view path = line.substr(1, line.size() - 2);
        if (!StartsWithNoCase(path, RootName)) {
            Fail("the key is not under HKEY_CURRENT_USER");
        }
        path.remove_prefix(RootName.size());
        RegHive::KeyPath keyPath;
        if (!path.empty()) {
            // Without this a longer name such as HKEY_CURRENT_USERS would pass on the prefix test
            // alone.
            if (path.front() != '\\') {
                Fail("the key is not under HKEY_CURRENT_USER");
            }
            path.remove_prefix(1);
            for (;;) {
                const auto end = path.find('\\');
                const std::string name(path.substr(0, end));
                if (name.empty()) {
                    Fail("empty key name");
                }
                keyPath.push_back(name);
                // Checked before Create, so a path that is too deep adds nothing to the tree.
                if (keyPath.size() > RegHive::MaxDepth) {
                    Fail(SysUtils::Format("keys nested deeper than %zu levels", RegHive::MaxDepth));
                }
                if (end == std::string_view::npos) {
                    break;
                }
                path.remove_prefix(end + 1);
            }
        }
        // Create may move keys in memory, so the pointer is looked up anew afterwards; the old
        // FKey is not used in between.
        FRoot.Create(keyPath);
        FKey = FRoot.Find(keyPath);
    }

    // Takes the line apart from the left: name, equals sign, then data whose first characters
    // choose the form. A name that occurs again in a key replaces the earlier data, so the last
    // one wins.
    void ValueLine(std::string_view line) {
        if (FKey == nullptr) {
            Fail("a value before the first key");
        }
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            name = Quoted(line);
            // No form of ours could write it back.
            if (!IsValueName(name)) {
                Fail("a line break or NUL in a value name");
            }
        }
        line = Trim(line);
        if (line.empty() || line.front() != '=') {
            Fail("'=' expected after the value name");
        }
        line = Trim(line.substr(1));
        if (!line.empty() && line.front() == '"') {
            const std::string data = Quoted(line);
            if (!Trim(line).empty()) {
                Fail("text after the closing quote");
            }
            FKey->SetString(name, data);
        } else if (StartsWithNoCase(line, StringAsHex)) {
            // Tested before the general hex form below, whose prefix it shares: type 1 becomes a
            // string, while the others stay as text.
            line.remove_prefix(StringAsHex.size());
            FKey->SetString(name, StringData(Bytes(line)));
        } else if (StartsWithNoCase(line, "dword:")) {
            if (line.size() != 14 || !AllHex(line.substr(6))) {
                Fail("a dword needs 8 hex digits");
            }
            FKey->SetRaw(name, line);
        } else if (StartsWithNoCase(line, "hex")) {
            FKey->SetRaw(name, HexData(line));
        } else {
            Fail("unknown value type");
        }
    }

    // "hex:" or "hex(type):" and its bytes, kept in one line.
    std::string HexData(std::string_view line) {
        const auto colon = line.find(':');
        // "hex(2):" gives "(2)" and "hex:" gives nothing; a size above 2 rules out empty brackets.
        const std::string_view type =
            line.substr(3, colon == std::string_view::npos ? 0 : colon - 3);
        const bool typed = type.size() > 2 && type.front() == '(' && type.back() == ')' &&
                           AllHex(type.substr(1, type.size() - 2));
        if (colon == std::string_view::npos || !(type.empty() || typed)) {
            Fail("unknown value type");
        }
        // The bytes are parsed and printed again, so the stored list has no continuations and
        // AppendHex can step through it in threes.
        return std::string(line.substr(0, colon + 1)) + HexList(Bytes(line.substr(colon + 1)));
    }

    // Reads a quoted string at the start of `text` and moves `text` past it.
    // Inside, Windows' regedit escapes the backslash and the quote; Wine's
    // also writes line breaks and NUL as \r, \n and \0.
    std::string Quoted(std::string_view& text) {
        std::string result;
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                result += text[i];
                continue;
            }
            ++i;
            // The position found here picks from the five results below: "n" stands at 3, where
            // the line feed is. A backslash at the end of the line fails as well.
            const auto escape = i == text.size() ? std::string_view::npos
                                                 : std::string_view("\\\"rn0").find(text[i]);
            if (escape == std::string_view::npos) {
                Fail("a backslash in quotes must be doubled");
            }
            result += std::string_view("\\\"\r\n\0", 5)[escape];
        }
        if (i == text.size()) {
            Fail("missing closing quote");
        }
        text.remove_prefix(i + 1);
        return result;
    }

    // Comma-separated hex bytes; a trailing backslash continues on the next line.
    std::string Bytes(std::string_view first) {
        std::string list(first);
        // Lines are already trimmed, so the indent of a continuation is gone and its bytes follow
        // the last comma directly.
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (FLine + 1 == FLines.size()) {
                Fail("the file ends inside a value");
            }
            list += FLines[++FLine];
        }
        std::string bytes;
        // Each step takes two digits and a comma: "41,00" is read at 0 and 3. The last byte needs
        // no comma, though one is accepted, and an empty list gives no bytes.
        for (std::size_t i = 0; i < list.size(); i += 3) {
            if (i + 2 > list.size() || !AllHex(std::string_view(list).substr(i, 2)) ||
                (i + 2 < list.size() && list[i + 2] != ',')) {
                Fail("hex data must be bytes separated by commas");
            }
            bytes +=
                static_cast<char>(HexDigits::Value(list[i]) * 16 + HexDigits::Value(list[i + 1]));
        }
        return bytes;
    }

    // hex(1) bytes: UTF-16LE text, its terminating NUL dropped.
    std::string StringData(std::string_view bytes) const {
        if (bytes.size() % 2 != 0) {
            Fail("string data must have an even number of bytes");
        }
        // One NUL goes, not more: 41,00,00,00 becomes "A", while zeros before the terminator stay
        // in the text.
        if (bytes.ends_with(std::string_view("\0\0", 2))) {
            bytes.remove_suffix(2);
        }
        return Utf8FromUtf16Le(bytes);
    }

    static bool AllHex(std::string_view text) {
        return !text.empty() && HexDigits::Number(text).has_value();
    }

    std::string_view FSourceName;
    std::string FText;
    bool FHalfUnitLeft;
    std::vector<std::string_view> FLines;
    std::size_t FLine = 0;
    RegHive::Key FRoot;
    RegHive::Key* FKey = nullptr;
};

// Escapes only backslash and quote, so text with line breaks or NUL must be kept away by the
// caller.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

// Returns the columns the name took, counted as regedit counts them: in
// UTF-16 units.
std::size_t AppendValueName(std::string& out, std::string_view name) {
    const std::size_t start = out.size();
    if (name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, name);
    }
    out += '=';
    return LosslessUtf16::FromUtf8(std::string_view(out).substr(start)).size();
}

// `type` ("hex:", "hex(2):") and the bytes `list` ("01,02,03"), broken into
// lines as regedit breaks them.
void AppendHex(std::string& out, std::size_t column, std::string_view type, std::string_view list) {
    out += type;
    column += type.size();
    // Each byte with its comma takes 3 columns. After "Path"=hex(2): with its quotes, 14 columns,
    // 21 bytes reach 77 and the line breaks; an indented line starts at 2 and takes 25. The last
    // byte has no comma and so causes no break.
    for (std::size_t i = 0; i < list.size(); i += 3) {
        out += list.substr(i, 2);
        if (i + 2 >= list.size()) {
            break;
        }
        out += ',';
        column += 3;
        if (column >= HexLineBreak) {
            out += HexContinuation;
            column = 2;
        }
    }
}

void AppendValue(std::string& out, const RegHive::Value& value) {
    const std::size_t column = AppendValueName(out, value.Name);
    // "A" and a line feed are written as hex(1):41,00,0a,00,00,00, the last two bytes being the
    // NUL that StringData removes on reading.
    if (value.IsString && NeedsHex(value.Data)) {
        // Lossless: data that is not UTF-8 keeps its bytes through a rewrite.
        AppendHex(out, column, StringAsHex,
                  HexList(Utf16LeFromUtf8(value.Data) + std::string(2, '\0')));
    } else if (value.IsString) {
        AppendQuoted(out, value.Data);
    } else if (StartsWithNoCase(value.Data, "hex")) {
        const auto colon = value.Data.find(':') + 1;
        AppendHex(out, column, std::string_view(value.Data).substr(0, colon),
                  std::string_view(value.Data).substr(colon));
    } else {
        out += value.Data;
    }
    out += LineEnd;
}

void AppendKey(std::string& out, const RegHive::Key& key, const std::string& path) {
    // The root gets a line only when it has values of its own; any other key is written even when
    // empty, or it would be lost.
    if (!path.empty() || !key.Values().empty()) {
        out.append("[").append(RootName).append(path).append("]").append(LineEnd);
        for (const RegHive::Value& value : key.Values()) {
            AppendValue(out, value);
        }
        out += LineEnd;
    }
    for (const RegHive::Key& sub : key.SubKeys()) {
        AppendKey(out, sub, path + '\\' + sub.Name);
    }
}

}  // namespace

RegHive::Key Parse(std::string_view bytes, std::string_view sourceName) {
    return Parser(bytes, sourceName).Run();
}

// Names are written unchecked, so they must already satisfy IsKeyName and IsValueName for Parse to
// read the same tree back.
std::string Format(const RegHive::Key& root) {
    std::string text(Header);
    text.append(LineEnd).append(LineEnd);
    AppendKey(text, root, "");
    return std::string(Utf16Bom) + Utf16LeFromUtf8(text);
}

// Without a UTF-16 mark the bytes come back unchanged, a UTF-8 mark included; the parser strips
// that one itself.
std::string Utf8Text(std::string_view bytes) {
    if (bytes.substr(0, Utf16Bom.size()) != Utf16Bom) {
        return std::string(bytes);
    }
    return Utf8FromUtf16Le(bytes.substr(Utf16Bom.size()));
}

bool IsValueName(std::string_view name) {
    return !NeedsHex(name);
}

// A backslash would split the name in two when read back; "]" is allowed, since Section cuts off
// only the last one.
bool IsKeyName(std::string_view name) {
    return !name.empty() && !NeedsHex(name) && name.find('\\') == std::string_view::npos;
}

}  // namespace RegText
