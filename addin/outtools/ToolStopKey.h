#pragma once
// Ctrl+Break stops the running tools: a keyboard binding of its own, which
// the runs register while a tool runs and remove when the last one ended,
// so the host's keymap is as it was whenever nothing runs. Ctrl+Pause is
// taken too, where the system reports that key by its own name.

#include "addin/ide/BuildProfile.h"
#include "platform/ota/ToolsAPI.h"

#include <functional>

namespace ToolStopKey {

constexpr TShortCut kCtrlBreak = scCtrl | 0x03;
constexpr TShortCut kCtrlPause = scCtrl | 0x13;

// Registers a binding whose keys call `stop`; gives its index for Remove,
// -1 when the host has no keyboard services.
int Register(std::function<void()> stop);
void Remove(int bindingIndex);

}  // namespace ToolStopKey
