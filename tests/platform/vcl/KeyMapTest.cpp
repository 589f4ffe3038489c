/*
 * Checks the translation between Qt key events and TShortCut values, which hold a key code in the
 * low byte and modifier flags above it. Tables pin down each direction separately: a press to a
 * shortcut, and a shortcut to a QKeySequence. Two sweeps then go round in a circle, one from
 * shortcut to sequence and back through a simulated press, the other from a press to menu text and
 * back. In both directions an unmapped key gives an empty result, either 0 or an empty sequence.
 */
#include "platform/vcl/KeyMap.h"

#include "platform/vcl/ShortCut.h"
#include "platform/vcl/VirtualKeys.h"

#include <gtest/gtest.h>
#include <QKeyEvent>

namespace {

using KeyMap::ShortCutFromKeyEvent;
using KeyMap::ShortCutToQt;

// The event carries no native key code, so the result rests on the Qt key and the modifiers alone.
TShortCut FromPress(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return ShortCutFromKeyEvent(event);
}

struct PressCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // 0 means that the press gives no shortcut.
    int shortCut;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// Ctrl+T gives the code 0x54 plus scCtrl. A keypad digit n gives 0x60 + n, so keypad 9 is 0x69
// while the main 9 is 0x39. A shifted symbol keeps its Shift flag: "!" becomes scShift with 0x31,
// the code of the 1 key. Home is 0x24 with or without the keypad flag.
TEST(KeyMap, KeyPressGivesShortCut) {
    const PressCase cases[] = {
        {Qt::Key_A, None, 0x41},
        {Qt::Key_T, Ctrl, scCtrl | 0x54},
        {Qt::Key_Z, Shift | Ctrl | Alt, scShift | scCtrl | scAlt | 0x5A},
        {Qt::Key_0, None, 0x30},
        {Qt::Key_9, Alt, scAlt | 0x39},
        {Qt::Key_0, Keypad, 0x60},
        {Qt::Key_9, Keypad | Ctrl, scCtrl | 0x69},
        {Qt::Key_F1, None, 0x70},
        {Qt::Key_F24, Alt, scAlt | 0x87},
        {Qt::Key_Backspace, None, 0x08},
        {Qt::Key_Tab, None, 0x09},
        {Qt::Key_Backtab, Shift, scShift | 0x09},
        {Qt::Key_Return, None, 0x0D},
        {Qt::Key_Enter, Keypad, 0x0D},
        {Qt::Key_Escape, None, 0x1B},
        {Qt::Key_Space, Ctrl, scCtrl | 0x20},
        {Qt::Key_PageUp, None, 0x21},
        {Qt::Key_PageDown, None, 0x22},
        {Qt::Key_End, None, 0x23},
        {Qt::Key_Home, None, 0x24},
        {Qt::Key_Home, Keypad, 0x24},
        {Qt::Key_Left, None, 0x25},
        {Qt::Key_Up, None, 0x26},
        {Qt::Key_Right, None, 0x27},
        {Qt::Key_Down, None, 0x28},
        {Qt::Key_Insert, None, 0x2D},
        {Qt::Key_Delete, Shift | Ctrl, scShift | scCtrl | 0x2E},
        {Qt::Key_Semicolon, None, 0xBA},
        {Qt::Key_Equal, None, 0xBB},
        {Qt::Key_Comma, None, 0xBC},
        {Qt::Key_Minus, None, 0xBD},
        {Qt::Key_Period, None, 0xBE},
        {Qt::Key_Slash, None, 0xBF},
        {Qt::Key_QuoteLeft, None, 0xC0},
        {Qt::Key_BracketLeft, None, 0xDB},
        {Qt::Key_Backslash, None, 0xDC},
        {Qt::Key_BracketRight, None, 0xDD},
        {Qt::Key_Apostrophe, None, 0xDE},
        // Shifted symbols come back as their US-layout key.
        {Qt::Key_Exclam, Shift, scShift | 0x31},
        {Qt::Key_At, Shift | Ctrl, scShift | scCtrl | 0x32},
        {Qt::Key_NumberSign, Shift, scShift | 0x33},
        {Qt::Key_Dollar, Shift, scShift | 0x34},
        {Qt::Key_Percent, Shift, scShift | 0x35},
        {Qt::Key_AsciiCircum, Shift, scShift | 0x36},
        {Qt::Key_Ampersand, Shift, scShift | 0x37},
        {Qt::Key_Asterisk, Shift, scShift | 0x38},
        {Qt::Key_ParenLeft, Shift, scShift | 0x39},
        {Qt::Key_ParenRight, Shift, scShift | 0x30},
        {Qt::Key_Colon, Shift, scShift | 0xBA},
        {Qt::Key_Plus, Shift, scShift | 0xBB},
        {Qt::Key_Less, Shift, scShift | 0xBC},
        {Qt::Key_Underscore, Shift, scShift | 0xBD},
        {Qt::Key_Greater, Shift, scShift | 0xBE},
        {Qt::Key_Question, Shift, scShift | 0xBF},
        {Qt::Key_AsciiTilde, Shift, scShift | 0xC0},
        {Qt::Key_BraceLeft, Shift, scShift | 0xDB},
        {Qt::Key_Bar, Shift, scShift | 0xDC},
        {Qt::Key_BraceRight, Shift, scShift | 0xDD},
        {Qt::Key_QuoteDbl, Shift, scShift | 0xDE},
        // The keypad's operators are keys of their own, not the symbols.
        {Qt::Key_Asterisk, Keypad, 0x6A},
        {Qt::Key_Plus, Keypad, 0x6B},
        {Qt::Key_Minus, Keypad, 0x6D},
        {Qt::Key_Period, Keypad, 0x6E},
        {Qt::Key_Slash, Keypad, 0x6F},
        {Qt::Key_Pause, None, 0x13},
        // Ctrl+Pause as Windows reports it.
        {Qt::Key_Cancel, Ctrl, scCtrl | 0x03},
        {Qt::Key_CapsLock, None, 0x14},
        {Qt::Key_Print, Ctrl, scCtrl | 0x2C},
        {Qt::Key_NumLock, None, 0x90},
        {Qt::Key_ScrollLock, Alt, scAlt | 0x91},
        // No shortcut: lone modifiers, keys without a code, the Meta key.
        {Qt::Key_Shift, Shift, 0},
        {Qt::Key_Control, Ctrl, 0},
        {Qt::Key_Alt, Alt, 0},
        {Qt::Key_Meta, Qt::MetaModifier, 0},
        {Qt::Key_AltGr, None, 0},
        {Qt::Key_Menu, None, 0},
        {Qt::Key_F25, None, 0},
        {Qt::Key_unknown, None, 0},
        {Qt::Key(0), Ctrl, 0},
        {Qt::Key_T, Qt::MetaModifier, 0},
        {Qt::Key_T, Ctrl | Qt::MetaModifier, 0},
    };
    for (const auto& c : cases) {
        // The key sequence in the message tells which row of the table failed.
        EXPECT_EQ(FromPress(c.key, c.modifiers), c.shortCut)
            << QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString();
    }
}

struct NativeCase {
    const char* name;
    // An int rather than a Qt::Key, because QKeyEvent takes an int and one case passes a plain 0.
    int key;
    unsigned nativeKey;
    Qt::KeyboardModifiers modifiers;
    int shortCut;
};

// A key Qt does not know is read by its X11 keysym; one Qt knows by its Qt key.
TEST(KeyMap, AnUnknownKeyIsReadByItsKeysym) {
    constexpr unsigned kBreak = 0xFF6B;
    constexpr unsigned kPause = 0xFF13;
    const NativeCase cases[] = {
        {"Ctrl+Pause on X11", Qt::Key_unknown, kBreak, Ctrl, scCtrl | 0x03},
        {"Break without a key value", 0, kBreak, Ctrl | Shift, scShift | scCtrl | 0x03},
        {"Pause stays Pause", Qt::Key_Pause, kPause, None, 0x13},
        {"a known key wins over its keysym", Qt::Key_F5, kBreak, None, 0x74},
        {"an unknown keysym", Qt::Key_unknown, 0x1008FF11, Ctrl, 0},
        {"Meta is never a shortcut", Qt::Key_unknown, kBreak, Qt::MetaModifier, 0},
    };
    for (const NativeCase& c : cases) {
        // The arguments after the modifiers are the native scan code, the native virtual key and
        // the native modifiers. On X11 Qt puts the keysym in the middle one, so only that is
        // filled in.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.nativeKey, 0);
        EXPECT_EQ(ShortCutFromKeyEvent(event), c.shortCut) << c.name;
    }
}

struct SequenceCase {
    int shortCut;
    QKeyCombination combination;
};

// The sequence names the physical key and not the symbol it types: scShift with 0x31 gives
// Shift+1, not "!". Keypad codes carry KeypadModifier, which keeps 0x6B apart from the main
// keyboard's plus.
TEST(KeyMap, ShortCutGivesKeySequence) {
    const SequenceCase cases[] = {
        {scCtrl | 0x54, Qt::CTRL | Qt::Key_T},
        {scShift | scCtrl | scAlt | 0x74, Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_F5},
        {scShift | 0x31, Qt::SHIFT | Qt::Key_1},
        {0x0D, QKeyCombination(Qt::Key_Return)},
        {0x09, QKeyCombination(Qt::Key_Tab)},
        {0x65, Qt::KeypadModifier | Qt::Key_5},
        {0x6B, Qt::KeypadModifier | Qt::Key_Plus},
        {0xBB, QKeyCombination(Qt::Key_Equal)},
        {0xDE, QKeyCombination(Qt::Key_Apostrophe)},
        {scCtrl | 0x03, Qt::CTRL | Qt::Key_Cancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToQt(static_cast<TShortCut>(c.shortCut)), QKeySequence(c.combination))
            << std::hex << c.shortCut;
    }
    // Codes without a Qt key give an empty sequence, and a modifier flag alone does not change
    // that. 0x88 lies just past F24, which is 0x87.
    for (const int none : {0, scCtrl | 0, 0x10, 0x5B, 0x88, 0xFF}) {
        EXPECT_TRUE(ShortCutToQt(static_cast<TShortCut>(none)).isEmpty()) << std::hex << none;
    }
}

// Every key with a text form can be pressed and shown, and a press of the
// shown sequence reads back as the same shortcut.
TEST(KeyMap, EveryMappedShortCutReadsBackFromItsKeyPress) {
    for (int key = 0; key <= 0xFF; ++key) {
        // The "| 0" makes each element an int, since a braced list in a for loop needs one common
        // type.
        for (const int modifiers :
             {0, scShift | 0, scCtrl | 0, scAlt | 0, scShift | scCtrl | scAlt}) {
            const auto shortCut = static_cast<TShortCut>(key | modifiers);
            const QKeySequence sequence = ShortCutToQt(shortCut);
            // No sequence must also mean no text. A key that has a name but no Qt key fails here
            // instead of being skipped unnoticed.
            if (sequence.isEmpty()) {
                EXPECT_EQ(Menus::ShortCutToText(shortCut), "") << std::hex << shortCut;
                continue;
            }
            // A shortcut is a single combination, so element 0 is all of it. The keypad flag has
            // to survive the trip: 0x65 becomes Key_5 with KeypadModifier and reads back as 0x65,
            // where without the flag it would be 0x35.
            EXPECT_EQ(FromPress(sequence[0].key(), sequence[0].keyboardModifiers()), shortCut)
                << std::hex << shortCut;
        }
    }
}

}  // namespace

