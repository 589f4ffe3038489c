/*
 * Checks the text form of shortcuts in both directions, with the values written out as numbers.
 * Fixed tables cover names, modifier order and spelling, and lists of bad input cover what must
 * give an empty text or 0. A last sweep over all 16-bit values ties the two functions together:
 * whatever gets a text must read back from it. The one accepted loss is the keypad digits, which
 * share their text with the main keyboard's.
 */
#include "platform/vcl/ShortCut.h"

#include <gtest/gtest.h>

namespace {

using Menus::ShortCutToText;
using Menus::TextToShortCut;

// Serves both directions: as input and expected text, or as expected value and text to read.
struct TextCase {
    TShortCut shortCut;
    const char* text;
};

// Modifiers are written in the fixed order Shift, Ctrl, Alt, however the flags were combined. The
// codes 0x0039 and 0x0069 both give "9".
TEST(ShortCutToText, NamesKeysAndModifiers) {
    const TextCase cases[] = {
        {0, ""},
        {0x0008, "BkSp"},
        {0x0009, "Tab"},
        {0x000D, "Enter"},
        {0x001B, "Esc"},
        {0x0020, "Space"},
        {0x0021, "PgUp"},
        {0x0022, "PgDn"},
        {0x0023, "End"},
        {0x0024, "Home"},
        {0x0025, "Left"},
        {0x0026, "Up"},
        {0x0027, "Right"},
        {0x0028, "Down"},
        {0x002D, "Ins"},
        {0x002E, "Del"},
        {0x0030, "0"},
        {0x0039, "9"},
        {0x0041, "A"},
        {0x005A, "Z"},
        {0x0013, "Pause"},
        {0x0014, "Caps Lock"},
        {0x002C, "Prnt Scrn"},
        {0x0060, "0"},
        {0x0065, "5"},
        {0x0069, "9"},
        {0x0070, "F1"},
        {0x0079, "F10"},
        {0x006A, "Num *"},
        {0x006B, "Num +"},
        {0x006D, "Num -"},
        {0x006E, "Num Del"},
        {0x006F, "Num /"},
        {0x0087, "F24"},
        {0x0090, "Num Lock"},
        {0x0091, "Scroll Lock"},
        {0x00BA, ";"},
        {0x00BB, "="},
        {0x00BC, ","},
        {0x00BD, "-"},
        {0x00BE, "."},
        {0x00BF, "/"},
        {0x00C0, "`"},
        {0x00DB, "["},
        {0x00DC, "\\"},
        {0x00DD, "]"},
        {0x00DE, "'"},
        {scCtrl | 0x54, "Ctrl+T"},
        {scShift | scCtrl | 0x74, "Shift+Ctrl+F5"},
        {scAlt | scShift | 0x41, "Shift+Alt+A"},
        {scAlt | scCtrl | scShift | 0x2E, "Shift+Ctrl+Alt+Del"},
        {scAlt | 0xBD, "Alt+-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << std::hex << c.shortCut;
    }
}

TEST(ShortCutToText, KeyWithoutNameGivesEmptyText) {
    // Many of these lie just outside a named range: 0x3A follows "9", 0x40 precedes "A", 0x5B
    // follows "Z" and 0x88 follows F24. With modifiers the text must still be empty, not a bare
    // "Ctrl+Alt+".
    for (const int key : {0x00, 0x01, 0x07, 0x0A, 0x10, 0x11, 0x12, 0x15, 0x2B, 0x3A, 0x40,
                          0x5B, 0x6C, 0x88, 0x92, 0xB9, 0xC1, 0xDA, 0xDF, 0xFF}) {
        for (const int modifiers : {0, scShift | 0, scCtrl | scAlt}) {
            const auto shortCut = static_cast<TShortCut>(key | modifiers);
            EXPECT_EQ(ShortCutToText(shortCut), "") << std::hex << shortCut;
        }
    }
}

// "^" stands for Ctrl and takes no plus sign after it, so "alt+^shift+f5" reads as Alt, Ctrl,
// Shift and then the key F5. Case is ignored in prefixes and in key names alike.
TEST(TextToShortCut, ReadsPrefixesInAnyOrderAndCase) {
    const TextCase cases[] = {
        {scCtrl | 0x54, "Ctrl+T"},
        {scCtrl | 0x54, "ctrl+t"},
        {scCtrl | 0x54, "CTRL+t"},
        {scCtrl | 0x54, "^T"},
        {scCtrl | scShift | 0x54, "^Shift+T"},
        {scShift | scCtrl | 0x74, "Shift+Ctrl+F5"},
        {scShift | scCtrl | 0x74, "Ctrl+Shift+F5"},
        {scShift | scCtrl | scAlt | 0x74, "alt+^shift+f5"},
        {scAlt | 0x0D, "Alt+ENTER"},
        {scAlt | 0xBD, "Alt+-"},
        {0x0030, "0"},
        {scCtrl | 0x0039, "Ctrl+9"},
        {0x0008, "bksp"},
        {0x0087, "f24"},
        {0x00DC, "\\"},
        {0x00DE, "'"},
        {scCtrl | 0x006B, "Ctrl+Num +"},
        {scAlt | 0x006E, "alt+num del"},
        {0x0014, "CAPS LOCK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
    }
}

TEST(TextToShortCut, UnknownOrIncompleteTextGivesZero) {
    // Spaces are not trimmed, so "T " fails. "Num 0" fails too, because keypad digits are written
    // without the "Num" prefix. Since 0 is also the value of no shortcut, a caller cannot tell bad
    // text from empty text.
    for (const char* text :
         {"",      "Ctrl+",   "^",       "Shift+Alt+", "无",        "中文",     "Ctrl+无",
          "T ",    " T",      "Ctrl +T", "Ctrl-T",     "Control+T", "F0",       "F25",
          "Num 0", "Ctrl+T+", "TT",      "+",          "Meta+T",    "BackSpace"}) {
        EXPECT_EQ(TextToShortCut(text), 0) << text;
    }
}

// Bits between the key and the modifiers are not part of the text form.
TShortCut Significant(TShortCut shortCut) {
    return shortCut & (scShift | scCtrl | scAlt | 0x00FF);
}

TEST(ShortCutText, EveryNamedValueReadsBack) {
    // The counter is wider than a shortcut: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (unsigned value = 1; value <= 0xFFFF; ++value) {
        const auto shortCut = static_cast<TShortCut>(value);
        const std::string text = ShortCutToText(shortCut);
        if (text.empty()) {
            continue;
        }
        // For 0x65 the text is "5", which reads back as 0x35, hence the 0x30 taken off.
        const bool keypadDigit = (shortCut & 0xFF) >= 0x60 && (shortCut & 0xFF) <= 0x69;
        const TShortCut expected = Significant(shortCut) - (keypadDigit ? 0x30 : 0);
        // Stops at the first mismatch, as one wrong key name would otherwise be reported again for
        // many combinations of the higher bits.
        ASSERT_EQ(TextToShortCut(text), expected) << std::hex << value << " " << text;
    }
}

}  // namespace
