#pragma once
// What a line of a compiler's or make's output says: its kind, and the file
// and place it names. The forms read are Free Pascal's and Delphi's
// ("file.pas(12,5) Error: …", "file.pas(12) Fatal: …", "Error: E2003 …"),
// GCC's and Clang's ("file:12:5: error: …", warning, note, "fatal error")
// and make's ("make: *** [target] Error 2", "make[1]: *** [Makefile:7: all]
// Error 1"). Anything else is plain output.

#include <string_view>

struct TCompilerMessage {
    enum class TKind { None, Error, Warning, Note };

    TKind Kind = TKind::None;
    // A view into the line; empty when the line names no file.
    std::string_view File;
    int Line = 0;    // 1-based; 0: none
    int Column = 0;  // 1-based; 0: none

    // An error that names a place to go to.
    bool IsErrorWithPlace() const { return Kind == TKind::Error && !File.empty() && Line > 0; }

    static TCompilerMessage Parse(std::string_view line);

    bool operator==(const TCompilerMessage&) const = default;
};