namespace {

// A key a hotkey field records must survive the configuration file: its
// text is never empty and reads back as the same key (a keypad digit as the
// main keyboard's, which the text form cannot tell apart).
TEST(KeyMap, EveryKeyThatAPressGivesHasATextThatReadsBack) {
    // Walks the mapping table itself, so a row added there is covered without a change here.
    for (const TVirtualKey& row : VirtualKeys::Rows()) {
        // The row's own key is pressed with the row's keypad flag, and the further keys that read
        // as the same code are pressed without it.
        std::vector<std::pair<Qt::Key, bool>> presses{{row.QtKey, row.Keypad}};
        for (const Qt::Key other : row.AlsoReadFrom) {
            presses.emplace_back(other, false);
        }
        for (const auto& [qtKey, keypad] : presses) {
            const int code = KeyMap::VirtualKeyFromQtKey(qtKey, keypad);
            const auto shortCut = static_cast<TShortCut>(scCtrl | code);
            const std::string text = Menus::ShortCutToText(shortCut);
            // Stops at the first nameless key, since empty text could only read back as 0.
            ASSERT_FALSE(text.empty()) << std::hex << qtKey;
            // Codes 0x60 to 0x69 are written "0" to "9" and read back as 0x30 to 0x39. For keypad
            // 5 that is 0x65 - 0x30 = 0x35. The low byte is at least 0x60 here, so the subtraction
            // never borrows from the modifier flags.
            const bool keypadDigit = code >= 0x60 && code <= 0x69;
            EXPECT_EQ(Menus::TextToShortCut(text), shortCut - (keypadDigit ? 0x30 : 0)) << text;
        }
    }
}

}  // namespace
