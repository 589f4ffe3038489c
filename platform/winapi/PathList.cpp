/*
 * Peels entries off the front of a shrinking view and copies out those it keeps.
 */
#include "platform/winapi/PathList.h"

namespace PathList {

std::vector<std::string> AbsoluteEntries(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // Without a colon the rest is the last entry, which empties the view and ends the loop.
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        if (!entry.empty() && entry.front() == '/') {
            entries.emplace_back(entry);
        }
    }
    return entries;
}

}  // namespace PathList
