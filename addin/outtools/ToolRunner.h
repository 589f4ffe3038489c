#pragma once
// Starts an external tool the way its user configured it, from its menu
// entry, its hotkey or the manager alike.

#include "platform/winapi/Windows.h"

class TToolEditor;
struct TExternalTool;

namespace ToolRunner {

// A tool without parameters and folder starts as it always did: the shell
// opens its file. Otherwise the macros are expanded against `editor` (null:
// no file is open), the files they name are saved first, the parameters are
// shown for a change where they ask for it, and the program gets them as its
// arguments in its folder. Raises an Exception naming the tool and the
// problem, and then nothing starts; also when the system does not start the
// file, such as one that is no program given parameters. How the program
// fares once started is not examined.
void Start(const TExternalTool& tool, TToolEditor* editor, HWND owner);

}  // namespace ToolRunner
