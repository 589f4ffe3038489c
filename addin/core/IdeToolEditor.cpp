/*
 * Answers the tools' questions about the editor and writes their results back. A query walks from
 * the host's services to the top view and its buffer, and a null on the way ends it with an empty
 * state, a null target or nothing to save. NewTarget takes a snapshot of the selection or the
 * whole text with its offsets. The target it returns checks that snapshot against the buffer when
 * Replace is called, since the user may have typed while a tool ran.
 */
#include "addin/core/IdeToolEditor.h"

#include "addin/ide/IdeServices.h"
#include "platform/ota/Editors.h"
#include "platform/ota/Messages.h"
#include "platform/ota/Modules.h"

#include <algorithm>

TEditorState TIdeToolEditor::State() {
    TEditorState state;
    const IPtr<IOTAEditorServices> editors = IdeServices::Find<IOTAEditorServices>();
    const IPtr<IOTAEditView> view = editors ? editors->GetTopView() : IPtr<IOTAEditView>();
    const IPtr<IOTAEditBuffer> buffer = view ? view->GetBuffer() : IPtr<IOTAEditBuffer>();
    if (!buffer) {
        return state;
    }
    const TOTAEditPos cursor = view->GetCursorPos();
    state.Open = true;
    state.FileName = buffer->GetFileName();
    state.Row = cursor.Line;
    state.Col = cursor.Col;
    state.Token = TEditorState::TokenOf(buffer->GetLineText(cursor.Line), cursor.Col,
                                        view->GetSelectedText());
    return state;
}

bool TIdeToolEditor::SaveActive() {
    const IPtr<IOTAEditorServices> editors = IdeServices::Find<IOTAEditorServices>();
    const IPtr<IOTAEditBuffer> buffer = editors ? editors->GetTopBuffer() : IPtr<IOTAEditBuffer>();
    // No editor and an unmodified buffer both count as success, so false means only that a needed
    // save failed.
    return !buffer || !buffer->GetModified() || buffer->Save();
}

bool TIdeToolEditor::SaveAll() {
    const IPtr<IOTAModuleServices> modules = IdeServices::Find<IOTAModuleServices>();
    return !modules || modules->SaveAll();
}

namespace {

// The place is kept as positions in the buffer's text; the text there is
// compared again before it is replaced.
class TIdeToolTarget final : public TToolTarget {
public:
    TIdeToolTarget(IPtr<IOTAEditBuffer> buffer, int start, int after, std::string text)
        : FBuffer(std::move(buffer)), FStart(start), FAfter(after), FText(std::move(text)) {}

    const std::string& Text() const override { return FText; }

    bool Replace(const std::string& text) override {
        // The length test comes first: the start is not behind the end, so compare then cannot
        // start beyond the text and throw. Typing in front of the place shifts the text and
        // normally makes this fail; edits behind it do no harm.
        const std::string now = FBuffer->GetText();
        if (FBuffer->GetFileName().empty() || now.size() < static_cast<std::size_t>(FAfter) ||
            now.compare(static_cast<std::size_t>(FStart), FText.size(), FText) != 0) {
            return false;
        }
        const IPtr<IOTAEditWriter> writer = FBuffer->CreateUndoableWriter();
        // The writer moves forward only: keep everything up to the start, skip the old text, then
        // insert the new.
        writer->CopyTo(FStart);
        writer->DeleteTo(FAfter);
        writer->Insert(text);
        return true;
    }

private:
    IPtr<IOTAEditBuffer> FBuffer;
    int FStart;
    int FAfter;
    std::string FText;
};

}  // namespace

std::unique_ptr<TToolTarget> TIdeToolEditor::Target() {
    return NewTarget(true);
}

std::unique_ptr<TToolTarget> TIdeToolEditor::SelectionTarget() {
    return NewTarget(false);
}

std::unique_ptr<TToolTarget> TIdeToolEditor::NewTarget(bool wholeWithoutSelection) {
    const IPtr<IOTAEditorServices> editors = IdeServices::Find<IOTAEditorServices>();
    const IPtr<IOTAEditView> view = editors ? editors->GetTopView() : IPtr<IOTAEditView>();
    const IPtr<IOTAEditBuffer> buffer = view ? view->GetBuffer() : IPtr<IOTAEditBuffer>();
    if (!buffer) {
        return nullptr;
    }
    std::string text = buffer->GetText();
    int start = view->CharPosToPos(view->GetBlockStart());
    int after = view->CharPosToPos(view->GetBlockAfter());
    // Equal offsets mean that nothing is selected. With offsets 10 and 14 the target holds the
    // four characters from 10 on.
    if (start == after) {
        if (!wholeWithoutSelection) {
            return nullptr;
        }
        start = 0;
        after = static_cast<int>(text.size());
    } else {
        text =
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(after - start));
    }
    return std::make_unique<TIdeToolTarget>(buffer, start, after, std::move(text));
}

bool TIdeToolEditor::ShowSource(const std::string& fileName, int line, int column) {
    const IPtr<IOTAActionServices> actions = IdeServices::Find<IOTAActionServices>();
    if (!actions || !actions->OpenFile(fileName)) {
        return false;
    }
    const IPtr<IOTAEditorServices> editors = IdeServices::Find<IOTAEditorServices>();
    const IPtr<IOTAEditView> view = editors ? editors->GetTopView() : IPtr<IOTAEditView>();
    if (view) {
        // Columns count from 1, so a tool message without a column (0) lands on the first one. A
        // missing view still returns true, as the file is open.
        view->SetCursorPos({std::max(column, 1), line});
    }
    return true;
}
