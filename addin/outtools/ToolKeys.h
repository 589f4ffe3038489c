#pragma once
// Which tool a hotkey starts: each key belongs to the first tool in file
// order that shows it. The same rule holds at load and after every change.

#include "platform/vcl/ShortCut.h"

#include <vector>

namespace ToolKeys {

struct TToolKey {
    TShortCut Key;
    // The tool's place in file order.
    int Tool;

    bool operator==(const TToolKey&) const = default;
};

// Of the tools' keys in file order (0 for none), the keys in the file order
// of the tools that own them.
std::vector<TToolKey> Owners(const std::vector<TShortCut>& keys);

}  // namespace ToolKeys
