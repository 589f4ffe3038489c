#pragma once
// The code editor as experts see it: a buffer and a view on one editor
// page. They hold the page weakly: once its tab is gone they answer empty,
// and saving it raises.

#include "host/HostObject.h"
#include "platform/ota/Editors.h"

#include <QPointer>
#include <string>

class TEditorPage;
class TMainWindow;

class THostEditBuffer : public THostObject<IOTAEditBuffer> {
public:
    THostEditBuffer(IdeVersion version, TMainWindow* window, TEditorPage* page);

    std::string GetFileName() override;
    bool GetModified() override;
    bool Save() override;
    std::string GetLineText(int line) override;
    // Raises once the tab is gone.
    IPtr<IOTAEditWriter> CreateUndoableWriter() override;
    std::string GetText() override;

private:
    QPointer<TMainWindow> FWindow;
    QPointer<TEditorPage> FPage;
};

class THostEditView : public THostObject<IOTAEditView> {
public:
    THostEditView(IdeVersion version, TMainWindow* window, TEditorPage* page);

    IPtr<IOTAEditBuffer> GetBuffer() override;
    TOTAEditPos GetCursorPos() override;
    std::string GetSelectedText() override;
    void SetCursorPos(const TOTAEditPos& pos) override;
    TOTAEditPos GetBlockStart() override;
    TOTAEditPos GetBlockAfter() override;
    int CharPosToPos(const TOTAEditPos& pos) override;

private:
    QPointer<TMainWindow> FWindow;
    QPointer<TEditorPage> FPage;
};

namespace HostEditor {

// The buffer and the view of the window's file page; nil without one.
IPtr<IOTAEditBuffer> TopBuffer(IdeVersion version, TMainWindow* window);
IPtr<IOTAEditView> TopView(IdeVersion version, TMainWindow* window);

}  // namespace HostEditor
