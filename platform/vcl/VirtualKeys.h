#pragma once
// The Windows virtual-key codes the class library knows, one row a code: its
// name in shortcut texts, the Qt key it is written as, whether it sits on the
// numeric keypad, and the further Qt keys that read as it.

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
};

namespace VirtualKeys {

// Every row, in code order; built once.
const std::vector<TVirtualKey>& Rows();

}  // namespace VirtualKeys
