#include "addin/outtools/ToolKeys.h"

#include <unordered_set>

namespace ToolKeys {

std::vector<TToolKey> Owners(const std::vector<TExternalTool>& tools) {
    std::vector<TToolKey> owners;
    std::unordered_set<TShortCut> taken;
    for (int i = 0; i < static_cast<int>(tools.size()); ++i) {
        const TShortCut key = tools[i].Key();
        if (key != 0 && taken.insert(key).second) {
            owners.push_back({key, i});
        }
    }
    return owners;
}

}  // namespace ToolKeys
