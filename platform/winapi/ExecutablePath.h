#pragma once
// Finding a program by name the way a launcher does: through PATH.

#include <string>
#include <string_view>

namespace ExecutablePath {

// The first regular, executable file called `name` in the absolute folders
// of PATH (default /usr/local/bin:/usr/bin:/bin); empty when there is none.
// `name` is a bare file name.
std::string Find(std::string_view name);

}  // namespace ExecutablePath
