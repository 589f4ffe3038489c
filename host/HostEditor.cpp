/*
 * Answers an expert's questions about one editor page by passing them to the TEditorPage or to
 * EditPositions. Buffers and views are small objects made anew for each request; they share the
 * page and hold no text themselves. Since the page can go at any time, each method tests FPage
 * first, except GetBuffer, which hands the pointer on as it is.
 */
#include "host/HostEditor.h"

#include "host/EditPositions.h"
#include "host/EditorPage.h"
#include "host/HostEditWriter.h"
#include "host/MainWindow.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"

#include <QTextCursor>

THostEditBuffer::THostEditBuffer(IdeVersion version, TMainWindow* window, TEditorPage* page)
    : THostObject<IOTAEditBuffer>(version), FWindow(window), FPage(page) {}

std::string THostEditBuffer::GetFileName() {
    return FPage ? FPage->FileName() : std::string();
}

bool THostEditBuffer::GetModified() {
    // Saved() is also false for a page never saved or whose file was removed, so those count as
    // modified without an edit. A closed page does not.
    return FPage && !FPage->Saved();
}

bool THostEditBuffer::Save() {
    if (!FPage || !FWindow) {
        throw Exception("The editor of this buffer is closed; there is nothing to save.");
    }
    // The result is the window's own answer from SavePage.
    return FWindow->SavePage(FPage);
}

std::string THostEditBuffer::GetLineText(int line) {
    return FPage ? FPage->LineText(line) : std::string();
}

IPtr<IOTAEditWriter> THostEditBuffer::CreateUndoableWriter() {
    if (!FPage) {
        throw Exception("The editor of this buffer is closed; there is nothing to write to.");
    }
    // Each call makes a separate writer that starts at position 0. The page changes only when the
    // caller lets go of the last reference to it.
    return IPtr<IOTAEditWriter>(new THostEditWriter(Version(), FPage));
}

std::string THostEditBuffer::GetText() {
    if (!FPage) {
        return {};
    }
    QString text = FPage->toPlainText();
    // toPlainText ends lines with a bare LF. Experts get CR LF whatever breaks the file has, so
    // "a", LF, "b" comes out as four bytes.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToAnsi(text);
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
    // The column comes first in TOTAEditPos, then the line.
    return {FPage->CursorColumn(), FPage->CursorLine()};
}

std::string THostEditView::GetSelectedText() {
    return FPage ? FPage->SelectedText() : std::string();
}

void THostEditView::SetCursorPos(const TOTAEditPos& pos) {
    if (!FPage) {
        return;
    }
    // A fresh cursor has no anchor elsewhere, so the move also drops any selection. The page takes
    // the new place only through setTextCursor.
    QTextCursor cursor(FPage->document());
    cursor.setPosition(EditPositions::DocumentPosition(*FPage->document(), pos));
    FPage->setTextCursor(cursor);
    FPage->centerCursor();
}

TOTAEditPos THostEditView::GetBlockStart() {
    // selectionStart is the smaller end even when the user selected backwards. Without a
    // selection, it and selectionEnd are both the cursor's position, so the block's start and its
    // end agree.
    return FPage ? EditPositions::PlaceOf(*FPage->document(), FPage->textCursor().selectionStart())
                 : TOTAEditPos{};
}

TOTAEditPos THostEditView::GetBlockAfter() {
    return FPage ? EditPositions::PlaceOf(*FPage->document(), FPage->textCursor().selectionEnd())
                 : TOTAEditPos{};
}

int THostEditView::CharPosToPos(const TOTAEditPos& pos) {
    return FPage ? EditPositions::LinearPosition(*FPage->document(), pos) : 0;
}

namespace HostEditor {

IPtr<IOTAEditBuffer> TopBuffer(IdeVersion version, TMainWindow* window) {
    // `window` is used without a test and must not be null; a window with no file page gives a nil
    // reference.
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
