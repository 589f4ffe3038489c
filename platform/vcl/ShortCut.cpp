#include "platform/vcl/ShortCut.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace {

constexpr TShortCut KeyMask = 0x00FF;

struct Prefix {
    std::string_view text;
    TShortCut bit;
};

// Written in this order; read in any order, "^" being the short form of Ctrl.
constexpr std::array<Prefix, 3> WrittenPrefixes{{
    {"Shift+", scShift},
    {"Ctrl+", scCtrl},
    {"Alt+", scAlt},
}};
constexpr std::array<Prefix, 4> ReadPrefixes{{
    {"Shift+", scShift},
    {"Ctrl+", scCtrl},
    {"^", scCtrl},
    {"Alt+", scAlt},
}};

char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = ToLowerAscii(c);
    }
    return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ToLowerAscii(text[i]) != ToLowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Names of the virtual-key codes; the layout-dependent ones as a US
// keyboard names them. Codes without a name stay empty.
std::array<std::string, 256> MakeKeyNames() {
    std::array<std::string, 256> names;
    names[0x08] = "BkSp";
    names[0x09] = "Tab";
    names[0x0D] = "Enter";
    names[0x1B] = "Esc";
    names[0x20] = "Space";
    names[0x21] = "PgUp";
    names[0x22] = "PgDn";
    names[0x23] = "End";
    names[0x24] = "Home";
    names[0x25] = "Left";
    names[0x26] = "Up";
    names[0x27] = "Right";
    names[0x28] = "Down";
    names[0x2D] = "Ins";
    names[0x2E] = "Del";
    for (int digit = 0; digit <= 9; ++digit) {
        names[0x30 + digit] = std::string(1, static_cast<char>('0' + digit));
        names[0x60 + digit] = names[0x30 + digit];
    }
    for (int letter = 0; letter < 26; ++letter) {
        names[0x41 + letter] = std::string(1, static_cast<char>('A' + letter));
    }
    for (int number = 1; number <= 24; ++number) {
        names[0x70 + number - 1] = "F" + std::to_string(number);
    }
    names[0xBA] = ";";
    names[0xBB] = "=";
    names[0xBC] = ",";
    names[0xBD] = "-";
    names[0xBE] = ".";
    names[0xBF] = "/";
    names[0xC0] = "`";
    names[0xDB] = "[";
    names[0xDC] = "\\";
    names[0xDD] = "]";
    names[0xDE] = "'";
    return names;
}

const std::array<std::string, 256>& KeyNames() {
    static const std::array<std::string, 256> names = MakeKeyNames();
    return names;
}

// Lower-case name to the lowest code carrying it, so "0" reads as the main
// keyboard's digit and never the keypad's.
std::unordered_map<std::string, TShortCut> MakeKeyCodes() {
    std::unordered_map<std::string, TShortCut> codes;
    const auto& names = KeyNames();
    for (TShortCut code = 0x08; code < names.size(); ++code) {
        if (!names[code].empty()) {
            codes.emplace(ToLowerAscii(names[code]), code);
        }
    }
    return codes;
}

const std::unordered_map<std::string, TShortCut>& KeyCodes() {
    static const std::unordered_map<std::string, TShortCut> codes = MakeKeyCodes();
    return codes;
}

}  // namespace

namespace Menus {

std::string ShortCutToText(TShortCut shortCut) {
    const std::string& name = KeyNames()[shortCut & KeyMask];
    if (name.empty()) {
        return {};
    }
    std::string text;
    for (const Prefix& prefix : WrittenPrefixes) {
        if (shortCut & prefix.bit) {
            text += prefix.text;
        }
    }
    return text + name;
}

TShortCut TextToShortCut(const std::string& text) {
    std::string_view rest(text);
    TShortCut modifiers = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const Prefix& prefix : ReadPrefixes) {
            if (StartsWithNoCase(rest, prefix.text)) {
                rest.remove_prefix(prefix.text.size());
                modifiers |= prefix.bit;
                taken = true;
            }
        }
    }
    const auto& codes = KeyCodes();
    const auto found = codes.find(ToLowerAscii(rest));
    if (found == codes.end()) {
        return 0;
    }
    return found->second | modifiers;
}

}  // namespace Menus
