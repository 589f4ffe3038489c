#pragma once
// A tool's output stream cut into lines for the Messages view: each line
// ANSI (UTF-8 where its bytes are UTF-8, GBK otherwise), control characters
// shown as "?", a line too long for a view cut with a note of what was
// left out, and what a compiler or make says in it read, its file taken
// against the folder the tool ran in.

#include "addin/outtools/CompilerMessage.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct TToolLine {
    std::string Text;  // ANSI
    TCompilerMessage::TKind Kind = TCompilerMessage::TKind::None;
    std::string File;  // ANSI; empty: none
    int Line = 0;
    int Column = 0;

    bool IsErrorWithPlace() const {
        return Kind == TCompilerMessage::TKind::Error && !File.empty() && Line > 0;
    }
};

class TToolOutputLines {
public:
    using TSink = std::function<void(TToolLine&& line)>;

    // `folder` (ANSI, may be empty: the host's) is where relative file
    // names are taken from.
    TToolOutputLines(std::string folder, TSink sink);

    // Bytes as they were read; whole lines go to the sink.
    void Add(std::string_view bytes);
    // The stream ended: a last line without a break goes too.
    void Finish();

    // ANSI for bytes a tool wrote: UTF-8 where they are well-formed UTF-8,
    // else taken as GBK, as they are.
    static std::string AsAnsi(std::string_view bytes);

    // The longest line a view shows; the rest of it is counted, not kept.
    static constexpr std::size_t kMaxLineBytes = 4096;

private:
    void Emit(std::string_view bytes);

    std::string FFolder;
    TSink FSink;
    std::string FPartial;
    // Bytes of the current line beyond the longest kept.
    std::size_t FCut = 0;
};
