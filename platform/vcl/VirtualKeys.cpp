/*
 * Builds the table of virtual keys that shortcut texts and key translation can share. Keys without
 * a pattern are written out by hand; digits, letters and function keys follow from runs of
 * consecutive codes and are appended by loops. The whole is then sorted by code and kept for the
 * life of the program, so callers get a reference to the same rows on each call.
 */
#include "platform/vcl/VirtualKeys.h"

#include <algorithm>
#include <array>

namespace {

constexpr bool kKeypad = true;
constexpr unsigned kKeysymBreak = 0xFF6B;

std::vector<TVirtualKey> MakeRows() {
    // Fields a row leaves out take the defaults of TVirtualKey: not on the keypad, no further Qt
    // keys, no keysym. The Break row spells out an empty list only to reach the keysym behind it.
    std::vector<TVirtualKey> rows{
        // Ctrl+Pause: Windows sends this code instead of Pause's.
        {0x03, "Break", Qt::Key_Cancel, false, {}, kKeysymBreak},
        {0x08, "BkSp", Qt::Key_Backspace},
        {0x09, "Tab", Qt::Key_Tab, false, {Qt::Key_Backtab}},
        {0x0D, "Enter", Qt::Key_Return, false, {Qt::Key_Enter}},
        // These and the keypad's operators as Windows names them on a US
        // keyboard, so that every key a hotkey field records has a text.
        {0x13, "Pause", Qt::Key_Pause},
        {0x14, "Caps Lock", Qt::Key_CapsLock},
        {0x1B, "Esc", Qt::Key_Escape},
        {0x20, "Space", Qt::Key_Space},
        {0x21, "PgUp", Qt::Key_PageUp},
        {0x22, "PgDn", Qt::Key_PageDown},
        {0x23, "End", Qt::Key_End},
        {0x24, "Home", Qt::Key_Home},
        {0x25, "Left", Qt::Key_Left},
        {0x26, "Up", Qt::Key_Up},
        {0x27, "Right", Qt::Key_Right},
        {0x28, "Down", Qt::Key_Down},
        {0x2C, "Prnt Scrn", Qt::Key_Print},
        {0x2D, "Ins", Qt::Key_Insert},
        {0x2E, "Del", Qt::Key_Delete},
        {0x6A, "Num *", Qt::Key_Asterisk, kKeypad},
        {0x6B, "Num +", Qt::Key_Plus, kKeypad},
        {0x6D, "Num -", Qt::Key_Minus, kKeypad},
        {0x6E, "Num Del", Qt::Key_Period, kKeypad},
        {0x6F, "Num /", Qt::Key_Slash, kKeypad},
        {0x90, "Num Lock", Qt::Key_NumLock},
        {0x91, "Scroll Lock", Qt::Key_ScrollLock},
        // The symbol keys as a US keyboard names them, and their shifted symbols.
        {0xBA, ";", Qt::Key_Semicolon, false, {Qt::Key_Colon}},
        {0xBB, "=", Qt::Key_Equal, false, {Qt::Key_Plus}},
        {0xBC, ",", Qt::Key_Comma, false, {Qt::Key_Less}},
        {0xBD, "-", Qt::Key_Minus, false, {Qt::Key_Underscore}},
        {0xBE, ".", Qt::Key_Period, false, {Qt::Key_Greater}},
        {0xBF, "/", Qt::Key_Slash, false, {Qt::Key_Question}},
        {0xC0, "`", Qt::Key_QuoteLeft, false, {Qt::Key_AsciiTilde}},
        {0xDB, "[", Qt::Key_BracketLeft, false, {Qt::Key_BraceLeft}},
        {0xDC, "\\", Qt::Key_Backslash, false, {Qt::Key_Bar}},
        {0xDD, "]", Qt::Key_BracketRight, false, {Qt::Key_BraceRight}},
        {0xDE, "'", Qt::Key_Apostrophe, false, {Qt::Key_QuoteDbl}},
    };
    // Shift+0 to Shift+9 on a US keyboard.
    constexpr std::array<Qt::Key, 10> shiftedDigits{
        Qt::Key_ParenRight, Qt::Key_Exclam,    Qt::Key_At,          Qt::Key_NumberSign,
        Qt::Key_Dollar,     Qt::Key_Percent,   Qt::Key_AsciiCircum, Qt::Key_Ampersand,
        Qt::Key_Asterisk,   Qt::Key_ParenLeft,
    };
    // Each digit gives two rows with the same name and Qt key, told apart by code and keypad flag:
    // 1 becomes 0x31, also read from "!", and 0x61 on the keypad. The shifted symbols are indexed
    // by digit, so their list has to start at 0.
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name(1, static_cast<char>('0' + digit));
        const auto qtKey = Qt::Key(Qt::Key_0 + digit);
        rows.push_back({0x30 + digit, name, qtKey, false, {shiftedDigits[digit]}});
        rows.push_back({0x60 + digit, name, qtKey, kKeypad});
    }
    for (int letter = 0; letter < 26; ++letter) {
        rows.push_back({0x41 + letter, std::string(1, static_cast<char>('A' + letter)),
                        Qt::Key(Qt::Key_A + letter)});
    }
    for (int number = 1; number <= 24; ++number) {
        // Numbers count from 1 but codes from 0x70, hence the minus one: F1 is 0x70 and F24 is
        // 0x87.
        rows.push_back(
            {0x70 + number - 1, "F" + std::to_string(number), Qt::Key(Qt::Key_F1 + number - 1)});
    }
    // The loops append out of order. Readers rely on ascending codes: the shortcut parser keeps
    // the first row of a name, which must be the main keyboard's digit. No two rows share a code,
    // so the order is fully settled.
    std::ranges::sort(rows, {}, &TVirtualKey::Code);
    return rows;
}

}  // namespace

namespace VirtualKeys {

const std::vector<TVirtualKey>& Rows() {
    // Initialised on the first call, even if several threads arrive together.
    static const std::vector<TVirtualKey> rows = MakeRows();
    return rows;
}

}  // namespace VirtualKeys
