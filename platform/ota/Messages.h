#pragma once
// The IDE's Messages view as add-ins write to it: tool messages, each with
// the file and the place it names, in groups that add-ins make, one per run
// of a tool. Operations are in their slot order (0 to 2 are IInterface's).
// Texts and file names are ANSI.

#include "platform/ota/ToolsAPI.h"

#include <functional>
#include <string>

// What ends the process whose lines a group holds.
using TMessageStopProc = std::function<void()>;

struct IOTAMessageGroup : IInterface {
    static constexpr InterfaceId IID{"IOTAMessageGroup", "{C7D24B17-5BB2-475F-AAF6-1F85F4F01660}"};
    using Base = IInterface;

    virtual std::string GetGroupName() = 0;  // slot 3
    // slot 4: while set, the view's context menu offers 停止 on the group's
    // lines and calls it; an empty one (a tool that ended) offers none.
    virtual void SetStopProc(const TMessageStopProc& stop) = 0;
};

struct IOTAMessageServices : IInterface {
    static constexpr InterfaceId IID{"IOTAMessageServices",
                                     "{E302453C-FB69-4F33-80A4-303B2FBD7EF6}"};
    using Base = IInterface;

    // slot 3: a new group at the end of the view; its lines follow its title.
    virtual IPtr<IOTAMessageGroup> AddMessageGroup(const std::string& groupName) = 0;
    // slot 4: a heading line; `group` nil: the view's own lines.
    virtual void AddTitleMessage(const std::string& messageStr, IOTAMessageGroup* group) = 0;
    // slot 5: a line "prefix message"; with a file name and a line (1-based;
    // column 0: none) a double-click or Enter opens the file there. A
    // relative name is taken against the host's current folder.
    virtual void AddToolMessage(const std::string& fileName, const std::string& messageStr,
                                const std::string& prefixStr, int lineNumber, int columnNumber,
                                IOTAMessageGroup* group) = 0;
    // slot 6: the group's lines; nil: every line of the view.
    virtual void ClearToolMessages(IOTAMessageGroup* group) = 0;
    // slot 7: shows the view with the group's last line in sight; nil: the end.
    virtual void ShowMessageView(IOTAMessageGroup* group) = 0;
};

struct IOTAActionServices : IInterface {
    static constexpr InterfaceId IID{"IOTAActionServices",
                                     "{8195C809-46E9-4C99-B42C-1567DBBFF334}"};
    using Base = IInterface;

    // slot 3: opens the file in the editor, or shows its tab when it is
    // open; false when it cannot be read.
    virtual bool OpenFile(const std::string& fileName) = 0;
};
