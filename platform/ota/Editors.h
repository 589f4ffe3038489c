#pragma once
// The code editor as the add-in asks it: the buffer and the view on top, a
// buffer's file and state, a view's cursor and selection. Operations are in
// their slot order (0 to 2 are IInterface's). Texts and file names are ANSI;
// a column counts the bytes of its line, so a GBK character takes two.

#include "platform/ota/ToolsAPI.h"

#include <string>

// 1-based, as the editor's status line shows them.
struct TOTAEditPos {
    int Col = 0;
    int Line = 0;

    bool operator==(const TOTAEditPos&) const = default;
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
};

struct IOTAEditView : IInterface {
    static constexpr InterfaceId IID{"IOTAEditView", "{13D46083-F93E-4DFC-9F9D-1891AFBF969D}"};
    using Base = IInterface;

    virtual IPtr<IOTAEditBuffer> GetBuffer() = 0;  // slot 3
    virtual TOTAEditPos GetCursorPos() = 0;        // slot 4
    // slot 5: empty without a selection; lines end in CR LF.
    virtual std::string GetSelectedText() = 0;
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
