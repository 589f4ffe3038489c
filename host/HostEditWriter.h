#pragma once
// The editor's undoable writer: collects what is copied, deleted and
// inserted, and changes the page when the last reference goes, as one
// undo step. A page closed meanwhile is left alone.

#include "host/HostObject.h"
#include "platform/ota/Editors.h"

#include <QPointer>
#include <string>
#include <vector>

class TEditorPage;

class THostEditWriter : public THostObject<IOTAEditWriter> {
public:
    THostEditWriter(IdeVersion version, TEditorPage* page);
    ~THostEditWriter();

    // Raise for a position behind the writer's; DeleteTo also for text
    // with characters GBK lacks, which the expert never saw as they are.
    void CopyTo(int pos) override;
    void DeleteTo(int pos) override;
    void Insert(const std::string& text) override;
    int GetCurrentPos() override { return FPos; }

private:
    struct Change {
        int From;  // linear positions in the text as it was
        int To;
        std::string Text;
    };

    void MoveTo(int pos);
    void RefuseWhatAnsiCannotHold(int from, int to) const;
    void Apply();

    QPointer<TEditorPage> FPage;
    int FPos = 0;
    std::vector<Change> FChanges;
};
