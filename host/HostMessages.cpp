/*
 * Connects the message services experts call with the window's message view. Each added line goes
 * into the view's model under its group's state, and LineArrived then tells the view. In the other
 * direction, the view's FollowRequested signal reaches Follow, which opens the file and places the
 * cursor through the same view interface that experts use.
 */
#include "host/HostMessages.h"

#include "host/HostEditor.h"
#include "host/MainWindow.h"
#include "host/MessageView.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <utility>

namespace {

// A group another object made is none of the view's: its lines are the view's own.
const TMessageModel::TGroup& StateOf(IOTAMessageGroup* group) {
    // Static because the function returns a reference, which must outlive the call. A nil group
    // ends here too, as the cast of a null pointer gives null.
    static const TMessageModel::TGroup none;
    const auto* own = dynamic_cast<THostMessageGroup*>(group);
    return own ? own->State() : none;
}

}  // namespace

THostMessageGroup::THostMessageGroup(IdeVersion version, std::string name)
    : THostObject<IOTAMessageGroup>(version),
      FState(std::make_shared<TMessageGroupState>(TMessageGroupState{std::move(name), {}})) {}

std::string THostMessageGroup::GetGroupName() {
    return FState->Name;
}

void THostMessageGroup::SetStopProc(const TMessageStopProc& stop) {
    // Written into the shared state, so whoever holds that state sees the new procedure as well.
    FState->Stop = stop;
}

THostMessages::THostMessages(IdeVersion version, TMainWindow& window)
    : FVersion(version), FWindow(window) {
    // The view is the connection's context, so Qt drops the connection when the view goes. The
    // lambda also captures `this`, which Qt does not watch, and so the destructor has to
    // disconnect.
    FFollow = QObject::connect(&View(), &TMessageView::FollowRequested, &View(),
                               [this](const QString& path, int line, int column) {
                                   // The signal gives line and then column; TOTAEditPos takes them
                                   // the other way round.
                                   Follow(path, TOTAEditPos{column, line});
                               });
}

THostMessages::~THostMessages() {
    QObject::disconnect(FFollow);
}

TMessageView& THostMessages::View() const {
    return *FWindow.MessageView();
}

IPtr<IOTAMessageGroup> THostMessages::AddMessageGroup(const std::string& groupName) {
    return IPtr<IOTAMessageGroup>(new THostMessageGroup(FVersion, groupName));
}

void THostMessages::AddTitleMessage(const std::string& messageStr, IOTAMessageGroup* group) {
    View().Model().AddTitle(messageStr, StateOf(group));
    View().LineArrived();
}

void THostMessages::AddToolMessage(const std::string& fileName, const std::string& messageStr,
                                   const std::string& prefixStr, int lineNumber, int columnNumber,
                                   IOTAMessageGroup* group) {
    View().Model().AddTool(fileName, messageStr, prefixStr, lineNumber, columnNumber,
                           StateOf(group));
    View().LineArrived();
}

void THostMessages::ClearToolMessages(IOTAMessageGroup* group) {
    const TMessageModel::TGroup& state = StateOf(group);
    // A group the host did not make has no lines.
    if (group && !state) {
        return;
    }
    View().Model().Clear(state.get());
}

void THostMessages::ShowMessageView(IOTAMessageGroup* group) {
    // A foreign group is treated like nil here and shows the last of the view's own lines.
    View().ShowRow(View().Model().LastRow(StateOf(group).get()));
}

bool THostMessages::OpenFile(const std::string& fileName) {
    try {
        FWindow.OpenFile(FromAnsi(fileName));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void THostMessages::Follow(const QString& path, const TOTAEditPos& place) {
    // A message may name a file that has since gone or a path that is a folder. Either gets a note
    // in the status bar, and the editor stays as it is.
    if (!QFileInfo(path).isFile()) {
        FWindow.statusBar()->showMessage(path + QStringLiteral(" was not found"));
        return;
    }
    GuardedCall([&] {
        FWindow.OpenFile(path);
        // The view is asked for after OpenFile, so that it belongs to the page now in front. Focus
        // comes last, so typing goes on in the editor.
        if (const IPtr<IOTAEditView> view = HostEditor::TopView(FVersion, &FWindow)) {
            view->SetCursorPos(place);
        }
        FWindow.Editor()->setFocus();
    });
}
