#pragma once
// The code editor as the add-in asks it: the buffer and the view on top, a
// buffer's file and state, a view's cursor and selection. Operations are in
// their slot order (0 to 2 are IInterface's). Texts and file names are ANSI;
// a column counts the bytes of its line, so a GBK character takes two. A
// position counts the bytes before a place, each line break as CR LF.

#include "platform/ota/ToolsAPI.h"

#include <string>

// 1-based, as the editor's status line shows them.
struct TOTAEditPos {
    int Col = 0;
    int Line = 0;

    bool operator==(const TOTAEditPos&) const = default;
};

// Rewrites a buffer from its start to its end: text up to a position is
// copied or deleted, text is inserted at the writer's place. Positions only
// go forward, and name places in the text as it was when the writer was
// made. The buffer changes when the writer is released, as one undo step;
// what was neither copied nor deleted by then stays.
struct IOTAEditWriter : IInterface {
    static constexpr InterfaceId IID{"IOTAEditWriter", "{555CA383-C9E5-4F86-A810-B28273851898}"};
    using Base = IInterface;

    virtual void CopyTo(int pos) = 0;                  // slot 3
    virtual void DeleteTo(int pos) = 0;                // slot 4
    virtual void Insert(const std::string& text) = 0;  // slot 5: CR LF or LF end lines
    virtual int GetCurrentPos() = 0;                   // slot 6
};

struct IOTAEditBuffer : IInterface {
    static constexpr InterfaceId IID{"IOTAEditBuffer", "{0FFFA7CC-5AA2-4F5A-B7C1-101F734E8F54}"};
    using Base = IInterface;

    virtual std::string GetFileName() = 0;  // slot 3: full path
    // slot 4: changed since it was last read or saved.
    virtual bool GetModified() = 0;
    // slot 5: writes the text to its file; a buffer without a file asks for
    // one first. False when the user declined; raises when writing fails.
    virtual bool Save() = 0;
    // slot 6: the text of a line, 1-based, without its line break; empty
    // past the last line.
    virtual std::string GetLineText(int line) = 0;
    // slot 7: a writer whose changes become one undo step when it is
    // released; see IOTAEditWriter.
    virtual IPtr<IOTAEditWriter> CreateUndoableWriter() = 0;
    // slot 8: the whole text; lines end in CR LF.
    virtual std::string GetText() = 0;
};

struct IOTAEditView : IInterface {
    static constexpr InterfaceId IID{"IOTAEditView", "{13D46083-F93E-4DFC-9F9D-1891AFBF969D}"};
    using Base = IInterface;

    virtual IPtr<IOTAEditBuffer> GetBuffer() = 0;  // slot 3
    virtual TOTAEditPos GetCursorPos() = 0;        // slot 4
    // slot 5: empty without a selection; lines end in CR LF.
    virtual std::string GetSelectedText() = 0;
    // slot 6: moves the cursor there and brings it into sight; a line past
    // the end is the last line, a column past its end the line's end.
    virtual void SetCursorPos(const TOTAEditPos& pos) = 0;
    // slots 7 and 8: where the selection starts and where it ends (the
    // place after its last character); both the cursor without one.
    virtual TOTAEditPos GetBlockStart() = 0;
    virtual TOTAEditPos GetBlockAfter() = 0;
    // slot 9: the position of a place, for the buffer's writer.
    virtual int CharPosToPos(const TOTAEditPos& pos) = 0;
};

struct IOTAEditorServices : IInterface {
    static constexpr InterfaceId IID{"IOTAEditorServices",
                                     "{4B2677A1-D22C-444F-96D3-65C2493C511A}"};
    using Base = IInterface;

    // slot 3: the buffer of the active editor; nil when no file is open.
    virtual IPtr<IOTAEditBuffer> GetTopBuffer() = 0;
    // slot 4: the active editor's view; nil when no file is open.
    virtual IPtr<IOTAEditView> GetTopView() = 0;
};
