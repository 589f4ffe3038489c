#pragma once
// A tool's output stream cut into lines for the Messages view. Cutting is
// cheap and done as the bytes come; the rest only for the lines a view
// keeps: each line ANSI (UTF-8 where its bytes are UTF-8, GBK otherwise),
// control characters shown as "?", a line too long for a view cut with a
// note of what was left out, and what a compiler or make says in it read,
// its file taken against the folder the tool ran in.

#include "addin/outtools/CompilerMessage.h"
#include "addin/outtools/ToolLineRing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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

// Bytes as they are read into lines as they were written, without their
// break; a line longer than kMaxLineBytes keeps its start, and how many
// bytes it had beyond goes with it.
class TLineSplitter {
public:
    static constexpr std::size_t kMaxLineBytes = TToolLineRing::kMaxLineBytes;

    // `line(std::string_view bytes, std::size_t cut)` for each whole line.
    template <class F>
    void Add(std::string_view bytes, F&& line) {
        while (!bytes.empty()) {
            const void* found = std::memchr(bytes.data(), '\n', bytes.size());
            const std::size_t end =
                found ? static_cast<const char*>(found) - bytes.data() : bytes.size();
            const std::string_view piece = bytes.substr(0, end);
            if (FPartial.empty() && FCut == 0 && found && piece.size() <= kMaxLineBytes) {
                line(piece, std::size_t{0});
            } else {
                const std::size_t room = kMaxLineBytes - std::min(FPartial.size(), kMaxLineBytes);
                FPartial.append(piece.substr(0, room));
                FCut += piece.size() - std::min(piece.size(), room);
                if (found) {
                    line(std::string_view(FPartial), std::exchange(FCut, 0));
                    FPartial.clear();
                }
            }
            if (!found) {
                return;
            }
            bytes.remove_prefix(end + 1);
        }
    }

    // A line begun in an earlier read waits for its end.
    bool Pending() const { return !FPartial.empty() || FCut != 0; }

    // The stream ended: a last line without a break goes too.
    template <class F>
    void Finish(F&& line) {
        if (!FPartial.empty() || FCut != 0) {
            line(std::string_view(FPartial), std::exchange(FCut, 0));
            FPartial.clear();
        }
    }

private:
    std::string FPartial;
    std::size_t FCut = 0;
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

    // One line as the view shows it: `bytes` without its break, `cut`
    // bytes of it left out. `folder` ends in "/" or is empty.
    static TToolLine Decode(std::string_view bytes, std::size_t cut, const std::string& folder);
    // The same into `line`, whose strings keep their memory.
    static void DecodeInto(std::string_view bytes, std::size_t cut, const std::string& folder,
                           TToolLine& line);
    // Whether a line may be an error at all, before it is decoded: every
    // form of one has "rror" or "atal" in it.
    static bool MayBeError(std::string_view bytes);

    // ANSI for bytes a tool wrote: UTF-8 where they are well-formed UTF-8,
    // else taken as GBK, as they are.
    static std::string AsAnsi(std::string_view bytes);
    // "/folder/" for a folder, "" for none.
    static std::string FolderPrefix(std::string folder);

    static constexpr std::size_t kMaxLineBytes = TLineSplitter::kMaxLineBytes;

private:
    std::string FFolder;
    TSink FSink;
    TLineSplitter FSplitter;
};
