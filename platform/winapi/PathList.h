#pragma once
// Colon-separated folder lists of the environment (PATH, XDG_DATA_DIRS).

#include <string>
#include <string_view>
#include <vector>

namespace PathList {

// The absolute entries of `list`, in order. Empty and relative entries are
// dropped: they would name whatever lies in the current folder.
std::vector<std::string> AbsoluteEntries(std::string_view list);

}  // namespace PathList
