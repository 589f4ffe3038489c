/*
 * Translates between Qt keys and virtual-key codes through lookup tables built once from the rows
 * of VirtualKeys. A key press is looked up by its Qt key, then by its native key, and the modifier
 * flags are added to the code found. The way back takes the low byte of a shortcut as an index to
 * the row that names the Qt key.
 */
#include "platform/vcl/KeyMap.h"

#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <array>
#include <unordered_map>

namespace {

struct Tables {
    std::unordered_map<int, int> mainKeys;
    std::unordered_map<int, int> keypadKeys;
    std::unordered_map<unsigned, int> nativeKeys;
    // The row each code is written back from; nullptr for a code Qt has no key for.
    std::array<const TVirtualKey*, 256> written{};
};

const Tables& KeyTables() {
    static const Tables tables = [] {
        Tables made;
        for (const TVirtualKey& key : VirtualKeys::Rows()) {
            auto& read = key.Keypad ? made.keypadKeys : made.mainKeys;
            // emplace keeps the first code entered for a key, so the order of the rows decides
            // between rows that share one.
            read.emplace(key.QtKey, key.Code);
            for (const Qt::Key other : key.AlsoReadFrom) {
                read.emplace(other, key.Code);
            }
            if (key.NativeKey != 0) {
                made.nativeKeys.emplace(key.NativeKey, key.Code);
            }
            // Assignment lets the last row with a code win, unlike emplace above. The row's
            // address is kept, so the rows must live as long as the tables.
            made.written[key.Code] = &key;
        }
        return made;
    }();
    return tables;
}

// The code of a key Qt reports without one, by the platform's own name for it.
int VirtualKeyFromNativeKey(unsigned nativeKey) {
    const auto& nativeKeys = KeyTables().nativeKeys;
    const auto found = nativeKeys.find(nativeKey);
    return found == nativeKeys.end() ? 0 : found->second;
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
    // A keypad key without an entry of its own ends up here too.
    const auto found = tables.mainKeys.find(qtKey);
    return found == tables.mainKeys.end() ? 0 : found->second;
}

TShortCut ShortCutFromKeyEvent(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::MetaModifier) {
        return 0;
    }
    int virtualKey = VirtualKeyFromQtKey(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (virtualKey == 0) {
        virtualKey = VirtualKeyFromNativeKey(event.nativeVirtualKey());
    }
    if (virtualKey == 0) {
        return 0;
    }
    // The code fills the low byte and the flags are added above it: Ctrl+A is 0x41 with scCtrl
    // set.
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
    // The mask drops the modifier flags and keeps the index within the 256 entries.
    const TVirtualKey* key = KeyTables().written[shortCut & 0xFF];
    if (!key) {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shortCut & scShift);
    modifiers.setFlag(Qt::ControlModifier, shortCut & scCtrl);
    modifiers.setFlag(Qt::AltModifier, shortCut & scAlt);
    modifiers.setFlag(Qt::KeypadModifier, key->Keypad);
    return QKeySequence(QKeyCombination(modifiers, key->QtKey));
}

}  // namespace KeyMap
