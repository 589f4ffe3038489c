#pragma once
// MessageBoxA over QMessageBox, with Windows' button sets, labels and keys:
// Enter presses the focused button (MB_DEFBUTTONn at first), a button's letter
// chooses it, Esc and the close button answer Cancel or a lone OK and do
// nothing where there is neither. Any text fits the screen (FittedMessageBox).
// Tests replace the box with a recorder, so no test waits on a click.

#include "platform/winapi/Windows.h"

#include <functional>
#include <string>

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace MessageBox {

using Hook =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// Returns the hook that was in place.
Hook SetHook(Hook hook);

}  // namespace MessageBox
