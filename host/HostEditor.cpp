#include "host/HostEditor.h"

#include "host/EditorPage.h"
#include "host/MainWindow.h"
#include "platform/rtl/SysUtils.h"

THostEditBuffer::THostEditBuffer(IdeVersion version, TMainWindow* window, TEditorPage* page)
    : THostObject<IOTAEditBuffer>(version), FWindow(window), FPage(page) {}

std::string THostEditBuffer::GetFileName() {
    return FPage ? FPage->FileName() : std::string();
}

bool THostEditBuffer::GetModified() {
    return FPage && !FPage->Saved();
}

bool THostEditBuffer::Save() {
    if (!FPage || !FWindow) {
        throw Exception("The editor of this buffer is closed; there is nothing to save.");
    }
    return FWindow->SavePage(FPage);
}

std::string THostEditBuffer::GetLineText(int line) {
    return FPage ? FPage->LineText(line) : std::string();
}

THostEditView::THostEditView(IdeVersion version, TMainWindow* window, TEditorPage* page)
    : THostObject<IOTAEditView>(version), FWindow(window), FPage(page) {}

IPtr<IOTAEditBuffer> THostEditView::GetBuffer() {
    return IPtr<IOTAEditBuffer>(new THostEditBuffer(Version(), FWindow, FPage));
}

TOTAEditPos THostEditView::GetCursorPos() {
    if (!FPage) {
        return {};
    }
    return {FPage->CursorColumn(), FPage->CursorLine()};
}

std::string THostEditView::GetSelectedText() {
    return FPage ? FPage->SelectedText() : std::string();
}

namespace HostEditor {

IPtr<IOTAEditBuffer> TopBuffer(IdeVersion version, TMainWindow* window) {
    TEditorPage* page = window->FilePage();
    return page ? IPtr<IOTAEditBuffer>(new THostEditBuffer(version, window, page))
                : IPtr<IOTAEditBuffer>();
}

IPtr<IOTAEditView> TopView(IdeVersion version, TMainWindow* window) {
    TEditorPage* page = window->FilePage();
    return page ? IPtr<IOTAEditView>(new THostEditView(version, window, page))
                : IPtr<IOTAEditView>();
}

}  // namespace HostEditor
