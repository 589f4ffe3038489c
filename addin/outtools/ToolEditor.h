#pragma once
// The active editor as a tool's macros see it, and what a tool may ask of
// it before it starts: to save the active file or all of them.

#include <memory>
#include <string>
#include <string_view>

struct TEditorState {
    // False when no file is open: every macro that reads the editor is empty.
    bool Open = false;
    // ANSI, the full path.
    std::string FileName;
    // 1-based; the column counts the line's bytes.
    int Row = 0;
    int Col = 0;
    // The selection where it lies within one line, else the word at the cursor.
    std::string Token;

    // The word at the 1-based byte column `col` of `line`, or the one that
    // ends just before it: ASCII letters, digits, "_" and GBK characters
    // other than its punctuation and symbols.
    static std::string WordAt(std::string_view line, int col);
    // The token a tool gets for that line, cursor and selection.
    static std::string TokenOf(std::string_view line, int col, std::string_view selection);
};

// The text a tool reads on its input and may write over: the selection as
// it was when the tool started, or the whole file without one.
class TToolTarget {
public:
    virtual ~TToolTarget() = default;
    // ANSI; lines end in CR LF.
    virtual const std::string& Text() const = 0;
    // Writes `text` (ANSI) in its place as one undo step. False, and
    // nothing written, when that text changed meanwhile or its editor closed.
    virtual bool Replace(const std::string& text) = 0;
};

class TToolEditor {
public:
    virtual TEditorState State() = 0;
    // False when the file was not saved because the user declined; raises
    // when writing failed.
    virtual bool SaveActive() = 0;
    virtual bool SaveAll() = 0;
    // Null when no file is open.
    virtual std::unique_ptr<TToolTarget> Target() = 0;
    // Opens the file (ANSI, full) at a 1-based line and byte column (0:
    // the line's start); false when it cannot be opened.
    virtual bool ShowSource(const std::string& fileName, int line, int column) = 0;

protected:
    ~TToolEditor() = default;
};
