#pragma once
// Icons a library carries among its resources (Resources.h), loaded as
// LoadIcon loads them: by the library's module instance and the name of the
// icon group.

#include "platform/winapi/Windows.h"

#include <string>

// The instance handle of the module whose resources are under ":/<module>"
// (ANSI, as the resource folder is spelt): the same handle for the same
// name, never 0.
HINSTANCE ModuleInstance(const std::string& module);

// The standard size (32 x 32) image of the icon group `name` of `instance`,
// the one with the most colours; names compare without regard to case.
// Shared, as a library's icons are on Windows: every call for the same icon
// gives the same handle, which nobody destroys. nullptr when there is none.
HICON LoadIcon(HINSTANCE instance, const char* name);
