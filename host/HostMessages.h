#pragma once
// The Messages view and the editor's files as experts reach them: groups of
// lines, headings and tool lines, showing the view, opening a file. A line
// that names a file and a line leads there, the cursor put as an expert
// would put it.

#include "host/HostObject.h"
#include "host/MessageModel.h"
#include "platform/ota/Editors.h"
#include "platform/ota/Messages.h"

#include <QMetaObject>
#include <string>

class QString;
class TMainWindow;
class TMessageView;

// Owns its state, and with it the expert's stop procedure: the view's lines
// hold it weakly, so it goes when the expert releases the group.
class THostMessageGroup : public THostObject<IOTAMessageGroup> {
public:
    THostMessageGroup(IdeVersion version, std::string name);

    std::string GetGroupName() override;
    void SetStopProc(const TMessageStopProc& stop) override;

    const TMessageModel::TGroup& State() const { return FState; }

private:
    TMessageModel::TGroup FState;
};

class THostMessages {
public:
    THostMessages(IdeVersion version, TMainWindow& window);
    ~THostMessages();
    THostMessages(const THostMessages&) = delete;
    THostMessages& operator=(const THostMessages&) = delete;

    IPtr<IOTAMessageGroup> AddMessageGroup(const std::string& groupName);
    void AddTitleMessage(const std::string& messageStr, IOTAMessageGroup* group);
    void AddToolMessage(const std::string& fileName, const std::string& messageStr,
                        const std::string& prefixStr, int lineNumber, int columnNumber,
                        IOTAMessageGroup* group);
    void ClearToolMessages(IOTAMessageGroup* group);
    void ShowMessageView(IOTAMessageGroup* group);
    // False when the file cannot be read.
    bool OpenFile(const std::string& fileName);

private:
    TMessageView& View() const;
    // Opens the file with the cursor at the place; a file that is not there
    // is only reported in the status bar.
    void Follow(const QString& path, const TOTAEditPos& place);

    IdeVersion FVersion;
    TMainWindow& FWindow;
    QMetaObject::Connection FFollow;
};
