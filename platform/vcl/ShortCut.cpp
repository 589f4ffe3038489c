/*
 * Turns 16-bit hotkey values into text and back, with key names taken from the virtual-key rows.
 * Two tables are built from those rows on first use and then kept: code to name for writing,
 * lower-case name to code for reading. Both directions treat modifiers as prefixes before a single
 * key name. A key without a name gives empty text one way and 0 the other.
 */
#include "platform/vcl/ShortCut.h"

#include "platform/vcl/VirtualKeys.h"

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

// Names by virtual-key code; empty for a code without one.
std::array<std::string, 256> MakeKeyNames() {
    std::array<std::string, 256> names;
    for (const TVirtualKey& key : VirtualKeys::Rows()) {
        // Indexed without a check, so the codes in the rows have to stay within 0 to 255.
        names[key.Code] = key.Name;
    }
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
    for (const TVirtualKey& key : VirtualKeys::Rows()) {
        if (!key.Name.empty()) {
            // emplace keeps an entry that is already there, and the rows come in code order: 0x30
            // claims "0" before 0x60 is reached.
            codes.emplace(ToLowerAscii(key.Name), static_cast<TShortCut>(key.Code));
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
    // The mask keeps the index below 256 whatever modifier bits are set.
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
    // Passes repeat until one takes nothing, so prefixes may stand in any order: "Ctrl+Shift+A"
    // loses "Ctrl+" in the first pass and "Shift+" in the second, leaving "A" and 0x6000, which
    // gives 0x6041.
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
        // An unknown name discards the modifiers as well; a bare "Ctrl+" leaves an empty name and
        // ends here too.
        return 0;
    }
    return found->second | modifiers;
}

}  // namespace Menus
