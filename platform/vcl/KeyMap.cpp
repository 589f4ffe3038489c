#include "platform/vcl/KeyMap.h"

#include <QKeyEvent>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

struct KeyPair {
    int virtualKey;
    Qt::Key qtKey;
    bool keypad;
};

// Keys that map both ways.
std::vector<KeyPair> MakeKeyPairs() {
    std::vector<KeyPair> pairs{
        {0x08, Qt::Key_Backspace, false},  {0x09, Qt::Key_Tab, false},
        {0x0D, Qt::Key_Return, false},     {0x1B, Qt::Key_Escape, false},
        {0x20, Qt::Key_Space, false},      {0x21, Qt::Key_PageUp, false},
        {0x22, Qt::Key_PageDown, false},   {0x23, Qt::Key_End, false},
        {0x24, Qt::Key_Home, false},       {0x25, Qt::Key_Left, false},
        {0x26, Qt::Key_Up, false},         {0x27, Qt::Key_Right, false},
        {0x28, Qt::Key_Down, false},       {0x2D, Qt::Key_Insert, false},
        {0x2E, Qt::Key_Delete, false},     {0x6A, Qt::Key_Asterisk, true},
        {0x6B, Qt::Key_Plus, true},        {0x6D, Qt::Key_Minus, true},
        {0x6E, Qt::Key_Period, true},      {0x6F, Qt::Key_Slash, true},
        {0xBA, Qt::Key_Semicolon, false},  {0xBB, Qt::Key_Equal, false},
        {0xBC, Qt::Key_Comma, false},      {0xBD, Qt::Key_Minus, false},
        {0xBE, Qt::Key_Period, false},     {0xBF, Qt::Key_Slash, false},
        {0xC0, Qt::Key_QuoteLeft, false},  {0xDB, Qt::Key_BracketLeft, false},
        {0xDC, Qt::Key_Backslash, false},  {0xDD, Qt::Key_BracketRight, false},
        {0xDE, Qt::Key_Apostrophe, false},
    };
    for (int digit = 0; digit <= 9; ++digit) {
        pairs.push_back({0x30 + digit, Qt::Key(Qt::Key_0 + digit), false});
        pairs.push_back({0x60 + digit, Qt::Key(Qt::Key_0 + digit), true});
    }
    for (int letter = 0; letter < 26; ++letter) {
        pairs.push_back({0x41 + letter, Qt::Key(Qt::Key_A + letter), false});
    }
    for (int number = 0; number < 24; ++number) {
        pairs.push_back({0x70 + number, Qt::Key(Qt::Key_F1 + number), false});
    }
    return pairs;
}

struct OtherName {
    Qt::Key qtKey;
    int virtualKey;
};

// Qt keys read as a code but never written back. Qt reports the character a
// key produced: Shift+1 arrives as "!" (these are a US layout's), Shift+Tab
// as Backtab; the keypad's Enter has a Qt key of its own.
constexpr std::array<OtherName, 23> OtherNames{{
    {Qt::Key_ParenRight, 0x30},  {Qt::Key_Exclam, 0x31},     {Qt::Key_At, 0x32},
    {Qt::Key_NumberSign, 0x33},  {Qt::Key_Dollar, 0x34},     {Qt::Key_Percent, 0x35},
    {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37},  {Qt::Key_Asterisk, 0x38},
    {Qt::Key_ParenLeft, 0x39},   {Qt::Key_Colon, 0xBA},      {Qt::Key_Plus, 0xBB},
    {Qt::Key_Less, 0xBC},        {Qt::Key_Underscore, 0xBD}, {Qt::Key_Greater, 0xBE},
    {Qt::Key_Question, 0xBF},    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Bar, 0xDC},         {Qt::Key_BraceRight, 0xDD}, {Qt::Key_QuoteDbl, 0xDE},
    {Qt::Key_Backtab, 0x09},     {Qt::Key_Enter, 0x0D},
}};

struct Tables {
    std::unordered_map<int, int> mainKeys;
    std::unordered_map<int, int> keypadKeys;
    // By virtual-key code; a virtual key of 0 marks a code Qt has no key for.
    std::array<KeyPair, 256> qtKeys{};
};

const Tables& KeyTables() {
    static const Tables tables = [] {
        Tables made;
        for (const KeyPair& pair : MakeKeyPairs()) {
            (pair.keypad ? made.keypadKeys : made.mainKeys).emplace(pair.qtKey, pair.virtualKey);
            made.qtKeys[pair.virtualKey] = pair;
        }
        for (const OtherName& name : OtherNames) {
            made.mainKeys.emplace(name.qtKey, name.virtualKey);
        }
        return made;
    }();
    return tables;
}

}  // namespace

namespace KeyMap {

int VirtualKeyFromQtKey(int qtKey, bool keypad) {
    const Tables& tables = KeyTables();
    if (keypad) {
        // Only digits and operators differ; the keypad's Enter and its
        // navigation keys are the main ones.
        if (const auto found = tables.keypadKeys.find(qtKey); found != tables.keypadKeys.end()) {
            return found->second;
        }
    }
    const auto found = tables.mainKeys.find(qtKey);
    return found == tables.mainKeys.end() ? 0 : found->second;
}

TShortCut ShortCutFromKeyEvent(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::MetaModifier) {
        return 0;
    }
    const int virtualKey = VirtualKeyFromQtKey(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (virtualKey == 0) {
        return 0;
    }
    TShortCut shortCut = static_cast<TShortCut>(virtualKey);
    if (modifiers & Qt::ShiftModifier) {
        shortCut |= scShift;
    }
    if (modifiers & Qt::ControlModifier) {
        shortCut |= scCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        shortCut |= scAlt;
    }
    return shortCut;
}

QKeySequence ShortCutToQt(TShortCut shortCut) {
    const KeyPair& pair = KeyTables().qtKeys[shortCut & 0xFF];
    if (pair.virtualKey == 0) {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shortCut & scShift);
    modifiers.setFlag(Qt::ControlModifier, shortCut & scCtrl);
    modifiers.setFlag(Qt::AltModifier, shortCut & scAlt);
    modifiers.setFlag(Qt::KeypadModifier, pair.keypad);
    return QKeySequence(QKeyCombination(modifiers, pair.qtKey));
}

}  // namespace KeyMap
