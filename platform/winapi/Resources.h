#pragma once
// Resources a library carries (the project template, icons), found by name
// and type without regard to case as the Windows resource functions find
// them. Each library keeps its resources under its own Qt resource folder,
// ":/<module>/<TYPE>/<NAME>", added with ls_add_resources() in CMake.

#include <QByteArray>
#include <optional>
#include <string>

namespace Resources {

// `module`, `name` and `type` are ANSI; nothing when there is no such resource.
std::optional<QByteArray> Find(const std::string& module, const std::string& name,
                               const std::string& type);

}  // namespace Resources
