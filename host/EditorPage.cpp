#include "host/EditorPage.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <utility>

TEditorPage::TEditorPage(std::string fileName, std::string source, bool unnamed, QWidget* parent)
    : QPlainTextEdit(parent),
      FFileName(std::move(fileName)),
      FSource(std::move(source)),
      FUnnamed(unnamed) {
    // A fixed-pitch font whose Chinese glyphs are two Latin cells wide, as
    // the IDE's editor uses: text that lines up in GBK bytes lines up here.
    // An even pixel size keeps a Latin cell at exactly half a Chinese one.
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    setFont(font);
    setPlainText(FromAnsi(FSource));
    document()->setModified(false);
}

QString TEditorPage::Caption() const {
    return FromAnsi(SysUtils::ExtractFileName(FFileName));
}

std::string TEditorPage::AnsiText() const {
    if (!document()->isModified()) {
        return FSource;
    }
    const bool crlf = FSource.find("\r\n") != std::string::npos;
    const std::string text = ToAnsi(toPlainText());
    if (!crlf) {
        return text;
    }
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

void TEditorPage::SavedAs(std::string path) {
    FSource = AnsiText();
    FFileName = std::move(path);
    FUnnamed = false;
    FSaved = true;
    document()->setModified(false);
}

TEditorPage* TEditorPage::OfFile(std::string path, std::string bytes) {
    auto* page = new TEditorPage(std::move(path), std::move(bytes), false);
    page->FSaved = true;
    return page;
}

int TEditorPage::CursorLine() const {
    return textCursor().blockNumber() + 1;
}

int TEditorPage::CursorColumn() const {
    const QTextCursor cursor = textCursor();
    return static_cast<int>(ToAnsi(cursor.block().text().left(cursor.positionInBlock())).size()) +
           1;
}

std::string TEditorPage::LineText(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    return block.isValid() ? ToAnsi(block.text()) : std::string();
}

std::string TEditorPage::SelectedText() const {
    // Qt ends each selected line in a paragraph separator.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return ToAnsi(text);
}
