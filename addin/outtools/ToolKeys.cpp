/*
 * Keeps the first tool for each nonzero key, so keys 5, 0, 5, 7 give 5 to tool 0 and 7 to tool 3.
 */
#include "addin/outtools/ToolKeys.h"

#include <unordered_set>

namespace ToolKeys {

std::vector<TToolKey> Owners(const std::vector<TShortCut>& keys) {
    std::vector<TToolKey> owners;
    std::unordered_set<TShortCut> taken;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        const TShortCut key = keys[i];
        if (key != 0 && taken.insert(key).second) {
            owners.push_back({key, i});
        }
    }
    return owners;
}

}  // namespace ToolKeys
