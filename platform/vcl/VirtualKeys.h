#pragma once
// The Windows virtual-key codes the class library knows, one row a code: its
// name in shortcut texts, the Qt key it is written as, whether it sits on the
// numeric keypad, the further Qt keys that read as it, and the X11 keysym
// that reads as it where Qt has no key for that keysym.

#include <Qt>
#include <string>
#include <vector>

struct TVirtualKey {
    int Code;
    // Empty for a code shortcut texts have no name for.
    std::string Name;
    Qt::Key QtKey;
    // The keypad's digits and operators have codes of their own.
    bool Keypad = false;
    // Read as this code but never written back. Qt reports the character a
    // key produced: Shift+1 arrives as "!" (these are a US layout's), Shift+Tab
    // as Backtab; the keypad's Enter has a Qt key of its own.
    std::vector<Qt::Key> AlsoReadFrom = {};
    // Ctrl+Pause arrives on X11 as the keysym Break, a key Qt does not know;
    // 0 for none.
    unsigned NativeKey = 0;
};

namespace VirtualKeys {

// Every row, in code order; built once.
const std::vector<TVirtualKey>& Rows();

}  // namespace VirtualKeys
