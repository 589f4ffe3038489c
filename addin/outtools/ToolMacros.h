#pragma once
// The macros a tool's parameters and working folder may hold, named as the
// IDE's Tools menu names them: "$EDNAME", "$PATH($EDNAME)", "$$" for "$".

#include "addin/outtools/ToolEditor.h"

#include <string>
#include <string_view>
#include <vector>

// What the macros asked for besides their text.
struct TMacroUse {
    bool Save = false;
    bool SaveAll = false;
    bool Prompt = false;
};

namespace ToolMacros {

struct TMacro {
    // As it is inserted: a macro that takes a file name ends in "()".
    std::string Text;
    // ANSI, for the user's choice.
    const char* Meaning;
};

// In the order the user is offered them.
const std::vector<TMacro>& All();

// Those that make a folder, for the starting folder: the current file's
// folder ready made, the file macros and "$$". The editor's position, word
// and requests mean nothing there.
const std::vector<TMacro>& ForFolder();

// The text with its macros expanded, and what they asked for added to `use`.
// Raises an Exception whose message (ANSI) names the problem: an unknown
// macro, a "$" without a name, a file macro without "(" or without its ")".
std::string Expand(std::string_view text, const TEditorState& editor, TMacroUse& use);

}  // namespace ToolMacros
