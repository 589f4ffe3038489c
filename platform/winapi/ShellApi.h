#pragma once
// Starting a program or opening a document or folder, the Windows shell's
// way: never through a command interpreter, so a path is never interpreted.

#include "platform/winapi/Windows.h"

#include <string>
#include <vector>

constexpr HINSTANCE SE_ERR_PNF = 3;
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE ERROR_BAD_FORMAT = 11;

// `operation` "open" (any case), null or empty; `file`, `parameters` and
// `directory` are ANSI. An executable file runs with `parameters` split as a
// Windows command line, in `directory` (empty: the caller's); anything else
// is handed to `gio open` as one absolute path, and only without parameters:
// with them it is SE_ERR_NOASSOC, as the opener has nowhere to put them.
// `hwnd` and `showCmd` have nothing to act on here.
// Returns a value above SE_ERR_LAST once started, else the error.
HINSTANCE ShellExecuteA(HWND hwnd, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCmd);

// The same with the arguments already apart: each (ANSI) reaches the program
// as one argument, as it is.
HINSTANCE ShellExecuteArgv(HWND hwnd, const char* operation, const char* file,
                           const std::vector<std::string>& arguments, const char* directory,
                           int showCmd);

// What ShellExecuteArgv would refuse `file` for, with arguments or without,
// before it starts anything (SE_ERR_FNF, SE_ERR_NOASSOC, ...); a value above
// SE_ERR_LAST when it would go on to start it. The directory is not looked at.
HINSTANCE ShellExecuteCheck(const char* file, bool withArguments);
