#include "addin/core/IdeToolEditor.h"

#include "addin/ide/IdeServices.h"
#include "platform/ota/Editors.h"
#include "platform/ota/Modules.h"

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
    return !buffer || !buffer->GetModified() || buffer->Save();
}

bool TIdeToolEditor::SaveAll() {
    const IPtr<IOTAModuleServices> modules = IdeServices::Find<IOTAModuleServices>();
    return !modules || modules->SaveAll();
}
