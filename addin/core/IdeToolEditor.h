#pragma once
// The IDE's editor as the external tools' macros ask it: through the
// editor services and the module services of the host, asked each time. A
// host that offers no editor has no file open.

#include "addin/outtools/ToolEditor.h"

class TIdeToolEditor final : public TToolEditor {
public:
    TEditorState State() override;
    bool SaveActive() override;
    bool SaveAll() override;
    std::unique_ptr<TToolTarget> Target() override;
    // The selection alone: null without one.
    std::unique_ptr<TToolTarget> SelectionTarget();
    bool ShowSource(const std::string& fileName, int line, int column) override;

private:
    std::unique_ptr<TToolTarget> NewTarget(bool wholeWithoutSelection);
};
